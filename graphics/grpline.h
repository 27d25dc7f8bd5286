// Point-list shapes: lines, polylines and Poly-HV (2, 14, 17), internal,
// horizontal and vertical lines (3, 4, 5) and polygons (15). Type data: an
// int16 count, then the points {int32 x, int32 y} relative to the centre;
// line kinds follow them with a 6-byte line-end record {int16 kind, int32
// size} for the start (flag 0x20000) and then for the end (flag 0x10000),
// polygons with their fill record.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

const int32_t kLineEndRecSize = 6;

void plnDraw(HDC dc, ObjRec* r);
int32_t plnCalcSize(ObjRec* r);
void plnRotate(GmHandle h, PagePoint pivot, int16_t angle);
void plnScaleToRect(GmHandle h, const PageRect* rect);
PageRect* plnCalcRect(PageRect* out, GmHandle h);
GmHandle plnGetOutline(ObjRec* r, int16_t* count);
// Bounding rectangle (page units) of the line-end marks; false without any.
bool plnGetLineEndRect(ObjRec* r, PageRect* out);

void hvlDraw(HDC dc, ObjRec* r);
int32_t hvlCalcSize(ObjRec* r);

void pgnDraw(HDC dc, ObjRec* r);
int32_t pgnCalcSize(ObjRec* r);
void pgnScale(GmHandle h, const PageRect* rect);
