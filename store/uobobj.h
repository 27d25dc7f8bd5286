// Anchors (199) and user objects (210) as the object model dispatches
// them. Until their own drawing is written they draw nothing and keep
// their stored length and rectangle (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

void ancDraw(HDC dc, ObjRec* r);
int32_t ancCalcSize(ObjRec* r);
void uobDraw(HDC dc, ObjRec* r);
int32_t uobCalcSize(ObjRec* r);
void uobScale(GmHandle h, const PageRect* rect);
// Border width of a user object's frame (page units).
int32_t uobFrameWidth(ObjRec* r);
