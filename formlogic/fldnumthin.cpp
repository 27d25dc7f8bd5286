// Thin version: no field reports a numeric data type until the field records land.
#include "formlogic/fldnumthin.h"

bool fldHasNumericType(GmHandle) { return false; }
