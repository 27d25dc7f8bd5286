// A computed field's data type and fill mode.
#include "formlogic/fldcompthin.h"

void fldInitComputed(EntryFieldData* d, bool computed)
{
    if (!d) return;
    if (computed) {
        d->dataType = 7;
        d->fillMode = 2;
    } else {
        d->fillMode = 1;
    }
}
