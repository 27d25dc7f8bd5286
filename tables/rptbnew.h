// New report tables (type 54): the header a dragged rectangle proposes,
// the column count applied to it, and the object made from header and
// rectangle with its heading row and its data-row template of entry cells.
// The page view's values (default text font, frame colour, a page DC to
// measure on) are handed in by the drawing mode above.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"

// What a new report table takes from the page it is drawn on.
struct RptbPage {
    HDC measure;           // a page DC (page units) the font is measured on
    LOGFONTA font;         // the page's default text font
    COLORREF frameColour;  // the first of the page's default colours
};

enum {
    kRptbRows = 2,             // headings and the data-row template
    kRptbMinColumns = 2,       // proposed at least
    kRptbFrame = 1,
    kRptbAlign = 9,
    kRptbCellDlgKind = 2,
    kRptbExtA = 3, kRptbExtB = 6,
    kRptbColGuide = 2, kRptbRowGuide = 8,   // bits of the default border word
    kRptbExtraSize = 16,       // the empty extra block of a data-row cell
    kRptbRowExtra = 240,       // added to the font height for the heading row
    kRptbColChars = 16, kRptbColExtra = 160,
};

// The columns a drag width proposes: width / (average character width x 16
// + 160), 2 to 128.
int16_t rptbProposeColumns(int32_t width, int32_t avgCharWidth);

// The header of a new report table on the rectangle: the fixed values, the
// page's font and frame colour, the heading row's height (the font's height
// + 240) and the columns (given, or proposed for -1 or less) applied with
// rptbSetColumns. False for a rectangle without width or height.
bool rptbInitHeader(const RptbPage* page, PageRect* rect, TbHead* head, int16_t columns);

// Lays the header out for the columns: default width = rectangle width /
// columns, cell bytes for two rows, 16 extra bytes per column, no texts;
// the rectangle's right edge becomes left + columns x width.
void rptbSetColumns(PageRect* rect, TbHead* head, int16_t columns);

// The report-table object (the caller owns it) for the rectangle and the
// header, made by the object factory: fill kind 1, the header, the
// extension head 3 and 6, then the cells (rptbInitCells). None for an
// empty rectangle, a header with no columns or when memory ran out.
GmHandle rptbCreate(const PageRect* rect, const TbHead* head);

// Widths, the two row heights (the heading row the default, the data row
// the rest of the object's height), every cell from the defaults with the
// object's colours, the data-row cells' empty extra blocks (at 0, 16, 32 ...)
// and the guides. False when the record's areas do not fit its length.
bool rptbInitCells(ObjRec* r);

// The guide bits of the default border word on the cells of a block's
// areas: bit 2 on every cell, bit 8 on the cells of row 1 only.
void rptbApplyGuidesAreas(TbAreas* a);
