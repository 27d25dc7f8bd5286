// The runtime's start through the shared frame, until the runtime has its
// own start: its classes, the frame at its kept place, the command-line form.
// Also the page views' shared start-up pieces of both programs.
#include "designer/mwstart.h"
#include <cstdio>
#include <cstring>
#include "designer/app.h"
#include "designer/appenv.h"
#include "designer/docframe.h"
#include "designer/envsetup.h"
#include "designer/mwframe.h"
#include "designer/mwhand.h"
#include "designer/mwrec.h"
#include "foundation/dt.h"
#include "foundation/dw.h"
#include "foundation/flfile.h"
#include "foundation/fnt.h"
#include "foundation/ftw.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "foundation/stx.h"
#include "graphics/grarrow.h"
#include "model/frmpath.h"
#include "model/pgwin.h"
#include "runtime/rtdev.h"
#include "runtime/rws.h"
#include "workspace/bl.h"
#include "workspace/btnctl.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wsfind.h"
#include "workspace/wsview.h"

namespace {
// The first-document word of the frame.
int g_firstDoc = kDocFirstNone;

// Returns the place just after the first argument, past its closing quote if it has one; an
// unclosed quote runs to the end of the text. From "C:\a b\x.exe" in quotes followed by a name,
// the blank and the name remain, and mwFirstArg skips the blank.
const char* skipArg(const char* p)
{
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        return *p ? p + 1 : p;
    }
    while (*p && *p != ' ' && *p != '\t') ++p;
    return p;
}
}  // namespace

const char* mwViewClass() { return appIsRuntime() ? "vxkz_ws" : "vxqz_ws"; }

// Copies the first argument without its quotes. An argument that does not fit with its terminator
// is refused, not cut, since a shortened path could name another file; out is then an empty
// string.
bool mwFirstArg(const char* commandLine, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!commandLine) return false;
    const char* p = commandLine;
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    const char* end;
    if (*p == '"') {
        start = ++p;
        while (*p && *p != '"') ++p;
        end = p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
        end = p;
    }
    size_t n = static_cast<size_t>(end - start);
    if (n == 0 || n >= size) return false;
    memcpy(out, start, n);
    out[n] = 0;
    return true;
}

// False means that a window class could not be registered; the result of docOpen is not looked at.
// Both classes must exist before a document is opened with them.
bool mwOpenStartDocs(HINSTANCE inst, HWND frame, const char* commandLine)
{
    if (!docRegisterClass(inst)) return false;
    // The runtime's page windows take data entry through their own procedure.
    if (!wsRegisterClass(inst, mwViewClass(), appIsRuntime() ? rwsWndProc : wsWndProc)) return false;
    char path[kFlPathMax];
    // The command line begins with the program's own name, which is skipped to reach the document.
    const char* args = commandLine ? skipArg(commandLine) : "";
    bool named = mwFirstArg(args, path, sizeof path);
    // Without a named file the design program opens a document with an empty path, while the
    // runtime opens none.
    if (named) docOpen(frame, mwViewClass(), path, nullptr, 0, &g_firstDoc, false, 0);
    else if (!appIsRuntime()) docOpen(frame, mwViewClass(), "", nullptr, 0, &g_firstDoc, false, 0);
    return true;
}

namespace {
// A page view's form, or the active view's when none is named.
GmHandle mwFormOfView(HWND view)
{
    if (!view) view = mwGetActiveWs();
    return view ? wsGetForm(view) : nullptr;
}
}  // namespace

bool mwStartPageServices(HINSTANCE inst)
{
    frmSetFormOfView(mwFormOfView);
    return pgwRegisterClass(inst) != 0;
}

ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className)
{
    // With no menu name given, the menu is looked up under the class name.
    return mwRegisterFrameClass(inst, className, nullptr, mwWndProc);
}

HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* title, int show)
{
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = 800, height = 600;
    if (envGetEnvRec()) {
        envGetFramePlacement(&x, &y, &width, &height);
        // Without a usable size the kept position is dropped too, so the frame gets the system's
        // position and 800 by 600.
        if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
            x = y = CW_USEDEFAULT;
            width = 800;
            height = 600;
        }
    }
    return mwCreateFrame(inst, className, title, 0, x, y, width, height, show);
}

HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* caption, int maximized, int x, int y,
                   int width, int height, int show)
{
    // Maximised overrides both the position and the caller's show value.
    if (maximized) {
        x = y = 0;
        show = SW_SHOWMAXIMIZED;
    }
    HWND hwnd = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES, className, caption,
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (maximized ? WS_MAXIMIZE : 0), x, y, width,
                                height, nullptr, nullptr, inst, nullptr);
    // Also null when onCreate answered WM_CREATE with -1.
    if (!hwnd) return nullptr;
    // onCreate normally has set the frame already, during CreateWindowEx; a frame already known is
    // not replaced.
    if (!mwGetFrame()) mwSetFrame(hwnd);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    return hwnd;
}

int mwMessageLoop() { return mwRunLoop(mwGetFrame(), mwGetMDIClient(), nullptr); }

// Returns 1 when the frame's class or window cannot be made, otherwise the result of the message
// loop. Paths and setup come before the frame, because mwCreateFrame reads the kept placement from
// the environment record; the message, font and recent-file services come after it, because they
// are given its handle.
int mwStartApp(HINSTANCE inst, const char* title, const char* className, int show)
{
    if (!mwRegisterFrameClass(inst, className)) return 1;
    {
        char exeDir[MAX_PATH] = "";
        DWORD n = GetModuleFileNameA(nullptr, exeDir, MAX_PATH);
        // A length of MAX_PATH means the name was cut, so its last backslash is not relied on.
        char* slash = n > 0 && n < MAX_PATH ? strrchr(exeDir, '\\') : nullptr;
        if (slash) *slash = 0;
        char label[32], settingsTitle[96];
        appGetVersionLabel(label);
        snprintf(settingsTitle, sizeof settingsTitle, "%s %s", title, label);
        appInitPaths("Quillvane Pro", settingsTitle, exeDir, "522");
        mwSetAppTitle(title);
        char setup[MAX_PATH];
        if (appHomePath(setup, envSetupName())) envLoadSetup(setup);
    }
    if (appIsRuntime()) rtDevModeCheck();
    ftwRegister(inst);
    stxRegister(inst);
    blRegisterClass(inst);
    rulRegisterClasses(inst);
    btnRegisterClasses(inst);
    mwStartPageServices(inst);
    HWND frame = mwCreateFrame(inst, className, title, show);
    if (!frame) return 1;
    msgInit(frame, title);
    fntInit(frame);
    fntSetDefault("Arial", 12);
    dtInitNames(frame);
    {
        char listFile[MAX_PATH];
        if (appHomePath(listFile, appIsRuntime() ? "~kzflist2.ini" : "~qzflist2.ini"))
            mruInit(frame, listFile, kMruFirstId, kMruCount, true);
    }
    fntInitDlgFont(nullptr, 0);
    findResetState();
    arwSetDefaults();
    hlpUseHtmlHelp();
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        char* slash = strrchr(path, '\\');
        const char* helpName = appIsRuntime() ? "zolt.chm" : "qzedit.chm";
        // Counts the folder with its backslash plus the help name and leaves room for the
        // terminator: a folder part of 5 characters and "qzedit.chm" make 15, well below MAX_PATH.
        // If it does not fit, no help file is set.
        if (slash && static_cast<size_t>(slash + 1 - path) + strlen(helpName) < MAX_PATH) {
            strcpy(slash + 1, helpName);
            hlpSetFile(path);
        }
    }
    // The result is not checked: the loop runs even when no document was opened.
    mwOpenStartDocs(inst, frame, GetCommandLineA());
    int rc = mwMessageLoop();
    fntFreeSizes();
    return rc;
}
