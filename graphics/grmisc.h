// Brush lines, dimension spans, grids, type-55 rectangles,
// ratings, charts, notes and rules. Until their own operations are written
// they draw nothing and keep their stored length and rectangle
// (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

void brlDraw(HDC dc, ObjRec* r);
int32_t brlCalcSize(ObjRec* r);
void brlRotate(GmHandle h, PagePoint pivot, int16_t angle);
void brlScale(GmHandle h, const PageRect* rect);
PageRect* brlCalcRect(PageRect* out, GmHandle h);
void brlDrawOutline(HDC dc, ObjRec* r);
void brlMirrorH(GmHandle h);
void brlMirrorV(GmHandle h);


void grfDraw(HDC dc, ObjRec* r);  // graphics/grfdraw.h
bool grfSetRect(GmHandle h, const PageRect* rect);  // graphics/grfdraw.h

