// Thin version: the database link text of a form's data options, until the
// fill-in engine's data options land.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// A copy of the form's database link text (new block), none without one.
GmHandle fdoGetLinkText(GmHandle form);
// The display flags of the form's data options (0x04, 0x08, 0x10, 0x20,
// 0x40 ask for a window fitted to the page); 0 without data options.
uint32_t fdoGetDisplayFlags(GmHandle form);
// The alignment code of a sized display window within the frame's client
// area (rcAlignWithin codes); 0, the top left, without data options.
int16_t fdoGetDisplayAlign(GmHandle form);
