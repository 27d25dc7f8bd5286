// What a type answers while its own operations are not written yet: it
// draws nothing, keeps its stored length and rectangle, follows a rotation
// with its centre only and takes the rectangle a scale computes. Shared by
// the placeholder operations of every type folder.
#pragma once
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

// The stored length, raised to cover at least header and name; stored.
int32_t grKeepLength(ObjRec* r);
// Moves the centre about the pivot by the angle (tenths of a degree,
// counter-clockwise on the page); size and type data stay.
void grTurnCentre(GmHandle h, PagePoint pivot, int16_t angle);
// The stored rectangle, answered through out.
PageRect* grStoredRect(PageRect* out, GmHandle h);
