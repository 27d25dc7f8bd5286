// The frame window shared by both programs: one MDI client, and an exit
// code of 0 when the user closes it.
#include "designer/app.h"
#include "foundation/msg.h"
#include "foundation/ftw.h"
#include "foundation/dt.h"
#include "foundation/stx.h"
#include <cstring>

namespace {
HWND g_frame = nullptr;
HWND g_client = nullptr;

const int kFirstChildId = 0x7F00;

BOOL mwOnCreate(HWND hwnd)
{
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = nullptr;
    ccs.idFirstChild = kFirstChildId;
    g_client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                               WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                               0, 0, 0, 0, hwnd, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)),
                               &ccs);
    return g_client != nullptr;
}

void mwOnDestroy()
{
    hlpFreeFile();
    dtFreeNames();
    g_frame = nullptr;
    g_client = nullptr;
    PostQuitMessage(0);
}
}  // namespace

LRESULT CALLBACK mwWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: return mwOnCreate(hwnd) ? 0 : -1;
    case WM_DESTROY: mwOnDestroy(); return 0;
    default: break;
    }
    return DefFrameProcA(hwnd, g_client, msg, wp, lp);
}

ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = mwWndProc;
    wc.cbWndExtra = 20;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>((appIsRuntime() ? COLOR_BTNFACE : COLOR_WINDOW) + 1);
    wc.lpszClassName = className;
    return RegisterClassExA(&wc);
}

HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* title, int show)
{
    HWND hwnd = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, nullptr, nullptr, inst,
                                nullptr);
    if (!hwnd) return nullptr;
    g_frame = hwnd;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    return hwnd;
}

HWND mwGetFrame() { return g_frame; }
HWND mwGetMDIClient() { return g_client; }

int mwMessageLoop()
{
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (g_client && TranslateMDISysAccel(g_client, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
}

int mwStartApp(HINSTANCE inst, const char* title, const char* className, int show)
{
    if (!mwRegisterFrameClass(inst, className)) return 1;
    ftwRegister(inst);
    stxRegister(inst);
    HWND frame = mwCreateFrame(inst, className, title, show);
    if (!frame) return 1;
    msgInit(frame, title);
    dtInitNames(frame);
    hlpUseHtmlHelp();
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        char* slash = strrchr(path, '\\');
        const char* helpName = appIsRuntime() ? "zolt.chm" : "qzedit.chm";
        if (slash && static_cast<size_t>(slash + 1 - path) + strlen(helpName) < MAX_PATH) {
            strcpy(slash + 1, helpName);
            hlpSetFile(path);
        }
    }
    return mwMessageLoop();
}
