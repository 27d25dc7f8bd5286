// An object's rectangle: stored as centre, width and height, derived both ways.
//
// Local rectangle: left = -width / 2, top = -height / 2 (truncated toward
// zero), right = left + width, bottom = top + height, so an odd size gives
// its extra unit to the right and bottom. From a rectangle: the centre is
// the truncated mean of the edges, the sizes the absolute differences.
#pragma once
#include <cstdint>
#include "model/obj.h"
#include "foundation/geo.h"

void obSetRectLocked(ObjRec* r, const PageRect* rect);
void obSetRect(GmHandle h, const PageRect* rect);
void obGetLocalRect(const ObjRec* r, PageRect* out);
void obGetRectLocked(const ObjRec* r, PageRect* out);
void obGetRect(GmHandle h, PageRect* out);
void obGetCenter(GmHandle h, PagePoint* out);
int32_t obGetWidth(GmHandle h);
int32_t obGetHeight(GmHandle h);
