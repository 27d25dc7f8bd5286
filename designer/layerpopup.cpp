// The Layer popup of the edit-tool palette.
#include "designer/layerpopup.h"

namespace {
// Null runs the real popup through trackLayerMenu; a function set here is called in its place.
LayerMenuRunFn g_run = nullptr;

int trackLayerMenu(HMENU menu, HWND owner, POINT screen)
{
    // TPM_RETURNCMD makes the call return the chosen id and send no WM_COMMAND, so layerPopup has
    // to send it.
    return TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, owner,
                          nullptr);
}
}  // namespace

int layerPopup(HWND view)
{
    if (!view) return 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    AppendMenuA(menu, MF_STRING, 451, "&Change...");
    AppendMenuA(menu, MF_STRING, 452, "&Edit...");
    AppendMenuA(menu, MF_STRING, 453, "&Hide...");
    AppendMenuA(menu, MF_STRING, 454, "&Select...");
    POINT at;
    GetCursorPos(&at);
    const int chosen = g_run ? g_run(menu, view, at) : trackLayerMenu(menu, view, at);
    DestroyMenu(menu);
    // A dismissed menu gives 0, which is returned but not sent.
    if (chosen >= 451 && chosen <= 454) SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
    return chosen;
}

LayerMenuRunFn layerSetMenuRun(LayerMenuRunFn run)
{
    LayerMenuRunFn old = g_run;
    g_run = run;
    return old;
}
