// Groups and chains as drawn objects.
#pragma once
#include "foundation/gm.h"
#include "model/objgeom.h"

// The union of the members' rectangles, stored in the group as its own
// rectangle; a group without members keeps and answers its stored one.
PageRect* obGetGroupRect(PageRect* out, GmHandle group);
