// Greying what would do nothing, for both frames' menus.
#include "shell/mwsilent.h"
#include "foundation/app.h"
#include "foundation/mru.h"
#include "model/frm.h"
#include "workspace/wsview.h"

namespace {
const int kCmdHistory = 1120, kCmdArrangeIcons = 2003, kCmdUserKey = 683;

// Looks the item up by its id, so a popup that does not contain the command is left unchanged.
void grey(HMENU popup, int id) { EnableMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED); }

bool anyMinimised(HWND frame)
{
    HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
    // Walks the client's children and stops at the first minimised one. Without a client the
    // answer is false, which greys Arrange Icons.
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsIconic(c)) return true;
    return false;
}
}  // namespace

void mwGreySilent(HWND frame, HWND view, HMENU popup)
{
    if (!popup) return;
    // These steps only grey and never enable, so they must follow the program's own menu state.
    if (!histCanShow()) grey(popup, kCmdHistory);
    if (!anyMinimised(frame)) grey(popup, kCmdArrangeIcons);
    if (!appIsRuntime() && !(view && frmHasPassword(wsGetForm(view)))) grey(popup, kCmdUserKey);
}
