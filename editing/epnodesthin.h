// Thin version: node write-back for lists of the same length only, until node editing lands.
#pragma once
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Writes count page points into the point-list object: the object's centre
// and size become those of the points' bounding box and the points are
// stored relative to the new centre. Nothing is written (and *changed is
// false) when every point already equals the stored one, or when the
// object does not hold exactly count points. Answers the object.
GmHandle epWriteNodes(GmHandle obj, const PagePoint* pts, int16_t count, bool* changed);
