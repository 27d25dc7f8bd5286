// Tables and report tables (45, 54) as the object model dispatches them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "tables/tbdraw.h"

// Record size from the header's lengths; stored in the record.
int32_t tbCalcSize(ObjRec* r);
// Scales the table to the rectangle: widths, heights and the defaults by
// the factors of the new width and height (rounded, at least 1), fitted to
// add up to the new width and height; the texts are laid out again. The
// object stays as it was when its edit table cannot be opened (another
// table is being edited, or memory ran out) or the result cannot be
// stored; an old width or height of 0 leaves that axis alone.
void tbScale(GmHandle h, const PageRect* rect);
// Border width of the table's frame (page units); the extents grow by it.
int32_t tbFrameWidth(ObjRec* r);
