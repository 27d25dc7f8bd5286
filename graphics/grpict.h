// Pictures: bitmaps (60), metafiles (61), image files (78), images (79),
// enhanced metafiles (293) and page pictures (1006).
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

// A page picture draws another page of the form (its number in the first
// int16 of the type data) through the page drawer that the page drawing
// installs; without one it draws nothing.
typedef void (*PgimgPageDrawer)(HDC dc, int16_t page);
void pgimgSetPageDrawer(PgimgPageDrawer drawer);
void pgimgDraw(HDC dc, ObjRec* r);
int32_t pgimgCalcSize(ObjRec* r);
