// Groups and chains as drawn objects.
#pragma once
#include "foundation/gm.h"
#include "model/objgeom.h"

// The union of the members' rectangles, stored in the group as its own
// rectangle; a group without members keeps and answers its stored one.
PageRect* obGetGroupRect(PageRect* out, GmHandle group);

// Record size of a group or chain: its members are records of their own,
// so the group keeps its stored length (at least header and name).
int32_t grpCalcSize(ObjRec* r);
