// A block's text as a string.
#pragma once
#include <string>
#include "foundation/gm.h"

// The text up to the block's first NUL or its end; "" for none.
std::string gmStrText(GmHandle h);
