// The one-line text dialog.
#include "foundation/textdlg.h"
#include <cstring>
#include <string>
#include "foundation/dlg.h"

namespace {
// The block the open dialog edits; one such dialog runs at a time.
GmHandle g_slot = nullptr;
// Set while a dialog runs. A second one would overwrite g_slot under the first, so textShowDialog
// refuses it.
bool g_busy = false;

std::string slotText()
{
    GmLock<char> p(g_slot);
    if (!p) return std::string();
    // Bounded by the block's size, so a block without a NUL is not read past its end.
    return std::string(p.get(), strnlen(p.get(), gmSize(g_slot)));
}

INT_PTR CALLBACK textDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    (void)lp;
    switch (msg) {
    case WM_INITDIALOG:
        if (g_slot) SetDlgItemTextA(dlg, kTextDlgEdit, slotText().c_str());
        SetFocus(GetDlgItem(dlg, kTextDlgEdit));
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case 999:
            // The old handle goes in and its replacement comes back, so the old one must not be
            // used afterwards.
            g_slot = dlgGetTextHandle(dlg, kTextDlgEdit, g_slot);
            EndDialog(dlg, 1);
            break;
        case IDCANCEL:
        case 998: EndDialog(dlg, 0); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int textShowDialog(HWND owner, const char* templateName, GmHandle* text)
{
    if (!text || !templateName || g_busy) return -1;
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                           : GetModuleHandleA(nullptr);
    if (!FindResourceA(inst, templateName, reinterpret_cast<LPCSTR>(RT_DIALOG))) return -1;
    g_busy = true;
    g_slot = *text;
    INT_PTR rc = DialogBoxParamA(inst, templateName, owner, textDlgProc, 0);
    // Only OK gives a positive result, so after Cancel or a failure the caller keeps its own
    // handle.
    if (rc > 0) *text = g_slot;
    g_slot = nullptr;
    g_busy = false;
    return rc < 0 ? -1 : static_cast<int>(rc);
}
