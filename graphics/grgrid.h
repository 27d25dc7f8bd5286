// Grids: cells (type 35), evenly spaced horizontal lines (491) and vertical
// lines (492). Type data (from its start):
//   0 int32 grid width, page units, unrotated
//   4 int32 grid height
//   8 int16 columns (1 to 128; -1 not yet chosen)
//  10 int16 rows
//  12 8 bytes reserved, 0
//  20 fill record of a pattern or gradient fill (24 / 40 bytes)
// The header's width and height hold the bounding box of the turned grid.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

#pragma pack(push, 1)
struct GridData {
    int32_t width;
    int32_t height;
    int16_t columns;
    int16_t rows;
    unsigned char reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(GridData) == 20, "grid type data is 20 bytes before its fill record");
static_assert(offsetof(GridData, height) == 4, "height");
static_assert(offsetof(GridData, columns) == 8, "columns");
static_assert(offsetof(GridData, rows) == 10, "rows");
static_assert(offsetof(GridData, reserved) == 12, "reserved");

const int16_t kGrdMaxCells = 128;

// Columns and rows as drawing and snapping use them: the stored counts
// brought into 1 ... 128 (the stored bytes are left as they are).
int16_t grdUsedColumns(const ObjRec* r);
int16_t grdUsedRows(const ObjRec* r);

void grdDraw(HDC dc, ObjRec* r);
int32_t grdCalcSize(ObjRec* r);
void grdRotate(GmHandle h, PagePoint pivot, int16_t angle);
void grdSetRect(GmHandle h, const PageRect* rect);
PageRect* grdSnapSize(PageRect* out, GmHandle h);
// New block: the four turned corners relative to the centre, count 4; none
// when memory runs out.
GmHandle grdGetOutline(ObjRec* r, int16_t* count);

// The horizontal and vertical line grids go to the cell grid's operations.
void grdHDraw(HDC dc, ObjRec* r);
void grdVDraw(HDC dc, ObjRec* r);
int32_t grdHCalcSize(ObjRec* r);
int32_t grdVCalcSize(ObjRec* r);
void grdHRotate(GmHandle h, PagePoint pivot, int16_t angle);
void grdVRotate(GmHandle h, PagePoint pivot, int16_t angle);
void grdHSetRect(GmHandle h, const PageRect* rect);
void grdVSetRect(GmHandle h, const PageRect* rect);
PageRect* grdHSnapSize(PageRect* out, GmHandle h);
PageRect* grdVSnapSize(PageRect* out, GmHandle h);
