// Pictures: bitmaps (60), metafiles (61), image files (78), images (79)
// and enhanced metafiles (293); page references (1006): graphics/grpgref.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "graphics/bmpobj.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "graphics/imgobj.h"
#include "graphics/wmfobj.h"
