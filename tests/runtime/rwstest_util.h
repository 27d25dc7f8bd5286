// Helpers of the runtime page-window tests: the classes, a frame with an
// MDI client, page windows, the sample form and 32-bpp captures.
#pragma once
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "model/envsetup.h"
#include "fillin/fisstate.h"
#include "runtime/rws.h"
#include "workspace/wscmdres.h"
#include "workspace/wszoom.h"
#include "foundation/wnd.h"
#include "tests/support/dib32.h"

inline void ensureRtClasses()
{
    static bool done = false;
    if (done) return;
    ensureClasses();
    wsRegisterClass(GetModuleHandleA(nullptr), "vxkz_ws", rwsWndProc);
    done = true;
}

inline std::string rtSamplePath()
{
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/sample.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// A hidden runtime page window over the form (owned by the window).
inline HWND newRtView(HWND parent, GmHandle form, DWORD visible = 0)
{
    ensureRtClasses();
    RECT r = {0, 0, 400, 300};
    HWND view = wsCreateWindow(parent, "vxkz_ws", &r, WS_CHILD | visible);
    if (view && form) wsAttachForm(view, form, 0);
    return view;
}

// What the page window shows: its background erase, then its paint.
inline void captureView(HWND view, Dib32& d)
{
    wsEraseBkgnd(view, d.dc);
    rwsPaintOn(view, d.dc, nullptr);
}
