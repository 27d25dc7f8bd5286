// Whether a selection is a chain of exactly two line parts that Merge Lines
// and Connect Lines can join (types 2, 4, 5, 12, 14, 17, 18).
#pragma once
#include "foundation/gm.h"

bool obIsLinePair(GmHandle obj);
