// Entry, list and equation fields (types 41, 42, 124; type 51 in passing):
// the type data record, its tagged properties, geometry, drawing and
// rescale.
//
// The record is the 86-byte object header, the name, this 100-byte fixed
// part and the tagged property list {int32 tag, int16 length, data}; its
// size is 86 + name + 100 + property bytes. Page files hold a 128-byte
// fixed part (model/qzftypes.cpp).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

struct TxFormat;

#pragma pack(push, 1)
struct EntryFieldData {
    int16_t align;          // bits 0-1 horizontal, 2-4 vertical (4 top)
    int16_t frameStyle;
    int16_t maxChars;       // -1 no limit
    int16_t dataType;
    int16_t fillMode;       // 1 takes the focus, 2 does not
    int16_t entryOptions;   // bit 2 data required
    int32_t displayFormat;
    LOGFONTA font;
    int32_t textFlags;      // kFtf* below
    uint32_t propMask;
    int16_t propCount;
    int16_t propBytes;
    uint32_t corner;        // rounded: corner size; cells: width | count << 16
    int16_t reserved;
    int16_t extraSpacing;   // tenths of a point
    int32_t linkOptions;    // kFlo* below
};
#pragma pack(pop)
static_assert(sizeof(EntryFieldData) == 100, "field fixed part is 100 bytes");
static_assert(offsetof(EntryFieldData, displayFormat) == 12, "display format");
static_assert(offsetof(EntryFieldData, font) == 16, "font");
static_assert(offsetof(EntryFieldData, textFlags) == 76, "text flags");
static_assert(offsetof(EntryFieldData, propMask) == 80, "property mask");
static_assert(offsetof(EntryFieldData, propCount) == 84, "property count");
static_assert(offsetof(EntryFieldData, propBytes) == 86, "property bytes");
static_assert(offsetof(EntryFieldData, corner) == 88, "packed corner");
static_assert(offsetof(EntryFieldData, reserved) == 92, "reserved");
static_assert(offsetof(EntryFieldData, extraSpacing) == 94, "extra spacing");
static_assert(offsetof(EntryFieldData, linkOptions) == 96, "link options");

const int32_t kFldFixedSize = 100;

// Text flags.
enum : int32_t {
    kFtfMultiline = 0x1, kFtfMultiline2 = 0x8, kFtfSelectAll = 0x40, kFtfVertical = 0x80,
    kFtfRightToLeft = 0x800, kFtfKeepInside = 0x4000, kFtfRuled = 0x10000000,
};
// Link options.
enum : int32_t {
    kFloListEditable = 0x1, kFloListSort = 0x2, kFloListButton = 0x8, kFloDropDown = 0x20,
    kFloListCommands = 0x200, kFloPassword = 0x400, kFloListOnly = 0x800,
};
// Tagged properties (one mask bit each).
enum : uint32_t {
    kFpListOptions = 1, kFpDisplayText = 2, kFpEquation = 4, kFpEntryCmds = 16, kFpExitCmds = 32,
    kFpListItems = 64, kFpHelp = 128, kFpDefault = 256, kFpValidation = 1024, kFpListSource = 2048,
    kFpListPassword = 8192, kFpListSql = 0x10000, kFpRuleStyle = 0x40000, kFpLinkMap = 0x800000,
    kFpLinkedDb = 0x1000000,
};
// The rule style property: line-style word (bits 8-11), colour, 10 bytes kept.
const int16_t kFldRuleStyleSize = 18;

// The fixed part of a locked field record when it lies within the record's
// length, else null. Any type is taken; callers check the type.
EntryFieldData* fldDataOf(ObjRec* r);
const unsigned char* fldPropList(const EntryFieldData* d);

