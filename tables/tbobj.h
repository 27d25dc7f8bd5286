// Tables and report tables (45, 54) as the object model dispatches them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "tables/tbdraw.h"

// Record size from the header's lengths; stored in the record.
int32_t tbCalcSize(ObjRec* r);
void tbScale(GmHandle h, const PageRect* rect);
// Border width of the table's frame (page units); the extents grow by it.
int32_t tbFrameWidth(ObjRec* r);
