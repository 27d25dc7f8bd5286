// The object record: every drawable thing, every page, the packed form header
// and a page view's state is one block that begins with this 86-byte header,
// followed by the object's name and then by data laid out by its type.
//
// Handles are stable, so the seven link slots stay valid when a record grows.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "model/objtypes.h"

static_assert(sizeof(GmHandle) == 4, "link slots hold 32-bit handles");

#pragma pack(push, 1)
struct ObjRec {
    int32_t length;       // header, name, type data and fill record
    int16_t type;
    uint8_t layer;        // 1 to 255
    uint8_t nameLen;      // name bytes with the NUL; 0 without a name
    int32_t cx;           // centre, page units
    int32_t cy;
    int32_t width;        // never negative
    int32_t height;
    int16_t rotation;     // tenths of a degree, 0 ... 3599
    uint16_t lineStyle;   // bits 8-11 pen kind; 0x8000 at least one device pixel
    int16_t lineWidth;
    uint8_t fillKind;     // 0 none, 1 solid, 2 pattern, 3 gradient, 4 hatch
    uint8_t hatch;
    int32_t lineColor;
    int32_t fillColor;
    int32_t backColor;
    int32_t xScale;       // 0xFFFF is 1.0
    int32_t yScale;
    uint32_t flags;
    int16_t reserved;
    GmHandle extra;       // owned PrefixBuf
    GmHandle prev;        // page list (reference)
    GmHandle next;        // page list (reference)
    GmHandle parent;      // owning group (reference)
    GmHandle firstChild;  // owned members
    GmHandle nextSibling; // owned by the same parent
    GmHandle attached;    // owned
};
#pragma pack(pop)

const int32_t kObHeaderSize = 86;
const int32_t kObMaxNameLen = 32;     // 31 characters and the NUL
const int32_t kObScaleOne = 0xFFFF;
// Trees nest at most this deep (members and attached objects); walks do not
// descend below it, so a damaged or hostile tree cannot exhaust the stack.
const int kObMaxTreeDepth = 64;

static_assert(sizeof(ObjRec) == 86, "object header is 86 bytes");
static_assert(offsetof(ObjRec, type) == 4, "type");
static_assert(offsetof(ObjRec, layer) == 6, "layer");
static_assert(offsetof(ObjRec, nameLen) == 7, "nameLen");
static_assert(offsetof(ObjRec, cx) == 8, "cx");
static_assert(offsetof(ObjRec, cy) == 12, "cy");
static_assert(offsetof(ObjRec, width) == 16, "width");
static_assert(offsetof(ObjRec, height) == 20, "height");
static_assert(offsetof(ObjRec, rotation) == 24, "rotation");
static_assert(offsetof(ObjRec, lineStyle) == 26, "lineStyle");
static_assert(offsetof(ObjRec, lineWidth) == 28, "lineWidth");
static_assert(offsetof(ObjRec, fillKind) == 30, "fillKind");
static_assert(offsetof(ObjRec, hatch) == 31, "hatch");
static_assert(offsetof(ObjRec, lineColor) == 32, "lineColor");
static_assert(offsetof(ObjRec, fillColor) == 36, "fillColor");
static_assert(offsetof(ObjRec, backColor) == 40, "backColor");
static_assert(offsetof(ObjRec, xScale) == 44, "xScale");
static_assert(offsetof(ObjRec, yScale) == 48, "yScale");
static_assert(offsetof(ObjRec, flags) == 52, "flags");
static_assert(offsetof(ObjRec, reserved) == 56, "reserved");
static_assert(offsetof(ObjRec, extra) == 58, "extra");
static_assert(offsetof(ObjRec, prev) == 62, "prev");
static_assert(offsetof(ObjRec, next) == 66, "next");
static_assert(offsetof(ObjRec, parent) == 70, "parent");
static_assert(offsetof(ObjRec, firstChild) == 74, "firstChild");
static_assert(offsetof(ObjRec, nextSibling) == 78, "nextSibling");
static_assert(offsetof(ObjRec, attached) == 82, "attached");

