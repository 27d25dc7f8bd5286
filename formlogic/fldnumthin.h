// Thin version: no field reports a numeric data type until the field records land.
#pragma once
#include "foundation/gm.h"

// True for an entry, list or equation field whose data type is numeric.
bool fldHasNumericType(GmHandle obj);
