// Thin version: composites count as repeating alike in x and y until composite objects land.
#include "editing/cmpthin.h"

bool cmpIsIsotropic(GmHandle) { return true; }
