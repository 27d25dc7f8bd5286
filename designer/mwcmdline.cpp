// The frame's command line: Enter and Esc run the typed line.
#include "designer/mwcmdline.h"

namespace {
const char kOldProc[] = "QvCmdLineProc";

WNDPROC oldProc(HWND edit) { return reinterpret_cast<WNDPROC>(GetPropA(edit, kOldProc)); }

bool isRunKey(WPARAM key) { return key == VK_RETURN || key == VK_ESCAPE; }

void runLine(HWND edit, bool escape)
{
    HWND frame = GetParent(edit);
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kMwCmdTypedLine, 0), reinterpret_cast<LPARAM>(edit));
    // The line may have closed the frame's tool windows.
    if (!IsWindow(edit)) return;
    SetWindowTextA(edit, "");
    if (escape) SendMessageA(frame, WM_COMMAND, kMwCmdFocusView, 0);
}
}  // namespace

LRESULT CALLBACK mwCommandLineProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC old = oldProc(edit);
    switch (msg) {
    case WM_KEYDOWN:
        if (isRunKey(wp)) {
            runLine(edit, wp == VK_ESCAPE);
            return 0;
        }
        break;
    // The characters of those keys would only beep in a single-line edit.
    case WM_CHAR:
        if (wp == '\r' || wp == 27) return 0;
        break;
    case WM_NCDESTROY:
        if (old) {
            SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            RemovePropA(edit, kOldProc);
        }
        break;
    default: break;
    }
    return old ? CallWindowProcA(old, edit, msg, wp, lp) : DefWindowProcA(edit, msg, wp, lp);
}

void mwSubclassCommandLine(HWND edit)
{
    if (!edit || oldProc(edit)) return;
    LONG_PTR old = GetWindowLongPtrA(edit, GWLP_WNDPROC);
    SetPropA(edit, kOldProc, reinterpret_cast<HANDLE>(old));
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mwCommandLineProc));
}
