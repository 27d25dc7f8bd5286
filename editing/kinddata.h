// The type data of new grids, cubes, dimension spans and type-55 objects,
// and the appliers that put a gradient fill or line ends on an object or on
// a whole object tree. The new-object factory, the drawing mode, the Edit
// command and the attribute commands call them.
//
// Grid type data (kinds 35, 491, 492), 20 bytes after header and name:
//   +0 int32 width, +4 int32 height, +8 int16 columns, +10 int16 rows, the
//   rest zero. A negative count is not set yet; a cell is at least 15 page
//   units wide and high.
// Cube type data (36): a point list of 6 points relative to the centre.
// Dimension span type data (31): DimSpanData, graphics/grratspandata.h.
// Type-55 data, 64 bytes: int32 64, int16 0, int16 font size in points, the
//   face name, zero after it.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "graphics/grgrid.h"
#include "graphics/grratspandata.h"

struct FillGradient;

enum { kGrdMinCell = 15, kGrdMaxCount = 128, kGrdDefaultCount = 4, kGrdNotSet = -1 };
enum { kGrdDataSize = 20, kCubePoints = 6, kDimDataSize = 32, kObj55DataSize = 64 };
enum { kDimDefaultMark = 7 };

#pragma pack(push, 1)
struct Obj55Data {
    int32_t size;          // 64
    int16_t reserved;
    int16_t points;        // font size in points
    char face[LF_FACESIZE];
    uint8_t zero[24];
};
#pragma pack(pop)
static_assert(sizeof(GridData) == kGrdDataSize, "grid data is 20 bytes");
static_assert(offsetof(GridData, columns) == 8, "grid columns at 8");
static_assert(offsetof(GridData, rows) == 10, "grid rows at 10");
static_assert(sizeof(Obj55Data) == kObj55DataSize, "type-55 data is 64 bytes");
static_assert(offsetof(Obj55Data, points) == 6, "type-55 points at 6");
static_assert(offsetof(Obj55Data, face) == 8, "type-55 face at 8");

// ---- grids ----
// Width at least 15 x columns and height at least 15 x rows.
bool grdFits(GmHandle obj, int32_t columns, int32_t rows);
// The record (grown; a new one when none is given) as a grid of the kind over
// the bounding box of the two points, with the counts (kGrdNotSet for not
// set); sizes rounded down to whole cells when both counts are set. Answers
// the record, none when memory runs out (a given record stays the caller's).
GmHandle grdInitData(GmHandle rec, const PagePoint* pts, int16_t columns, int16_t rows);
// Kind 491: one column and the rows; kind 492: one row and the columns.
GmHandle grdInitRows(GmHandle rec, const PagePoint* pts, int16_t rows);
GmHandle grdInitCols(GmHandle rec, const PagePoint* pts, int16_t columns);

// ---- cubes ----
// The six points of a cube drawn in the rectangle, relative to no centre.
void cubeOutline(const PageRect* rect, PagePoint out[kCubePoints]);
GmHandle cubeInitData(GmHandle rec, const PageRect* rect);
// The Cube tool's rubber band: the outline as a polygon and the three inner
// edges, with the pen and brush selected in the context.
void cubeDraw(HDC dc, const PageRect* rect);

// ---- dimension spans and type 55 ----
// Kind 0 takes end mark 7; e1, e2 and the mark size all take the size.
GmHandle dimInitData(GmHandle rec, const PagePoint* pts, int16_t markKind, int32_t size);
GmHandle obj55InitData(GmHandle rec, const PageRect* rect, const LOGFONTA* font);

// ---- gradient fills ----
// Closed kinds only: fill kind 3 with the template, its zero radii made half
// the object's size (the larger for kinds 2 and 4), other values read as
// percentages of width and height. 1 when the stored record differed from
// the template, 0 when it was the same or the kind takes no gradient, -1
// when the record could not be grown (the record then unchanged).
int gptApplyTemplate(GmHandle obj, const FillGradient* tmpl);
// Every object of the tree; false when a record could not be grown.
bool gptApplyTree(GmHandle obj, const FillGradient* tmpl);
// Fill kind 3 and the record copied unchanged into a gradient fill record
// the object already holds; false (nothing changed) without one.
bool gptSetRecord(GmHandle obj, const FillGradient* g);

// ---- line ends ----
// Line kinds only: both end flags, the start record and the end record;
// other kinds come back unchanged. None when the record cannot be grown
// (it then stays as it was).
GmHandle lnApplyEnds(GmHandle obj, int16_t startKind, int32_t startSize, int16_t endKind, int32_t endSize);
// Every object of the tree; none when a record could not be grown.
GmHandle lnApplyEndsTree(GmHandle obj, int16_t startKind, int32_t startSize, int16_t endKind, int32_t endSize);
// The ends of the first line kind of the tree (the object, then its child,
// sibling and attached trees): kinds and sizes (low 16 bits), 0 for a record
// that is not there. False when the tree holds no line kind.
bool lnFindEnds(GmHandle obj, int16_t* startKind, int16_t* startSize, int16_t* endKind, int16_t* endSize);
