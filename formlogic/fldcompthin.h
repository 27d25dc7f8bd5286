// Thin version: a computed field's data type and fill mode, until the data-type rules that also adjust its text flags land.
#pragma once
#include "formlogic/fldrec.h"

// Computed: data type 7 (real number) and fill mode 2 (takes no focus);
// otherwise fill mode 1.
void fldInitComputed(EntryFieldData* d, bool computed);