// ---- record and properties ----
int32_t fldCalcSize(ObjRec* r);
int32_t fldCalcSizeOf(GmHandle h);
GmHandle fldGetPropDup(GmHandle h, uint32_t tag);       // new block, the caller frees it
int fldCopyProp(const EntryFieldData* d, uint32_t tag, void* buffer);
int fldCopyPropN(const EntryFieldData* d, uint32_t tag, void* buffer, int32_t n);
int fldReadProp(GmHandle h, uint32_t tag, void* buffer);
int fldReadPropN(GmHandle h, uint32_t tag, void* buffer, int32_t n);
// Replaces, inserts or (length 0 or below) removes a property; the possibly
// moved handle, or the old one unchanged when memory runs out.
GmHandle fldSetProp(GmHandle h, uint32_t tag, const void* data, int32_t length);
GmHandle fldReplaceProp(GmHandle h, int32_t headerLength, const void* data, int32_t length, uint32_t tag);
// Locks the field; the caller unlocks it when text was answered.
const char* fldLockDisplayText(GmHandle h);
GmHandle fldSetRuleStyle(GmHandle h, const void* style18);
int fldGetRuleStyle(GmHandle h, void* style18);
int fldGetRuleStyleLocked(const EntryFieldData* d, void* style18);
// The database-link companion block (tag 0x800000), which begins with its
// own int16 length: a new copy the caller frees, or none; storing none
// removes it. A block whose own length is out of its bytes is not stored.
GmHandle fldGetLinkMap(GmHandle h);
GmHandle fldSetLinkMap(GmHandle h, GmHandle block);
// New blocks; the caller frees them.
GmHandle fldJoinSource(const char* fileName, const char* second);
bool fldSplitSource(const char* baseFolder, char* text, GmHandle* fileName, GmHandle* second);

// ---- predicates ----
bool fldHasNumericType(GmHandle h);
bool fldHasEquation(GmHandle h);
bool fldHasListSource(GmHandle h);
bool fldIsRuledLocked(const EntryFieldData* d);
bool fldIsRuled(GmHandle h);
bool fldHasCellFrame(GmHandle h);
int32_t fldCellWidthLocked(const EntryFieldData* d, const PageRect* rect);
int32_t fldCellWidth(GmHandle h);
// The face check that vertical fields use; tests put one in that knows
// their "@" face.
typedef bool (*FldFaceCheck)(const char* face);
void fldSetVerticalFaceCheck(FldFaceCheck check);   // none: the installed-font check
bool fldIsVerticalLocked(const EntryFieldData* d);
bool fldIsVertical(GmHandle h);
bool fldSetVerticalLocked(EntryFieldData* d, bool on);
bool fldSetVertical(GmHandle h, bool on);
bool fldSetRuled(GmHandle h, bool on);
int32_t fldSetListFlag(EntryFieldData* d, bool on);

// ---- geometry ----
int32_t fldSingleLineHeight(const LOGFONTA* lf);
int32_t fldPadHeight(GmHandle h, int32_t contentHeight);
void fldTextRect(PageRect* rect, int16_t frameStyle, int32_t corner, int32_t linkOptions);
void fldTextRectNoBtn(PageRect* rect, int16_t frameStyle, int32_t corner);
void fldTextRectOf(GmHandle h, PageRect* rect);
void fldDefaultRect(const LOGFONTA* lf, int32_t characters, PageRect* rect);
int32_t fldRulePitchLocked(const EntryFieldData* d);
int32_t fldGetLineCount(GmHandle h);
int fldSetLineCount(GmHandle h, int32_t n);
void fldFitHeight(GmHandle h);
void fldFitHeightTree(GmHandle h);
void fldFitSize(GmHandle h);
void fldFitSizeTree(GmHandle h);
// The letter cells of an entry field with a letter limit: the cell width
// the field keeps when it already has cells, else one and a half average
// letters of its font; answers cell width x letter count (0 without a
// limit) and the cell width in cellWidth (may be null).
int32_t fldCombWidth(GmHandle h, int32_t* cellWidth);
uint32_t fldScaleFrameCorner(uint32_t corner, int kind, const PageRect* oldRect, const PageRect* newRect);
GmHandle fldSetRect(GmHandle h, const PageRect* rect);
GmHandle fldSetFont(HWND ws, GmHandle h, const LOGFONTA* lf);
GmHandle fldLayoutText(HWND ws, GmHandle h);
GmHandle fldGrowToText(GmHandle h);
void fldMakeTextFormat(TxFormat* fmt, const EntryFieldData* d);
// A new temporary text object (type 40, the caller frees it) holding the
// display text in the field's format, transparent unless the field is
// filled, over the field's text rectangle or the given one. None for no
// field or no memory.
GmHandle fldMakeTempText(GmHandle h, const PageRect* over = nullptr);

// ---- drawing ----
void fldDraw(HDC dc, ObjRec* r);
void fldDrawHandle(HDC dc, GmHandle h);
void fldDrawText(HDC dc, const EntryFieldData* d, const PageRect* rect, const int32_t colours[3], const char* text);
