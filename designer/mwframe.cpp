// The frame window shared by both programs: one MDI client, and an exit
// code of 0 when the user closes it.
#include "designer/app.h"
#include "foundation/fnt.h"
#include "designer/mwstart.h"
#include "foundation/msg.h"
#include "graphics/grarrow.h"
#include "foundation/ftw.h"
#include "foundation/dt.h"
#include "foundation/stx.h"
#include <cstring>
#include <cstdio>
#include "designer/appenv.h"
#include "designer/envsetup.h"
#include "designer/mwtoolflags.h"
#include "designer/mwtools.h"
#include "workspace/bl.h"
#include "runtime/rmwframe.h"
#include "runtime/rtdev.h"
#include "foundation/dw.h"
#include "foundation/mru.h"
#include "workspace/wsfind.h"
#include "foundation/fax.h"
#include "designer/mwcolor.h"
#include "designer/wspagecmd.h"
#include "designer/docfilecmd.h"
#include "designer/fav.h"

namespace {
HWND g_frame = nullptr;
HWND g_client = nullptr;
// The set-up file of the run; empty until the start has loaded it.
char g_setupPath[MAX_PATH] = "";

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
    if (!g_client) return FALSE;
    // The tool-window flags of the set-up, with the top and left strips on.
    if (appIsRuntime())
        rmwOnCreate(hwnd);
    else
        mwSetToolFlags(hwnd, envGetEnvRec() ? static_cast<uint16_t>(envGetToolFlags() | 0x2 | 0x8) : 0xFFFF);
    // Print and fax: whether a fax port was set up.
    faxInit(hwnd);
    return TRUE;
}

void mwOnDestroy(HWND hwnd)
{
    // The colour window still exists here: its palette is kept for the next run.
    mwColorShutdown();
    // The window still exists here: its placement goes into the set-up file.
    if (g_setupPath[0]) {
        envSaveSetup(hwnd, g_setupPath);
        g_setupPath[0] = 0;
    }
    mwFreeToolFlags(hwnd);
    mwPageFrameDestroyed(hwnd);
    favClose();
    rmwFreeRecord(hwnd);
    hlpFreeFile();
    dtFreeNames();
    mruTerm();
    fntFreeDlgFont();
    findFreeState();
    g_frame = nullptr;
    g_client = nullptr;
    PostQuitMessage(0);
}
}  // namespace

LRESULT CALLBACK mwWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: return mwOnCreate(hwnd) ? 0 : -1;
    case WM_DESTROY: mwOnDestroy(hwnd); return 0;
    case WM_SIZE:
        if (mwToolsLayout(hwnd, g_client)) return 0;
        break;
    case WM_COMMAND:
        if (mwColorCommand(hwnd, wp, lp)) return 0;
        if (mwPageCommand(hwnd, LOWORD(wp))) return 0;
        if (!appIsRuntime() && docFileCommand(hwnd, LOWORD(wp), lp)) return 0;
        if (mwToolsCommand(hwnd, wp, lp)) return 0;
        break;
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
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = 800, height = 600;
    if (envGetEnvRec()) {
        envGetFramePlacement(&x, &y, &width, &height);
        if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
            x = y = CW_USEDEFAULT;
            width = 800;
            height = 600;
        }
    }
    HWND hwnd = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width,
                                height, nullptr, nullptr, inst, nullptr);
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
    // Folders, settings key and the set-up file of the user, before the
    // frame exists: the frame takes its place from them.
    {
        char exeDir[MAX_PATH] = "";
        DWORD n = GetModuleFileNameA(nullptr, exeDir, MAX_PATH);
        char* slash = n > 0 && n < MAX_PATH ? strrchr(exeDir, '\\') : nullptr;
        if (slash) *slash = 0;
        char label[32], settingsTitle[96];
        appGetVersionLabel(label);
        snprintf(settingsTitle, sizeof settingsTitle, "%s %s", title, label);
        appInitPaths("Quillvane Pro", settingsTitle, exeDir, "522");
        mwSetAppTitle(title);
        if (appHomePath(g_setupPath, envSetupName())) envLoadSetup(g_setupPath);
    }
    if (appIsRuntime()) rtDevModeCheck();
    ftwRegister(inst);
    stxRegister(inst);
    blRegisterClass(inst);
    mwColorStart(inst);
    mwPageStartup(inst);
    mwStartPageServices(inst);
    HWND frame = mwCreateFrame(inst, className, title, show);
    if (!frame) return 1;
    mwPageFrameCreated(frame);
    favOpen(frame, appIsRuntime() ? "~kzfavo.fav" : "~qzfavo.fav", 111,
            appIsRuntime() ? "~kzfavo.dat" : "~qzfavo.dat", "defaultfavo");
    mwToolsCreate(frame);
    mwColorCreate(frame);
    mwToolsLayout(frame, g_client);
    msgInit(frame, title);
    fntInit(frame);
    fntSetDefault("Arial", 12);
    dtInitNames(frame);
    {
        // Recent files and the history log of opened files.
        char listFile[MAX_PATH];
        if (appHomePath(listFile, appIsRuntime() ? "~kzflist2.ini" : "~qzflist2.ini"))
            mruInit(frame, listFile, kMruFirstId, kMruCount, true);
    }
    fntInitDlgFont(nullptr, 0);
    findResetState();
    // Until the design shell owns the arrow tool, its defaults are set here.
    arwSetDefaults();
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
    mwOpenStartDocs(inst, frame, GetCommandLineA());
    int rc = mwMessageLoop();
    fntFreeSizes();
    return rc;
}
