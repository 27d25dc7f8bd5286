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

// The platform draws coordinates of at most 27 bits; a record (from a
// damaged file) whose geometry reaches beyond this range is not drawn.
const int32_t kGrDrawLimit = 1 << 26;
inline bool grInRange(int64_t v) { return v > -kGrDrawLimit && v < kGrDrawLimit; }
// Centre, size and the given local extent of the record lie in range.
bool grDrawable(const ObjRec* r, int64_t localExtent = 0);
