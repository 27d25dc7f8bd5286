// Thin version: the edit of a form's box opened over the edit on any
// window, until the editor's own field edit lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txeditstate.h"
#include "foundation/gm.h"

// Ends an open edit, then opens one on obj in the window (mode 20) with the
// length limit (0 or less: none), the end command, the caret at the packed
// client point (0: at the text's start), a repaint at the end when asked and
// the callback that may refuse the end. 0 when it cannot open (obj is then
// still the caller's).
int txEditField(HWND window, GmHandle obj, int32_t limit, int16_t endId, LPARAM point, int repaint,
                TxEndCallback done);
