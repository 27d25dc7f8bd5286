// Page records: an object record of type 1000 whose type data is the
// 408-byte page data, followed by the page resources (a tagged list).
//
//   +0   86  object header: page size (width, height in twips, centre at
//            half of each) and the default attributes of new objects;
//            header flag 0x80000000 set = the page does not show the base page
//   +86  n   the name (nameLen bytes, none on a new page)
//   +86+n 408 PageData (below); every page-data offset counts from here
//   +494+n   page resources; length = 494 + nameLen + resource bytes
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "foundation/lbl.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/shadow.h"
#include "model/tag.h"

#pragma pack(push, 1)
struct PageData {
    int16_t index;              // written when the page is stamped for saving
    uint8_t paper;              // paper code; 41 label sheet, 42 fitted, 255 automatic
    uint8_t orientation;        // 1 portrait, 2 landscape
    int16_t unit;               // 3 inches, 4 feet, 6 centimetres
    int32_t gridX;              // twips
    int32_t gridY;
    int32_t pickWidth;          // smallest pick width, twips
    int32_t pickHeight;
    int32_t reserved22;
    int32_t reserved26;
    int16_t snapDivs;           // snap subdivisions per unit
    int32_t color;              // page colour 0x00BBGGRR
    int16_t lineEndSizeStart;   // twips
    int16_t lineEndSizeEnd;
    int16_t lineEndStyleStart;
    int16_t lineEndStyleEnd;
    uint8_t zero44;
    uint8_t importOption;       // 0 reads as the user's preference
    LayerState layers;
    unsigned char fillPattern[24];
    unsigned char gradient[40];
    ShadowSpec shadow;
    unsigned char textFormat[122];   // starts with the page font (LOGFONT)
    unsigned char fieldProps[100];   // type data head of new entry fields
    int16_t objCount;           // written when stamped
    int32_t storedSize;         // object tree and blocks, worked out before writing
    uint32_t blockFlags;        // kPgStoresLayers, kPgStoresPalette, kPgStoresExtra
    int16_t zero370;
    int32_t storedBlockSize;    // layer state, palette and extra block
    TagListHead res;            // page-resource list header
    GmHandle firstObj;          // owned object list
    GmHandle extraBlock;        // owned PrefixBuf
    GmHandle palette;           // owned
    int32_t memOnly;
    int16_t dataFieldCount;     // written when stamped
    unsigned char zero402[6];
};
#pragma pack(pop)

enum {
    kPgDataSize = 408,
    kPgFixedSize = kObHeaderSize + kPgDataSize,   // 494: a page without name or resources
    // Within the default text format.
    kPgTxFont = 0, kPgTxWord60 = 60, kPgTxWord64 = 64, kPgTxByte66 = 66,
    // Within the default field properties.
    kPgFpFont = 16, kPgFpWord76 = 76, kPgFpPropMask = 80, kPgFpPropCount = 84,
    kPgFpPropBytes = 86,
    kPgFontSize = 60,
};

static_assert(sizeof(PageData) == kPgDataSize, "page data is 408 bytes");
static_assert(kPgFixedSize == 494, "a page without name or resources is 494 bytes");
static_assert(offsetof(PageData, paper) == 2, "paper");
static_assert(offsetof(PageData, orientation) == 3, "orientation");
static_assert(offsetof(PageData, unit) == 4, "unit");
static_assert(offsetof(PageData, gridX) == 6, "grid x");
static_assert(offsetof(PageData, gridY) == 10, "grid y");
static_assert(offsetof(PageData, pickWidth) == 14, "pick width");
static_assert(offsetof(PageData, pickHeight) == 18, "pick height");
static_assert(offsetof(PageData, reserved22) == 22, "reserved 22");
static_assert(offsetof(PageData, reserved26) == 26, "reserved 26");
static_assert(offsetof(PageData, snapDivs) == 30, "snap");
static_assert(offsetof(PageData, color) == 32, "colour");
static_assert(offsetof(PageData, lineEndSizeStart) == 36, "line-end size start");
static_assert(offsetof(PageData, lineEndSizeEnd) == 38, "line-end size end");
static_assert(offsetof(PageData, lineEndStyleStart) == 40, "line-end style start");
static_assert(offsetof(PageData, lineEndStyleEnd) == 42, "line-end style end");
static_assert(offsetof(PageData, zero44) == 44, "byte 44");
static_assert(offsetof(PageData, importOption) == 45, "import option");
static_assert(offsetof(PageData, layers) == 46, "layer state");
static_assert(offsetof(PageData, fillPattern) == 66, "fill pattern");
static_assert(offsetof(PageData, gradient) == 90, "gradient");
static_assert(offsetof(PageData, shadow) == 130, "shadow");
static_assert(offsetof(PageData, textFormat) == 138, "text format");
static_assert(offsetof(PageData, textFormat) + kPgTxWord60 == 198, "text format word 198");
static_assert(offsetof(PageData, textFormat) + kPgTxWord64 == 202, "text format word 202");
static_assert(offsetof(PageData, textFormat) + kPgTxByte66 == 204, "text format byte 204");
static_assert(offsetof(PageData, fieldProps) == 260, "field properties");
static_assert(offsetof(PageData, fieldProps) + kPgFpFont == 276, "field font 276");
static_assert(offsetof(PageData, fieldProps) + kPgFpWord76 == 336, "field word 336");
static_assert(offsetof(PageData, fieldProps) + kPgFpPropMask == 340, "field list mask 340");
static_assert(offsetof(PageData, fieldProps) + kPgFpPropCount == 344, "field list count 344");
static_assert(offsetof(PageData, fieldProps) + kPgFpPropBytes == 346, "field list bytes 346");
static_assert(offsetof(PageData, objCount) == 360, "object count");
static_assert(offsetof(PageData, storedSize) == 362, "stored size");
static_assert(offsetof(PageData, blockFlags) == 366, "block flags");
static_assert(offsetof(PageData, zero370) == 370, "int16 370");
static_assert(offsetof(PageData, storedBlockSize) == 372, "stored block size");
static_assert(offsetof(PageData, res) == 376, "resource header");
static_assert(offsetof(PageData, res) + offsetof(TagListHead, count) == 380, "resource count");
static_assert(offsetof(PageData, res) + offsetof(TagListHead, bytes) == 382, "resource bytes");
static_assert(offsetof(PageData, firstObj) == 384, "first object");
static_assert(offsetof(PageData, extraBlock) == 388, "extra block");
static_assert(offsetof(PageData, palette) == 392, "palette");
static_assert(offsetof(PageData, memOnly) == 396, "in memory only");
static_assert(offsetof(PageData, dataFieldCount) == 400, "data-field count");
static_assert(offsetof(PageData, zero402) == 402, "tail");

