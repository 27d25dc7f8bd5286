// Questions the object model asks about form controls.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

bool fldIsEntryType(int16_t type);   // entry, list and equation fields
// An equation field, or an entry or list field without the several-lines
// option (bit 0 of its option word).
bool fldIsSingleLine(GmHandle h);
