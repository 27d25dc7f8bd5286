// The count of a page's data fields that a page carries when it is saved:
// the input boxes its objects make, counted by the fill-in engine, which
// installs its counter at start (ibRegisterModelHooks). Without one, the
// field objects of the page's object tree are counted.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// Counts the boxes of the page; legacy forms count buttons as boxes.
typedef int16_t (*FisFieldCounter)(GmHandle page, bool legacy);
// Installs the counter; null puts the field-object count back.
void fisSetFieldCounter(FisFieldCounter counter);
int16_t fisCountPageFields(GmHandle page, bool legacy);
