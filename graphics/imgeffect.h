// Picture effects of bitmap objects (type 60): the picture changed in place
// by an effect code and up to two parameters.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// The object after the effect: the same handle, or another when the record
// had to move. changed (may be null) is 1 when the picture was replaced.
GmHandle imgApplyEffect(GmHandle h, int16_t code, int16_t a, int16_t b, int16_t* changed);
