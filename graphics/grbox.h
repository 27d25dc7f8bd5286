// Shared steps of the box-shaped objects' operations (inside graphics/).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

// 86 + name + type data + fill record (when the type has one), stored; a
// record too short for it keeps its stored length. foldHalfTurn stores a
// rotation of 1800 or 3600 as 0.
int32_t boxCalcSize(ObjRec* r, bool foldHalfTurn);
// The type data as int32 words; 0 when it is not there.
int32_t boxWord(const ObjRec* r, int32_t index);
void boxSetWord(ObjRec* r, int32_t index, int32_t v);
// Turns the centre about the pivot.
void boxTurnCentre(ObjRec* r, PagePoint pivot, int16_t angle);
// Multiplies a local rectangle by the scale words (skipped for 1.0).
void boxApplyScale(const ObjRec* r, PageRect* rect);
// Stores the local bounds as width and height about the unchanged centre
// and answers them as a page rectangle.
PageRect* boxStoreBounds(ObjRec* r, PageRect bounds, PageRect* out);
// The object's pen: pen kind of the line style, pen width, line colour.
HPEN boxPen(const ObjRec* r);

// Draws a closed box shape: obBeginDraw, the fill brush (gradient and
// hatch fills paint the whole shape and end the draw), the pen, then the
// paint function with the shape's points; everything put back.
typedef void (*BoxPaintFn)(HDC dc, ObjRec* r);
void boxPaint(HDC dc, ObjRec* r, BoxPaintFn paint, bool filled);
// Feedback: the bare shape with the caller's pen and brush.
void boxFeedback(HDC dc, ObjRec* r, BoxPaintFn paint);
// Twice the largest length of the type data: how far the shape may reach
// from its centre.
int64_t boxExtent(const ObjRec* r);
