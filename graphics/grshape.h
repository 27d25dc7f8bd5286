// Squares and rectangles (6, 7), circles and ellipses (9, 10): 8 bytes of
// type data, then the fill record of the fill kind. They turn by their
// rotation field; a quarter turn swaps the sides instead.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

void rctDraw(HDC dc, ObjRec* r);
int32_t rctCalcSize(ObjRec* r);
void rctRotate(GmHandle h, PagePoint pivot, int16_t angle);
void rctScale(GmHandle h, const PageRect* rect);
PageRect* rctCalcRect(PageRect* out, GmHandle h);
GmHandle shpGetRectCorners(ObjRec* r, int16_t* count);   // new block, 4 points

void ellDraw(HDC dc, ObjRec* r);
int32_t ellCalcSize(ObjRec* r);
void ellRotate(GmHandle h, PagePoint pivot, int16_t angle);
void ellScale(GmHandle h, const PageRect* rect);
PageRect* ellCalcRect(PageRect* out, GmHandle h);
GmHandle ellGetOutline(ObjRec* r, int16_t* count);       // new block, Bezier chain
GmHandle ellGetOutlineH(GmHandle h, int16_t* count);

// The fill record of a gradient-filled shape, null unless the fill kind is 3.
struct FillGradient;
FillGradient* shpGetGradFill(ObjRec* r);
// The direction of a gradient from its vector: the vector's angle less 90
// degrees, in tenths, 0 ... 3599.
int16_t shpGradAngle(const FillGradient* g);
