// Tables and report tables (45, 54) as the object model dispatches them.
// Until the table block is written they draw nothing and keep their stored
// length and rectangle (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

void tbDraw(HDC dc, ObjRec* r);
int32_t tbCalcSize(ObjRec* r);
void tbScale(GmHandle h, const PageRect* rect);
// Border width of the table's frame (page units); the extents grow by it.
int32_t tbFrameWidth(ObjRec* r);
