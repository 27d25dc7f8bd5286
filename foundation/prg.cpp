// Progress window.
#include "foundation/prg.h"
#include <commctrl.h>

namespace {
const int kBar = 100;

struct PrgInit {
    const char* caption;
    int32_t low, high;
};

INT_PTR CALLBACK prgDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const PrgInit* init = reinterpret_cast<const PrgInit*>(lp);
        SendDlgItemMessageA(dlg, kBar, PBM_SETRANGE, 0,
                            MAKELPARAM(static_cast<WORD>(init->low), static_cast<WORD>(init->high)));
        if (init->caption && *init->caption) SetWindowTextA(dlg, init->caption);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            DestroyWindow(dlg);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

HWND prgOpen(HWND owner, const char* caption, int32_t low, int32_t high)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    PrgInit init = {caption, low, high};
    return CreateDialogParamA(GetModuleHandleA(nullptr), "progress", owner, prgDlgProc,
                              reinterpret_cast<LPARAM>(&init));
}

void prgSetPos(HWND window, int32_t position)
{
    if (IsWindow(window)) SendDlgItemMessageA(window, kBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void prgClose(HWND window)
{
    if (IsWindow(window)) DestroyWindow(window);
}
