// Drawing a table or report table from its block in page units: background,
// alternate rows and cell fills, cell texts and borders, the header
// dividers and the frame. The same steps draw the edit table (grid on:
// missing borders dotted magenta) and the field-properties view.
// Module state, one drawing at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"
#include "tables/tbblock.h"

void tbDraw(HDC dc, ObjRec* r);
void tbDrawHandle(HDC dc, GmHandle obj);
// Sets up the state; answers whether an alternate-row entry exists.
bool tbDrawBegin(HDC dc, const PageRect* table, const TbHead* head, const int32_t* widths, const int32_t* heights,
                 const TbCell* cells, const unsigned char* extras, const char* texts, const int32_t colours[3],
                 bool grid, bool unfilled);
// The row-major index of a cell whose text is not drawn (-1 none).
void tbSetHighlight(int32_t index);
void tbDrawBody(HDC dc);
void tbDrawEnd();
// The table with every entry cell outlined 2 pixels inside its cell;
// nothing when the update rectangle misses the object.
void tbDrawEntryCells(HDC dc, const PageRect* update, GmHandle obj);