// Block flags (+366).
enum : uint32_t { kPgStoresLayers = 0x2, kPgStoresPalette = 0x40, kPgStoresExtra = 0x100 };

// Paper codes beyond the presets, orientations and units.
enum {
    kPaperLetter = 0, kPaperLegal = 1, kPaperLedger = 4, kPaperA4 = 9,
    kPaperLabel = 41, kPaperFitted = 42, kPaperAuto = 255,
    kOrientPortrait = 1, kOrientLandscape = 2,
};

// Page resources.
enum : uint32_t {
    kPgResEntryCmds = 16,
    kPgResExitCmds = 32,
    kPgResFitWindow = 64,
    kPgResEffect = 128,
    kPgResTabOrder = 0x80000,
    kPgResGuides = 0x800000,
    kPgResKeptText = 0x100000,
    kPgResTitle = 0x200000,
    kPgResLabel = 0x2000000,
    kPgResKeptText2 = 0x10000000,
    kPgResKeptObj = 0x20000000,
    kPgResBkImage = 0x40000000,
    kPgResMargins = 0x80000000u,
};
enum { kPgFitWindowSize = 20, kPgMarginsSize = 16 };

// Attribute codes of pgGetAttr / pgSetAttr.
enum {
    kPgaFont = 2, kPgaLineColor = 4, kPgaOrientation = 7, kPgaUnit = 8, kPgaColor = 10,
    kPgaGridX = 13, kPgaGridY = 14, kPgaPaper = 15, kPgaHeader = 40, kPgaData = 41,
    kPgaColors = 42, kPgaLayer = 43, kPgaFillKind = 44, kPgaFlags = 45, kPgaPattern = 46,
    kPgaGradient = 47, kPgaLineEndStyleStart = 48, kPgaLineEndStyleEnd = 49,
    kPgaLineEndSizeStart = 50, kPgaLineEndSizeEnd = 51, kPgaPickWidth = 53,
    kPgaPickHeight = 54, kPgaTextFormat = 55, kPgaFieldProps = 56, kPgaShadow = 57,
    kPgaHatch = 58, kPgaImportOption = 59,
};

// Making, copying and freeing.
// A new 494-byte page from the template, or from the user's default page
// without one; none when memory runs out. The caller frees it with pgFree.
GmHandle pgNewRecord(GmHandle tmpl);
// Built-in defaults into a block of at least 494 bytes; 0 when it is smaller.
int pgInitDefault(GmHandle rec);
// Settings of the template into the new 494-byte record: no objects, no
// title, no resources but the margins and the fit-to-window mark. Answers
// the record, none when the template is not a sound page or the record
// cannot be grown to 494 bytes. A resource that cannot be stored for lack of
// memory is left out (the page stays sound; the allocator has reported).
GmHandle pgCopyFromTemplate(GmHandle rec, GmHandle tmpl);
GmHandle pgCopyGeometry(GmHandle target, GmHandle source);
void pgUpdateLength(GmHandle page);
bool pgIsValid(GmHandle page);
// Frees a chain of pages linked by their next links, with everything each owns.
void pgFree(GmHandle first);
// Frees one page's own blocks and the record, leaving its header links (the
// extra data, attached object and siblings) to the tree walk that called it.
void pgFreeRecord(GmHandle page);

