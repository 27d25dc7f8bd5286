// Thin version: composites count as repeating alike in x and y until composite objects land.
#pragma once
#include "foundation/gm.h"

// True for a composite whose step scales x and y are equal.
bool cmpIsIsotropic(GmHandle obj);
