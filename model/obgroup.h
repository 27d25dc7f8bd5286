// The rectangle of a group or chain: the union of its members' extents.
#pragma once
#include <cstdint>
#include "foundation/gm.h"
#include "model/obj.h"
#include "model/objgeom.h"

// The members' union stored as the group's rectangle and answered through
// out (may be null); a group without members keeps its own.
PageRect* obGetGroupRect(PageRect* out, GmHandle group);
// The union of the members' visible extents; null entries after the first
// are skipped. 0 (out untouched) when there is none.
int grpUnionExtents(const GmHandle* members, int32_t count, PageRect* out);
