// Form controls as the object model dispatches them: entry, list and
// equation fields (41, 42, 124) and type-51 fields, buttons (43), check
// boxes (44), radio buttons (57), group boxes (58), calendars (52),
// counters (96) and entry references (116).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "graphics/fldframe.h"
#include "formlogic/fldrec.h"
#include "formlogic/ctlobj.h"
#include "formlogic/cntobj.h"

#include "formlogic/btnobj.h"
#include "formlogic/calobj.h"

// Stores the rectangle as the object's own (type 802).
void obStoreRect(GmHandle h, const PageRect* rect);
