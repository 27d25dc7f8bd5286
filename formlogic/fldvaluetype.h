// Field data types by the kind of value they hold.
#pragma once
#include <cstdint>

// True for the data types holding a value that can be compared: values
// kept as text, numbers, dates and times, and rich text (14).
bool fldIsValueType(int16_t type);
