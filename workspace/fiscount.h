// The count of a page's data fields that a page carries when it is saved.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// The field objects of the page's object tree (group members included).
// Legacy forms are counted by the same rule for now.
int16_t fisCountPageFields(GmHandle page, bool legacy);
