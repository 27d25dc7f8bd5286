// Report-table data on the screen: the column formats of a table's
// template row, row heights, the data rectangle, the rows drawn into a
// rectangle or into the table, and the rows object of laid-out pages.
// Page units are twips; every function takes a locked table record (type
// 54) and answers 0, false or nothing for anything else.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

#pragma pack(push, 1)
struct RptbColumnFormat {
    int16_t align;      // template cell's alignment word; 0 without a definition block
    int32_t format;     // number format of its definition block; 0 without one
};
#pragma pack(pop)
static_assert(sizeof(RptbColumnFormat) == 6, "column format is 6 bytes");

// One format per column (a new block); none for no table.
GmHandle rptbColumnFormats(ObjRec* table);
// |font height| x 1.5, halves away from zero.
int32_t rptbRowHeightOf(int32_t fontHeight);
int32_t rptbRowHeight(ObjRec* table);
// The object's rectangle with its top moved down by the first-data-row
// offset (points x 20) and the header row's height.
bool rptbDataRectLocked(ObjRec* table, PageRect* out);
bool rptbDataRect(GmHandle table, PageRect* out);
// Whole rows that fit the data rectangle; 0 for a row height of 0.
int32_t rptbVisibleRows(GmHandle table);
int32_t rptbVisibleRowsLocked(ObjRec* table);

// Draws the data's rows from row `first` down to the rectangle's bottom (the
// last row may cross it; the caller clips).
void rptbDrawRows(HDC dc, const PageRect* rect, int32_t first, ObjRec* table, GmHandle data);
// rptbDrawRows into the table's own data rectangle from row 0.
void rptbDrawData(HDC dc, ObjRec* table, GmHandle data);
// The rows of the attached rows object (type 142): whole rows only.
void rptbDrawRowsObject(HDC dc, ObjRec* table);
// One value into the cell's text rectangle: numbers (91 to 94) by the
// column's format, texts (300) as they are, anything else "QZ-Obj"; cut
// with "..." when wider than the rectangle.
void rptbDrawValue(HDC dc, const RptbColumnFormat* format, const PageRect* cell, const LOGFONTA* font,
                   const uint8_t* value);

// The rows-object drawer the table drawing calls, installed by the runtime.
void rptbInstallRowsDrawer();
