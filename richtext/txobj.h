// Text objects (40), labels (138) and 3-D texts (39) as the object model
// dispatches them. Text objects paint through richtext/txpaint.h; 3-D texts
// draw nothing yet and keep their stored length and rectangle
// (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "richtext/txtext.h"
#include "richtext/txpaint.h"

// Bit 0x800 of the int32 format flags at type data + 68: the text keeps its
// right edge when it is fitted to a rectangle.
bool txIsRightFixed(GmHandle textObj);

void txScaleObj(GmHandle h, const PageRect* rect);

// The type-138 draw handler: the simple-text block in its frame.
void txDrawSimpleObj(HDC dc, ObjRec* r);

void tx3dDraw(HDC dc, ObjRec* r);
int32_t tx3dCalcSize(ObjRec* r);
void tx3dRotate(GmHandle h, PagePoint pivot, int16_t angle);
void tx3dScale(GmHandle h, const PageRect* rect);
PageRect* tx3dCalcRect(PageRect* out, GmHandle h);
