// What ends an edit on a window tells its owner.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Sends WM_COMMAND id with a new end record (TxEditEndRec, editor/
// txanywnd.h; the receiver frees it); false when there was no memory for
// it, and nothing was sent.
bool txNotifyEditEnd(HWND window, int16_t id, GmHandle obj, int16_t command, int32_t lp, bool refused,
                     bool modified);
// A new end record; none without memory. The receiver of the message that
// carries it frees it.
GmHandle txNewEditEndRec(GmHandle obj, int16_t command, int32_t lp, bool refused, bool modified);
