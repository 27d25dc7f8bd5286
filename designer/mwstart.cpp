// The design program's start-up: the hand-over to a running frame, the
// settings and set-up of the user, the window classes, the frame, and the
// first document.
#include "shell/mwshared.h"
#include "designer/wsproc.h"
#include <cstdio>
#include <cstring>
#include "designer/app.h"
#include "foundation/appenv.h"
#include "designer/autosave.h"
#include "foundation/cfg.h"
#include "workspace/docframe.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "designer/mwframe.h"
#include "shell/mwhand.h"
#include "shell/mwproc.h"
#include "foundation/mwrec.h"
#include "designer/mwsteps.h"
#include "designer/mwtoolpop.h"
#include "designer/sbar.h"
#include "shell/olbprog.h"
#include "designer/welcome.h"
#include "shell/tipshow.h"
#include "foundation/dw.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/fnt.h"
#include "foundation/ftw.h"
#include "foundation/msg.h"
#include "foundation/stx.h"
#include "graphics/imgviewer.h"
#include "model/pgs.h"
#include "model/pgwin.h"
#include "workspace/bl.h"
#include "workspace/btnctl.h"
#include "workspace/clr.h"
#include "foundation/prnfiles.h"
#include "workspace/doc.h"
#include "workspace/palfile.h"
#include "workspace/rulpair.h"
#include "workspace/pcal.h"
#include "workspace/wsutilwnd.h"
#include "workspace/wsview.h"

namespace {
// Brings the design program up, or passes its command line to a frame that already runs and
// answers null. mwStartApp opens the settings before anything that reads them, loads the set-up
// before the frame's placement is worked out, and registers the classes before the frame is
// created. A restored document or the file on the command line then decides whether the welcome
// window or a new form is needed. Tool windows and custom colours come back last, and mwRunLoop
// then serves messages until the program quits.
const UINT kAutoSaveTimer = 816;

void openSettings(const char* title)
{
    char exeDir[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, exeDir, MAX_PATH);
    // GetModuleFileNameA answers 0 on failure and the buffer size when the path was cut, so only a
    // complete path is trimmed: C:\App\x.exe becomes C:\App.
    char* slash = n > 0 && n < MAX_PATH ? strrchr(exeDir, '\\') : nullptr;
    if (slash) *slash = 0;
    char label[32], settingsTitle[96];
    appGetVersionLabel(label);
    snprintf(settingsTitle, sizeof settingsTitle, "%s %s", title, label);
    appInitPaths("Quillvane Pro", settingsTitle, exeDir, "522");
}

void loadSetup()
{
    char dir[MAX_PATH], path[MAX_PATH];
    if (appGetExeDir(dir) && flJoinPath(path, dir, "quvane.pal")) palSetPath(path);
    if (appHomePath(path, envSetupName())) envLoadSetup(path);
}

void restoreToolWindows(HWND frame)
{
    char text[kCfgMaxText];
    RECT r;
    // A rectangle without area is ignored: "100 100 100 300" has right equal to left, so the grid
    // stays closed.
    if (cfgGetStr("motool_Win", text) > 0 && cfgParseRect(text, &r) && r.right > r.left && r.bottom > r.top)
        mwShowMoreObjects(frame, &r);
    // The text goes on unparsed because it may be kMwTextToolAttached instead of four numbers.
    if (cfgGetStr("txtool_Win", text) > 0) mwRestoreTextTool(frame, text);
    olbOpenManager(frame);
}

void loadCustomColours()
{
    int32_t kept[16];
    COLORREF custom[16];
    const bool have = envGetPalState(kept);
    if (have)
        for (int i = 0; i < 16; ++i) custom[i] = static_cast<COLORREF>(kept[i]);
    // Null tells the colour module that the set-up held no colours; the array is uninitialised
    // then and must not be passed.
    clrSetCustomColors(have ? custom : nullptr);
}

// The command line's file, when it names one that exists.
bool startFile(const char* line, char* out, size_t size)
{
    if (!line || !line[0] || strlen(line) >= size) return false;
    strcpy(out, line);
    return flExists(out);
}
}  // namespace

// Choice 0 gives 100, the command mwStartApp posts when no welcome is shown; 2 and 5 both give
// 101. A choice outside 0 to 5 gives 0, and mwShowWelcome then posts nothing.
int mwWelcomeCommand(int choice)
{
    static const int commands[] = {100, 96, 101, 170, 121, 101};
    return choice >= 0 && choice < 6 ? commands[choice] : 0;
}

void mwShowWelcome(HWND frame, const char* title)
{
    int showAgain = 1;
    int command = mwWelcomeCommand(welcomeShow(frame, title, &showAgain));
    // Posted, not sent, so the command waits for the message loop and runs after the start-up has
    // finished.
    if (command) PostMessageA(frame, WM_COMMAND, command, 0);
    if (!showAgain) envSetWelcomeOn(0);
}

