// The editor's popup menus.
#include "editor/txpopup.h"

namespace {
// Null means the system's own TrackPopupMenu is used.
TxMenuRunFn g_run = nullptr;
}  // namespace

TxMenuRunFn txSetMenuRunner(TxMenuRunFn run)
{
    TxMenuRunFn old = g_run;
    g_run = run;
    return old;
}

void txRunPopup(HMENU menu, HWND owner, POINT screen)
{
    if (!menu) return;
    if (g_run) {
        const int id = g_run(menu, owner, screen);
        // Posted rather than sent, so the owner handles the command only after this call has
        // returned. An id of 0 means nothing was chosen.
        if (id) PostMessageA(owner, WM_COMMAND, static_cast<WPARAM>(id), 0);
        return;
    }
    // Without TPM_RETURNCMD the system itself delivers the choice to the owner.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, 0, owner, nullptr);
}
