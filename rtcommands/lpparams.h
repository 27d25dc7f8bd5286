// Label print parameters and their configuration record (270 bytes, type
// 160, stored in "~lpconf.ldb"), and the arithmetic of a label run that
// needs no window: pages, cells less the margins, the text of a row.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include "foundation/gm.h"
#include "foundation/lbl.h"

enum {
    kLpModePrint = 1,
    kLpModePreview = 2,
    kLpConfSize = 270,
    kLpConfType = 160,
    kLpAlignLeft = 0, kLpAlignCenter = 1, kLpAlignRight = 2,
    kLpAlignTop = 4, kLpAlignMiddle = 8, kLpAlignBottom = 16,
    kLpAlignDefault = kLpAlignCenter | kLpAlignMiddle,
};

// In memory: what the wizard edits; page is computed from layout.
struct LabelPrintParams {
    int16_t mode;
    LOGFONTA font;
    int32_t margins[4];      // left, top, right, bottom inside a label, page units
    int16_t align;           // horizontal flag | vertical flag
    int16_t borderStyle;
    int32_t borderValue;
    LabelLayoutRec layout;
    LabelSheetLayout page;
};

#pragma pack(push, 2)
struct LpConfRec {
    int32_t length;          // 270
    int16_t type;            // 160
    int16_t mode;
    LOGFONTA font;
    int32_t margins[4];
    int16_t align;
    int16_t borderStyle;
    int32_t borderValue;
    LabelLayoutRec layout;
};
#pragma pack(pop)
static_assert(sizeof(LOGFONTA) == 60, "LOGFONT is 60 bytes");
static_assert(sizeof(LpConfRec) == 270, "configuration record is 270 bytes");
static_assert(offsetof(LpConfRec, type) == 4, "type at 4");
static_assert(offsetof(LpConfRec, mode) == 6, "mode at 6");
static_assert(offsetof(LpConfRec, font) == 8, "font at 8");
static_assert(offsetof(LpConfRec, margins) == 68, "margins at 68");
static_assert(offsetof(LpConfRec, align) == 84, "alignment at 84");
static_assert(offsetof(LpConfRec, borderStyle) == 86, "border style at 86");
static_assert(offsetof(LpConfRec, borderValue) == 88, "border value at 88");
static_assert(offsetof(LpConfRec, layout) == 92, "layout at 92");

// Mode 1, "Arial" 10 points plain, no margins, alignment 9, no border, no layout.
void lpDefaults(LabelPrintParams* p);
// The record of the parameters (the page-unit layout is not stored).
void lpToRecord(const LabelPrintParams* p, LpConfRec* out);
// A new block holding the record; none when memory fails.
GmHandle lpMakeRecord(const LabelPrintParams* p);
// Reads a record from outside: at least 270 bytes held, length word 270,
// type 160, a NUL inside the face name, a sound label layout. False (p untouched)
// otherwise; on success the page-unit layout is computed again.
bool lpFromRecord(const void* bytes, int32_t held, LabelPrintParams* p);
// (items + labels per sheet - 1) / labels per sheet; 0 without labels.
int32_t lpPageCount(int32_t items, const LabelSheetLayout* page);
// The label rectangle at (column, row) less the margins; false outside the grid.
bool lpCellRect(const LabelPrintParams* p, int32_t column, int32_t row, RECT* out);
// A label's text: the row's cell values (format 0) joined by "\n".
std::string lpRowText(const uint8_t* row);
// The alignment word's DrawText flags (word break, left/centre/right and top/centre/bottom).
UINT lpDrawFlags(int16_t align);
// Height of the label font in points (its absolute height, 20 page units a point).
int32_t lpFontPoints(const LOGFONTA* font);