int mwRegisterClasses(HINSTANCE inst, const char* className)
{
    mwInstallDesignHooks();
    char menu[kCfgMaxText] = "";
    cfgGetStr("MenuLanguage", menu);
    // From here the first class that fails ends the call with 0, and mwStartApp then creates no
    // frame. The last two registrations are not checked.
    if (!mwRegisterFrameClass(inst, className, menu[0] ? menu : nullptr, mwWndProc)) return 0;
    if (!docRegisterClass(inst)) return 0;
    if (!wsRegisterClass(inst, mwViewClass(), wsWndProc)) return 0;
    if (!wsRegisterUtilClass(inst, sbarWndProc)) return 0;
    if (!sbarRegisterClass(inst)) return 0;
    if (!clrRegisterClasses(inst)) return 0;
    if (!rulRegisterClasses(inst)) return 0;
    if (!dwRegister(inst)) return 0;
    if (!btnRegisterClasses(inst)) return 0;
    if (!ftwRegister(inst)) return 0;
    if (!blRegisterClass(inst)) return 0;
    if (!pcalRegister(inst)) return 0;
    stxRegister(inst);
    ivwRegisterClass(inst);
    return 1;
}

// Null means that another frame took the command line, or that the classes or the frame failed. A
// frame without an MDI client is still returned, but with *client null and none of the later steps
// done.
HWND mwStartApp(HINSTANCE inst, HINSTANCE prev, const char* title, const char* title2, const char* className,
                HWND* client, const char* commandLine, int show)
{
    if (client) *client = nullptr;
    // mwRegisterClasses installs them too, but it is skipped when prev is set.
    mwInstallDesignHooks();
    char line[kFlPathMax + 2] = "";
    if (commandLine) snprintf(line, sizeof line, "%s", commandLine);
    // A path longer than the buffer is handed over whole below.
    const bool longLine = commandLine && strlen(commandLine) >= sizeof line;
    if (line[0]) appStripQuotes(line);
    // This comes before openSettings, so a second start leaves without opening the settings.
    if (HWND running = mwFindRunning(className)) {
        if (longLine) mwHandOver(running, commandLine);
        else if (line[0]) mwHandOver(running, line);
        return nullptr;
    }
    openSettings(title2 ? title2 : title);
    // With a print folder set, pages print to files. (Without a printer the
    // design program keeps the screen as its reference device: the files'
    // device answers 96 dpi, and pictures are sized against the printer's.)
    {
        char folder[kCfgMaxText] = "";
        if (cfgGetStr("PrintFolder", folder) && folder[0]) prnFilesInstall();
    }
    if (!prev) asSetEnabled(1);
    mwNamePatternLib();
    fntSetDefault("Arial", 12);
    mwRegisterClipFormats();
    mwLoadTransferDirs();
    loadSetup();
    mwStartPageServices(inst);
    if (!prev && !mwRegisterClasses(inst, className)) return nullptr;
    int x, y, width, height;
    // The maximized state counts only when a set-up record exists, which is why loadSetup has to
    // come earlier.
    const int maximized = envGetEnvRec() ? envGetMaximized() : 0;
    mwStartPlacement(&x, &y, &width, &height);
    mwSetAppTitle(title);
    HWND frame = mwCreateFrame(inst, className, title, maximized, x, y, width, height, show);
    if (!frame) return nullptr;
    HWND mdi = mwGetMDIClient(frame);
    if (client) *client = mdi;
    if (!mdi) return frame;
    msgInit(frame, title);
    tipShowAtStart(frame);
    int restored = 0;
    asInit(frame, kAutoSaveTimer, &restored);
    char path[kFlPathMax + 2];
    // The file is tried even when autosave restored something, so both can be open. A missing file
    // or a failed open leaves opened false and leads to the welcome or a new form.
    const bool opened = startFile(line, path, sizeof path) && mwSendOpenFile(frame, path);
    if (!restored && !opened) {
        if (envGetEnvRec() && envGetWelcomeOn())
            mwShowWelcome(frame, title);
        else
            PostMessageA(frame, WM_COMMAND, 100, 0);
    }
    restoreToolWindows(frame);
    loadCustomColours();
    return frame;
}

int mwRunLoop(HWND frame, HWND client, HACCEL keys)
{
    MSG m = {};
    for (;;) {
        // The page loads of the action before share no file handle with
        // the next one.
        pgdEndReads();
        // GetMessageA answers 0 for WM_QUIT and -1 for an error; testing for 0 alone would keep
        // looping on the error.
        if (GetMessageA(&m, nullptr, 0, 0) <= 0) break;
        // A message taken here must not be dispatched as well, or one key press would act twice.
        if (mwTranslateLoopMessage(frame, client, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // For WM_QUIT, wParam is the exit code given to PostQuitMessage.
    return static_cast<int>(m.wParam);
}
