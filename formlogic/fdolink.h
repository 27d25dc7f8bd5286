// What the page view and its document window read of a form's data options:
// the database link text, the display flags and the alignment of a window
// sized to the page.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// Display flags that ask for a window fitted to the page (0x10) or sized to
// it (0x04, 0x08, 0x20, 0x40).
enum : uint32_t { kFdoFittedDisplay = 0x10, kFdoSizedDisplay = 0x04 | 0x08 | 0x20 | 0x40 };

// A copy of the form's database link text (new block, the caller frees it);
// none without one.
GmHandle fdoGetLinkText(GmHandle form);
// The display flags: the option word of the form's data options; 0 without
// data options.
uint32_t fdoGetDisplayFlags(GmHandle form);
// The alignment code of a sized display window within the frame's client
// area (rcAlignWithin codes); 0, the top left, without data options.
int16_t fdoGetDisplayAlign(GmHandle form);
