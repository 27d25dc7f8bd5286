// The commands only an open text edit serves.
#include "editing/edtxedit.h"
#include "workspace/wsview.h"

namespace {
const int kTxCmdIndentKey = 489;
// The in-place edit modes: label text, rich text, note.
const int16_t kEditModes[] = {19, 20, 25};
}  // namespace

bool edTextEditOpen(HWND ws)
{
    if (!ws) return false;
    const int16_t mode = wsGetMode(ws);
    for (int16_t m : kEditModes)
        if (mode == m) return true;
    return false;
}

int edTextEditOnly(HWND, int) { return 0; }

int edTextIndent(HWND ws)
{
    if (!edTextEditOpen(ws)) return 0;
    // The edit's own procedure takes it first, as it would the menu's F7.
    SendMessageA(ws, WM_COMMAND, kTxCmdIndentKey, 0);
    return 1;
}