// Display flags.
enum : uint32_t {
    kObfNoPrint = 0x4,
    kObfShadow = 0x8,
    kObfTransparent = 0x10,
    kObfHide = 0x20,
    kObfLock = 0x80,
    kObfEditOnClick = 0x100,
    kObfUntouchedText = 0x200,
    kObfToggle840 = 0x400,
    kObfFixed = 0x800,
    kObfNoRotate = 0x1000,
    kObfTemporary = 0x4000,
    kObfLineEndAtEnd = 0x10000,
    kObfLineEndAtStart = 0x20000,
    kObfJoinPairs = 0x40000,
    kObfPageNoBase = 0x80000000u,
};

// Fill kinds and colour roles.
enum { kFillNone = 0, kFillSolid = 1, kFillPattern = 2, kFillGradient = 3, kFillHatch = 4 };
enum { kRoleFill = 6, kRoleBack = 10, kRoleLine = 14 };

// Attribute codes of obSetAttr.
enum {
    kAttrLayer = 1, kAttrCx, kAttrCy, kAttrWidth, kAttrHeight, kAttrRotation,
    kAttrLineStyle, kAttrLineWidth, kAttrFillKind, kAttrHatch, kAttrColors,
    kAttrFillColor, kAttrBackColor, kAttrLineColor, kAttrXScale, kAttrYScale, kAttrFlags,
};

// Well-formedness: a record from outside (a file, the clipboard, a library)
// is used only when this holds: at least the 86-byte header, a name of at
// most 32 bytes that ends in its NUL, a length that covers header and name
// and fits the bytes held, sizes not negative, a fill kind below 5.
bool obIsWellFormedBytes(const void* p, uint32_t available);
bool obIsWellFormed(GmHandle h);

// Creation and size.
GmHandle gmNewCounted(int32_t n);     // new zero-filled block, first int32 = n
int16_t obGetHdrLen(GmHandle h);      // 86 + nameLen; 0 for none
int32_t obSizeByType(ObjRec* r, int32_t total);
int32_t obGetRecSize(GmHandle h, int32_t total);
int32_t obTreeSize(GmHandle h, int32_t total);
int32_t obFillExtraSize(int kind);
GmHandle obReAlloc(GmHandle h, int32_t size);

// Type, name and simple fields.
inline int16_t obGetType(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->type : 0;
}
int16_t obGetFillKind(GmHandle h);
void obGetName(GmHandle h, char out[32]);
GmHandle obGetNameDup(GmHandle h);    // new block the caller frees
GmHandle obSetName(GmHandle h, char* name);
bool obIsUnscaled(GmHandle h);
int16_t obGetEntryOptions(GmHandle h);
void obSetDataHead(GmHandle h, int32_t first, int32_t second);

// Flags.
bool obIsNoPrint(GmHandle h);
bool obIsHidden(GmHandle h);
bool obIsLocked(GmHandle h);
bool obIsEditOnClick(GmHandle h);
bool obIsUntouchedText(GmHandle h);
bool obIsResizable(GmHandle h);
bool obIsTemporary(GmHandle h);
void obSetHidden(GmHandle h, bool on);
void obSetRotatable(GmHandle h, bool on);
void obSetTemporary(GmHandle h, bool on);
void obSetFlags(GmHandle h, uint32_t bits, bool on);
void obToggleFlags(GmHandle h, uint32_t bits);
bool obCanRotate(GmHandle h);

// Fill. The locked forms answer null unless the whole fill record lies
// within the record's length.
unsigned char* obGetFillRec(ObjRec* r);
unsigned char* obGetPatternFill(ObjRec* r);
int16_t obSetPatternFill(GmHandle h, const void* pattern24);
void obSetFillKind(GmHandle h, int kind);
int obEnsureFilled(GmHandle h);

// Attributes and colours.
void obSetAttr(GmHandle h, int code, const void* value);
void obSetColorRole(GmHandle h, int role, int32_t color);
int32_t obGetPenWidth(const ObjRec* r);
