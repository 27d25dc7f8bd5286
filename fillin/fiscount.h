// Thin version: the count of a page's data fields that a page carries when
// it is saved, until the fill-in engine's field numbering lands.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// The field objects of the page's object tree (group members included).
// Legacy forms keep their older rule once the engine lands; the thin count
// is the same for both.
int16_t fisCountPageFields(GmHandle page, bool legacy);
