// Start-up pieces both programs share: the page-view class name, the page
// services, and the frame created at its kept place.
#include "shell/mwshared.h"
#include "foundation/app.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "model/envsetup.h"
#include "model/frmpath.h"
#include "model/pgwin.h"
#include "graphics/imglinkdlg.h"
#include "shell/fdlg.h"
#include "shell/mwhand.h"
#include "shell/mwproc.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

const char* mwViewClass() { return appIsRuntime() ? "vxkz_ws" : "vxqz_ws"; }

namespace {
// A page view's form, or the active view's when none is named.
GmHandle mwFormOfView(HWND view)
{
    // Falls back to the active view, and answers null when there is none, so callers must allow
    // for a missing form.
    if (!view) view = mwGetActiveWs();
    return view ? wsGetForm(view) : nullptr;
}

// The picture link dialog browses among pictures only.
bool mwBrowsePicture(HWND owner, const char* title, char* path)
{
    return fdlgOpenPicture(owner, title, path, nullptr, true);
}
}  // namespace

bool mwStartPageServices(HINSTANCE inst)
{
    // Both callbacks are set before the class is registered and stay set if that fails; the result
    // speaks for the class alone.
    frmSetFormOfView(mwFormOfView);
    imgSetLinkBrowser(mwBrowsePicture);
    return pgwRegisterClass(inst) != 0;
}

ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className)
{
    // Calls the four-argument overload, where the null menu name makes the class name serve as the
    // menu's name.
    return mwRegisterFrameClass(inst, className, nullptr, mwWndProc);
}

void mwStartPlacement(int* x, int* y, int* width, int* height)
{
    *x = *y = *width = *height = CW_USEDEFAULT;
    // CW_USEDEFAULT doubles as the mark for "nothing kept": it remains in place when there is no
    // set-up record.
    if (envGetEnvRec()) envGetFramePlacement(x, y, width, height);
    // Both sizes must be known for the kept place to count. If either is still the default, all
    // four values are replaced, a kept x and y included.
    if (*width != CW_USEDEFAULT && *height != CW_USEDEFAULT) return;
    RECT area, r;
    wndGetWorkArea(&area);
    wndFirstFrameRect(area, &r);
    *x = r.left;
    *y = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* title, int show)
{
    int x, y, width, height;
    mwStartPlacement(&x, &y, &width, &height);
    // Passes 0 for maximized, so the position is used as it stands and show alone decides how the
    // window appears.
    return mwCreateFrame(inst, className, title, 0, x, y, width, height, show);
}

HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* caption, int maximized, int x, int y,
                   int width, int height, int show)
{
    if (maximized) {
        // Maximising overrides the caller's position and show value.
        x = y = 0;
        show = SW_SHOWMAXIMIZED;
    }
    HWND hwnd = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES, className, caption,
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (maximized ? WS_MAXIMIZE : 0), x, y, width,
                                height, nullptr, nullptr, inst, nullptr);
    // Also reached when WM_CREATE answered -1, for instance because the program's onCreate hook
    // refused.
    if (!hwnd) return nullptr;
    // With mwWndProc, WM_CREATE has already registered the frame before CreateWindowExA returns.
    // The test keeps a frame that was registered earlier.
    if (!mwGetFrame()) mwSetFrame(hwnd);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    return hwnd;
}
