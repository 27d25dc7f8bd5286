// Ellipse, arc, pie and rounded-rectangle outlines.
#include "foundation/outline.h"

void geoOutlineStart() {}
void geoOutlineStop() {}