// Settings.
int pgGetAttr(GmHandle page, int code, void* buf);
int pgSetAttr(GmHandle page, int code, const void* buf);
// Paper and orientation for printing; with a layout, the page as one label
// (or the page's label sheet for paper 41). Answers the paper code.
int pgGetPaper(GmHandle page, int* paper, int* orientation, LabelSheetLayout* layout);
bool pgIsAutoPaper(GmHandle page);
int32_t pgGetBkColor(GmHandle page);
void pgSetBkColor(GmHandle page, int32_t color);
int pgGetFont(GmHandle page, LOGFONTA* out);
// Snap subdivisions per unit of the workspace's current page; 0 without one.
int16_t pgGetSnapDivs(GmHandle ws);
void pgSetSnapDivs(GmHandle ws, int16_t n);
// One display unit (foundation/map.h) in page units divided by the current
// page's snap subdivisions (1 when not positive), for x and for y.
void pgGetSnapStep(GmHandle ws, int32_t* dx, int32_t* dy);
bool pgUsesBasePage(GmHandle page);
void pgSetUseBasePage(GmHandle page, bool on);
void pgPaperSizeInch(int code, int orientation, double* width, double* height);
void pgPaperSize(int code, int orientation, int32_t* width, int32_t* height);
void pgDefaultMargins(GmHandle page, PageRect* out);
GmHandle pgEnsureMargins(GmHandle page);
// Combo boxes of the page layout dialogs.
void pgFillUnitCombo(HWND dialog, int item, int unit);
int pgGetSelUnit(HWND dialog, int item);
void pgFillPaperCombo(HWND dialog, int item, int code);
int pgGetSelPaper(HWND dialog, int item);

// Resources. The locked forms answer pointers into the page and leave it
// locked; the caller unlocks with gmUnlock. A damaged list finds nothing.
unsigned char* pgFindRes(ObjRec* locked, uint32_t tag);
unsigned char* pgGetRes(GmHandle page, uint32_t tag);
int16_t pgGetResLen(GmHandle page, uint32_t tag);   // 0 when absent
GmHandle pgGetResDup(GmHandle page, uint32_t tag);  // new block, none when absent
// Adds, replaces or (n = 0) removes; answers the handle, the old one on failure.
GmHandle pgSetRes(GmHandle page, uint32_t tag, const void* data, int32_t n);
GmHandle pgGetEntryCmds(GmHandle page);
GmHandle pgGetEffect(GmHandle page);
GmHandle pgSetEffect(GmHandle page, GmHandle effect);
GmHandle pgGetTabOrder(GmHandle page);
GmHandle pgSetTabOrder(GmHandle page, GmHandle text);
// Design guides (model/guideblk.h). A new copy of the page's guide block, or
// none when the page has none or its block is not sound; the caller frees it.
GmHandle pgGetGuidesOf(GmHandle page);
// The same for the workspace's current page.
GmHandle pgGetGuides(GmHandle ws);
// Stores a copy of the block (its length's bytes), or removes the resource
// without one; answers the page. A block that is not sound is not stored.
GmHandle pgSetGuides(GmHandle page, GmHandle guides);
int pgGetLabelSpec(GmHandle page, LabelLayoutRec* out);
// Title, or the object name without one.
const char* pgLockTitle(GmHandle page);
GmHandle pgGetTitleDup(GmHandle page);
int pgGetTitleBuf(GmHandle page, char* out, int n);   // out holds n + 1 bytes
GmHandle pgTitleLine(GmHandle page, int number);      // new block "%d. title"
GmHandle pgSetTitle(GmHandle page, const char* text);

// Margins and rectangles (twips; rectangles left, top, right, bottom;
// margins as insets).
int pgGetMargins(GmHandle page, PageRect* out);
int pgGetMarginRect(GmHandle page, PageRect* out);
int pgGetInnerRect(GmHandle page, PageRect* out);
GmHandle pgSetInnerRect(GmHandle page, const PageRect* inner);
int pgGetPrintableRect(GmHandle page, PageRect* out);
bool pgFitsMargins(GmHandle page);
void pgGetRectInch(GmHandle page, double* l, double* r, double* t, double* b);
void pgGetInnerRectInch(GmHandle page, double* l, double* r, double* t, double* b);
void pgGetMarginsInch(GmHandle page, double* l, double* r, double* t, double* b);
// The union of the painted extents of the page's objects; 0 and an empty
// rectangle when the page has none.
int pgGetObjBounds(GmHandle page, PageRect* out);
// The union of the rectangles of the objects that meet the inner rectangle;
// 0 and an empty rectangle when none does or the inner rectangle is empty.
int pgGetObjBoundsIn(GmHandle page, PageRect* out);

// Object list.
GmHandle pgGetFirstObj(GmHandle page);
void pgSetFirstObj(GmHandle page, GmHandle obj);
GmHandle pgGetLastObj(GmHandle page);
void pgAppendObj(GmHandle page, GmHandle obj);
void pgAppendList(GmHandle page, GmHandle first);

// Adds the layer numbers of the page's used, editable and hidden lists to
// the layer lists in force, each number once (a page brought in from
// elsewhere keeps its layers).
void pgMergeLayers(GmHandle page);
