// Text values: the typed block a text travels in as a value (of a field,
// a date formatted for display).
//
// Text value block, a typed block:
//   0  int32  length: 6 + the string's length + 1
//   4  int16  type, 300
//   6  ...    the text and its NUL
#pragma once
#include <cstdint>
#include "foundation/gm.h"

const int16_t kValText = 300;

// New text value block (the caller's) of the n bytes, the last forced to
// NUL; none for n below 1 or when memory runs out.
GmHandle valNewText(const void* text, int32_t n);
