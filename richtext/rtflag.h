// The set-up's flag colour: the colour runs that carry the hyperlink flag are
// drawn in (the same store as txSetLinkColor).
#pragma once
#include <cstdint>

// Takes the second colour of a triple {c0, flag colour, c2}; none keeps it.
void rtSetFlagColor(const int32_t* colors);
