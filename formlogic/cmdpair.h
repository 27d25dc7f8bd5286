// The command pair of a check box: commands run when it becomes checked and
// when it becomes unchecked, in one block kept as its command property.
//   +0 int32 total 18 + a + b   +4 int16 207   +6 int16 a   +8 int16 b
//   +10 8 bytes zero            +18 a bytes, then b bytes (no separator)
#pragma once
#include <cstdint>
#include "foundation/gm.h"

enum { kCmdPairHead = 18, kCmdPairMagic = 207 };

// Builds into rec (grown when needed) or a new block; none when both texts
// are empty (rec is then freed) or without memory (rec kept).
GmHandle cmdPairMake(GmHandle rec, const char* checked, const char* unchecked);
// New blocks with the text and its NUL; none when that run is empty or the
// block does not hold it.
GmHandle cmdPairChecked(GmHandle rec);
GmHandle cmdPairUnchecked(GmHandle rec);
// True when the n bytes are a pair whose head and both runs lie inside them.
bool cmdPairValid(const void* data, int32_t n);
