// Making object records: point-list records (from the shape templates) and
// picture records (types 60, 61, 78, 79, 293: header and rectangle over the
// type data their maker laid out).
#pragma once
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Makes a polygon, closed curve or other point-list record of the given
// page points, relative to the centre of their bounding box. With a record
// given, it keeps its header (colours, line, fill, layer) and name and is
// grown to the new layout; otherwise a new record gets the default header
// of new objects. The handle, or none when memory runs out (a given record
// is then left as it was).
GmHandle edMakeObj(GmHandle h, int16_t type, const PagePoint* pts, int16_t count);
// The header every new object starts from: layer 1, a thin solid black
// line, white fill and background, unscaled.
void edInitObjHdr(GmHandle h, int16_t type);
