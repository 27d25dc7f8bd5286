// The border offset command (714) of a selected text object: one number of
// points for both of its border offsets.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kEdCmdBorderOffset = 714, kEdBorderOffsetMax = 32 };

// Asks "Text border offset" (0 to 32 points) on the present horizontal
// offset. A changed value sets both offsets under an undo step: a text with
// a fixed frame is wrapped again inside it, any other text keeps its lines
// and its frame grows by the difference on every side. Answers 1 when the
// text changed; 0 on Cancel, an unchanged value, or a refusal (a message:
// not a text object, or not in selection mode).
int edBorderOffset(HWND ws, GmHandle sel);
