// Progress window.
#include "foundation/prg.h"
#include <commctrl.h>

namespace {
const int kBar = 100;
// The dialog's user word: 1 while Cancel is offered, 2 once it was pressed.
const LONG_PTR kOffersCancel = 1;
const LONG_PTR kCancelPressed = 2;
// The height the window grows by when it shows Cancel, in dialog units.
const int kCancelRowHeight = 20;

struct PrgInit {
    const char* caption;
    int32_t low, high;
    bool withCancel;
};

void showCancel(HWND dlg)
{
    RECT grow = {0, 0, 0, kCancelRowHeight};
    MapDialogRect(dlg, &grow);
    RECT frame;
    GetWindowRect(dlg, &frame);
    SetWindowPos(dlg, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(GetDlgItem(dlg, IDCANCEL), SW_SHOWNA);
    SetWindowLongPtrA(dlg, DWLP_USER, kOffersCancel);
}

INT_PTR CALLBACK prgDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const PrgInit* init = reinterpret_cast<const PrgInit*>(lp);
        SendDlgItemMessageA(dlg, kBar, PBM_SETRANGE, 0,
                            MAKELPARAM(static_cast<WORD>(init->low), static_cast<WORD>(init->high)));
        if (init->caption && *init->caption) SetWindowTextA(dlg, init->caption);
        if (init->withCancel) showCancel(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            // A loop that offers Cancel closes the window itself once it has stopped.
            if (GetWindowLongPtrA(dlg, DWLP_USER) != 0) {
                SetWindowLongPtrA(dlg, DWLP_USER, kCancelPressed);
                EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
            } else {
                DestroyWindow(dlg);
            }
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

HWND prgOpen(HWND owner, const char* caption, int32_t low, int32_t high, bool withCancel)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    PrgInit init = {caption, low, high, withCancel};
    return CreateDialogParamA(GetModuleHandleA(nullptr), "progress", owner, prgDlgProc,
                              reinterpret_cast<LPARAM>(&init));
}

void prgSetPos(HWND window, int32_t position)
{
    if (IsWindow(window)) SendDlgItemMessageA(window, kBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

bool prgCancelled(HWND window)
{
    if (!IsWindow(window)) return false;
    MSG m;
    while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(window, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    return IsWindow(window) && GetWindowLongPtrA(window, DWLP_USER) == kCancelPressed;
}

void prgClose(HWND window)
{
    if (IsWindow(window)) DestroyWindow(window);
}
