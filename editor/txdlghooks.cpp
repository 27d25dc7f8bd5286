// The table of the page view's services for the editor's dialogs.
#include "editor/txdlghooks.h"

namespace {
TxDlgHooks g_hooks = {};
}  // namespace

// The table is copied by value, so the caller's struct may go away afterwards; the functions it
// points to must stay loaded.
void txSetDlgHooks(const TxDlgHooks* hooks) { g_hooks = hooks ? *hooks : TxDlgHooks{}; }
const TxDlgHooks& txGetDlgHooks() { return g_hooks; }

bool txHostFormFolder(HWND view, char* out)
{
    // Emptied before the hook is tried, so a table without formFolder still leaves a valid empty
    // string.
    if (out) out[0] = 0;
    return out && g_hooks.formFolder && g_hooks.formFolder(view, out);
}

// With no entry the call stops at the null test and *text stays untouched.
bool txHostCommandDlg(HWND view, GmHandle* text) { return g_hooks.commandDlg && g_hooks.commandDlg(view, text); }

bool txHostChooseColor(HWND owner, const char* title, COLORREF* colour)
{
    return g_hooks.chooseColor && g_hooks.chooseColor(owner, title, colour);
}


bool txHostBorderDlg(HWND owner, const char* title, int16_t* style, uint32_t* data)
{
    return g_hooks.borderDlg && g_hooks.borderDlg(owner, title, style, data);
}
