// The first two int32 of an object's type data (for a text object its
// laid-out text width and height).
#pragma once
#include <cstdint>
#include "foundation/gm.h"

void obSetTypeSize(GmHandle h, int32_t a, int32_t b);
