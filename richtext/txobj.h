// Text objects (40) and labels (138) as the object model dispatches them.
// Text objects paint through richtext/txpaint.h; 3-D texts (39) are in
// richtext/tx3d.h.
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
