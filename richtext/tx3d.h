// 3-D text objects (type 39): one line of display text drawn as raised
// lettering with a face (colour or gradient), an edge and a shadow. The
// record is the 86-byte header, the name, then Tx3dData and its entries;
// the rectangle is the measured text plus shadow and margin.
//
// Entries after the fixed fields: int32 length (data + 8), int32 tag, data.
// Tag 1 is the text with its NUL; no other tag is used.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/shadow.h"
#include "foundation/geo.h"

#pragma pack(push, 1)
struct Tx3dData {
    int32_t size;          // fixed fields plus the entries
    int16_t version;       // kTx3dVersion
    int32_t width;         // measured rectangle, page units, before rotation
    int32_t height;
    int32_t depthX;        // shadow depth, page units, signed
    int32_t depthY;
    int32_t style;         // kTx3dStyleBase | shadow kind (foundation/efx.h)
    int32_t options;       // kTx3dGradient
    LOGFONTA font;         // page units
    int32_t faceColor;     // start colour of a gradient face
    int32_t shadowColor;
    int32_t edgeColor;
    int32_t endColor;
    int32_t gradKind;      // EfxGradient
    int32_t gradSteps;
    uint32_t mask;         // presence bits of the entries' tags
    int32_t count;
    int32_t bytes;         // the entries' byte length
};
#pragma pack(pop)
static_assert(sizeof(Tx3dData) == 126, "3-D text type data is 126 fixed bytes");
static_assert(offsetof(Tx3dData, version) == 4, "version");
static_assert(offsetof(Tx3dData, width) == 6, "measured width");
static_assert(offsetof(Tx3dData, style) == 22, "style");
static_assert(offsetof(Tx3dData, options) == 26, "options");
static_assert(offsetof(Tx3dData, font) == 30, "font");
static_assert(offsetof(Tx3dData, faceColor) == 90, "face colour");
static_assert(offsetof(Tx3dData, shadowColor) == 94, "shadow colour");
static_assert(offsetof(Tx3dData, edgeColor) == 98, "edge colour");
static_assert(offsetof(Tx3dData, endColor) == 102, "end colour");
static_assert(offsetof(Tx3dData, gradKind) == 106, "gradient kind");
static_assert(offsetof(Tx3dData, gradSteps) == 110, "gradient steps");
static_assert(offsetof(Tx3dData, mask) == 114, "mask");
static_assert(offsetof(Tx3dData, count) == 118, "count");
static_assert(offsetof(Tx3dData, bytes) == 122, "entry bytes");

enum : int32_t {
    kTx3dFixed = 126,
    kTx3dEntryHead = 8,
    kTx3dVersion = 38,
    kTx3dStyleBase = 0x110,
    kTx3dStyleNew = 0x117,
    kTx3dGradient = 0x2,
    kTx3dOptionOne = 0x1,
    kTx3dSteps = 64,
    kTx3dTagText = 1,
    kTx3dNewSize = kObHeaderSize + kTx3dFixed,   // 212
};

// The colour triple of a record: line, fill and back colour.
struct Tx3dColors {
    int32_t line, fill, back;
};

// The type data of a locked type-39 record and the bytes it holds (0 and
// null when the record is shorter than the fixed fields).
Tx3dData* tx3dDataOf(ObjRec* r, int32_t* held);
const Tx3dData* tx3dDataOf(const ObjRec* r, int32_t* held);

// The text: data of the tag-1 entry when its bit is set and the entry,
// ending in its NUL, lies within held bytes of type data; else null.
const char* tx3dGetText(const Tx3dData* d, int32_t held);
// Whether font sizes and shadow depth lie within the ranges drawn and
// measured (damaged records are left as they are).
const int32_t kTx3dMaxFont = 1 << 20;
const int32_t kTx3dMaxDepth = 1 << 24;
bool tx3dSizesSane(const Tx3dData* d);
// |lfHeight| / 8.
int32_t tx3dMargin(const Tx3dData* d);

// New record, or none (out of memory).
GmHandle tx3dCreate(const char* text, uint8_t layer, const Tx3dColors* colors, const ShadowSpec* shadow,
                    const LOGFONTA* lf);
void tx3dGetFont(GmHandle h, LOGFONTA* out);
void tx3dSetFont(GmHandle h, const LOGFONTA* lf);
void tx3dSetColors(GmHandle h, const Tx3dColors* colors);

// The model's per-type operations.
int32_t tx3dCalcSize(ObjRec* r);
void tx3dDraw(HDC dc, ObjRec* r);
void tx3dScale(GmHandle h, const PageRect* rect);
PageRect* tx3dCalcRect(PageRect* out, GmHandle h);
void tx3dRotate(GmHandle h, PagePoint pivot, int16_t angle);

// Type-data copies (blocks holding Tx3dData and its entries).
// New block the caller frees: a copy of the object's type data.
GmHandle tx3dCopyData(GmHandle h);
// Sets the tag's entry (an empty text removes it). Answers the copy, none
// when the entries are damaged (one shorter than its head or running past
// the data) or growth failed (the copy is then unchanged).
GmHandle tx3dSetTagged(GmHandle copy, uint32_t tag, const void* data, int32_t n);
// Puts a type-data copy into the object, mirrors face and edge colours into
// the header and recomputes the rectangle. None on failure, the object as
// it was.
GmHandle tx3dStoreData(GmHandle h, GmHandle data);
GmHandle tx3dSetText(GmHandle h, const char* text);
// The measured rectangle centred on the object; 0 without a text.
int tx3dMeasure(GmHandle h, PageRect* out);

// The "3-D Text" dialog on an object of a page window; 1 after OK.
int tx3dEdit(HWND page, GmHandle h);

// Controls of the "3-D Text" dialog (template "tx3d").
enum {
    kTx3dIdText = 101,
    kTx3dIdStyle = 102,
    kTx3dIdUseGradient = 103,
    kTx3dIdGradKind = 104,
    kTx3dIdDepthX = 105,
    kTx3dIdDepthXSpin = 106,
    kTx3dIdDepthY = 107,
    kTx3dIdDepthYSpin = 108,
    kTx3dIdFont = 110,
    kTx3dIdFace = 111,
    kTx3dIdShadow = 112,
    kTx3dIdEdge = 113,
    kTx3dIdEnd = 114,
    kTx3dIdPreview = 115,
    kTx3dIdHelp = 9,
};
// The command posted to the page window after a live change or a restore,
// so that it repaints the object.
const int kTx3dCmdRepaint = 175;
