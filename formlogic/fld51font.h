// The font of a kind-51 field (a simple text block).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Stores the LOGFONT (type data +16), removes the font codes from the
// field's display text and lays the field out again (ws none: the measuring
// context alone). Answers the field; other kinds are left alone.
GmHandle fld51SetFont(HWND ws, GmHandle field, const LOGFONTA* lf);
