// Whether a selection is a chain of exactly two line parts (the connector
// test of Merge Lines and Connect Lines).
#pragma once
#include "foundation/gm.h"

bool obIsLinePair(GmHandle obj);
