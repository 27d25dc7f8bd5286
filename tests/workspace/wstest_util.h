// Helpers of the page-view tests: the classes, a host window that records
// the commands it receives, real page views, forms and the message queue.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "workspace/docframe.h"
#include "model/frm.h"
#include "model/fopen.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "tests/model/pfiletest_util.h"
#include "workspace/doc.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

struct Posted {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Commands a host window received (sent or dispatched), in order.
inline std::vector<Posted>& hostLog()
{
    static std::vector<Posted> log;
    return log;
}

inline LRESULT CALLBACK hostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) hostLog().push_back({msg, wp, lp});
    return DefWindowProcA(w, msg, wp, lp);
}

// The procedure of the "vxqz_ws" page views the helpers make: the design
// page view's, which the design program's tests name at their start
// (tests/designer/wsviewsetup.cpp). Without one no such view is made.
inline WNDPROC& wsTestViewProc()
{
    static WNDPROC proc = nullptr;
    return proc;
}

inline void ensureClasses()
{
    static bool done = false;
    if (done) return;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    docRegisterClass(inst);
    if (wsTestViewProc()) wsRegisterClass(inst, "vxqz_ws", wsTestViewProc());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = inst;
    wc.lpszClassName = "wstest_host";
    RegisterClassA(&wc);
    done = true;
}

inline HWND newHost()
{
    ensureClasses();
    return CreateWindowExA(0, "wstest_host", "host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

inline HWND newView(HWND parent)
{
    RECT r = {0, 0, 400, 300};
    return wsCreateWindow(parent, "vxqz_ws", &r, WS_CHILD | WS_VISIBLE);
}

// Takes every message posted to the window out of the queue unhandled.
inline std::vector<Posted> drainPosted(HWND w)
{
    std::vector<Posted> out;
    MSG m;
    while (PeekMessageA(&m, w, 0, 0, PM_REMOVE)) {
        if (m.message == WM_PAINT) {
            ValidateRect(w, nullptr);
            continue;
        }
        out.push_back({m.message, m.wParam, m.lParam});
    }
    return out;
}

// A turn of the programs' message loops: the page loads of the action before
// share no file handle with what follows.
inline void pump()
{
    MSG m;
    for (;;) {
        pgdEndReads();
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

inline bool hasCommand(const std::vector<Posted>& log, WPARAM id)
{
    for (const Posted& p : log)
        if (p.msg == WM_COMMAND && LOWORD(p.wp) == id) return true;
    return false;
}

inline bool hasMessage(const std::vector<Posted>& log, UINT msg)
{
    for (const Posted& p : log)
        if (p.msg == msg) return true;
    return false;
}

// A form of n pages titled "Page <i>", page i holding a rectangle "R<i>".
inline GmHandle formWith(int n)
{
    GmHandle form = frmNew();
    for (int i = 0; i < n; ++i) {
        std::string name = "R" + std::to_string(i);
        GmHandle page = pageWith({newRect(name.c_str(), 1000 + i)});
        page = pgSetTitle(page, ("Page " + std::to_string(i)).c_str());
        frmAddPage(form, page);
    }
    return form;
}

// A rectangle drawn filled in one colour over the page rectangle given
// (its box data holds the whole width and height, as the shape's own
// drawing reads them).
inline GmHandle newFilledBox(const char* name, const PageRect& at, COLORREF fill)
{
    GmHandle h = newRect(name, 0, static_cast<int32_t>(fill));
    obSetRect(h, &at);
    {
        GmLock<ObjRec> r(h);
        obDataSetI32(r.get(), 0, at.right - at.left);
        obDataSetI32(r.get(), 4, at.bottom - at.top);
        r->backColor = static_cast<int32_t>(fill);
    }
    return h;
}

inline std::string windowText(HWND w)
{
    char buf[512] = {};
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

// A shown host frame with an MDI client of 620 x 440 for document windows,
// and the temporary folder for the forms a test saves.
struct MdiHostTest : testing::Test {
    HWND frame = nullptr;
    HWND client = nullptr;
    std::string dir;
    void SetUp() override
    {
        appSetRuntime(0);
        frame = newHost();
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 frame, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        ShowWindow(frame, SW_SHOW);
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        dir = temp;
    }
    void TearDown() override { DestroyWindow(frame); }
};
