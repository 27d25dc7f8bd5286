// Text objects (40), labels (138) and 3-D texts (39) as the object model
// dispatches them. Until the text layout is written they draw nothing and
// keep their stored length and rectangle (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "richtext/txtext.h"

// Bit 0x800 of the int32 format flags at type data + 68: the text keeps its
// right edge when it is fitted to a rectangle.
bool txIsRightFixed(GmHandle textObj);

void txDrawObj(HDC dc, ObjRec* r);
void txRotateObj(GmHandle h, PagePoint pivot, int16_t angle);
void txScaleObj(GmHandle h, const PageRect* rect);
PageRect* txCalcObjRect(PageRect* out, GmHandle h);

void lblDraw(HDC dc, ObjRec* r);

void tx3dDraw(HDC dc, ObjRec* r);
int32_t tx3dCalcSize(ObjRec* r);
void tx3dRotate(GmHandle h, PagePoint pivot, int16_t angle);
void tx3dScale(GmHandle h, const PageRect* rect);
PageRect* tx3dCalcRect(PageRect* out, GmHandle h);
