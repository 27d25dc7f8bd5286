// The runtime's start: options of the command line, the single instance,
// the set-up, the frame, and the start project and file.
#include "runtime/lppreview.h"
#include "runtime/rtstart.h"
#include "foundation/prnfiles.h"
#include <cstdio>
#include <cstring>
#include <commctrl.h>
#include "foundation/app.h"
#include "shell/olbprog.h"
#include "shell/mwproc.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "shell/mwhand.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/fnt.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "runtime/rmwframe.h"
#include "runtime/rtdev.h"
#include "runtime/rtfillhooks.h"
#include "runtime/rwsclip.h"
#include "shell/tipshow.h"

namespace {
// Takes the runtime from its command line to a visible frame with its start documents requested.
// rtStartApp first tidies and parses the line; if a frame of the class already runs, the line goes
// to it and nothing else is set up. Otherwise paths and settings are loaded, classes and hooks are
// installed, and the frame is created. Then come the start project, the start file and last the
// line's own file.
const CmdLineOpt kOptions[] = {
    {"-rb", 1, 0}, {"-rbm", 1, 1}, {"-rbh", 1, 2}, {"-rc", 2, 0}, {"-rcm", 2, 1}, {"-rch", 2, 2},
};
const int kStartLineMax = 259;
// The longest text a global atom holds.
const size_t kAtomMax = 255;

void postBlock(HWND frame, int command, const char* text)
{
    if (!text || !text[0]) return;
    GmHandle h = gmFromStr(text);
    // The memory block goes to the frame with the message; it is freed here only when posting
    // fails, as nobody else would then receive it.
    if (h && !PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(h))) gmFree(h);
}

// The named setting resolved against the home folder; false when empty.
bool startSetting(const char* name, char* out)
{
    char value[kCfgMaxText] = "";
    out[0] = 0;
    if (cfgGetStr(name, value) <= 0 || !value[0]) return false;
    char home[MAX_PATH] = "";
    appGetHomeDir(home);
    // A value that cannot be resolved is used as it stands, cut to MAX_PATH - 1 characters.
    if (!flResolvePathBuf(out, value, home)) {
        strncpy(out, value, MAX_PATH - 1);
        out[MAX_PATH - 1] = 0;
    }
    return true;
}

// Hands the line to the frame that already runs: an atom when it fits,
// else a copy of the line (WM_COPYDATA, taken like the atom).
void handOver(HWND running, const char* line)
{
    if (strlen(line) > kAtomMax) {
        COPYDATASTRUCT cds = {};
        cds.dwData = 790;
        // The terminating zero is counted, so the receiver gets a complete string.
        cds.cbData = static_cast<DWORD>(strlen(line) + 1);
        cds.lpData = const_cast<char*>(line);
        // WM_COPYDATA must be sent, not posted, because the data is valid only during the call.
        SendMessageA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        return;
    }
    ATOM atom = GlobalAddAtomA(line);
    if (atom) mwSendOpenAtom(running, atom);
}
}  // namespace

void rtInitSwitches()
{
    appSetLevel(1);
    appSetRuntime(1);
    appSetVersion("522", "Build 014", "3.0");
    tipSetFile("zolttips.txt");
}

const CmdLineOpt* rtOptionTable(int* rows)
{
    if (rows) *rows = static_cast<int>(sizeof kOptions / sizeof kOptions[0]);
    return kOptions;
}

int rtFindOption(const CmdLineOpt* table, int rows, const char* word, int* variant)
{
    if (variant) *variant = 0;
    if (!table || !word) return 0;
    for (int i = 0; i < rows; ++i)
        if (_stricmp(table[i].name, word) == 0) {
            if (variant) *variant = table[i].variant;
            return table[i].kind;
        }
    return 0;
}

bool rtParseCmdLine(const char* cmdLine, bool* minimized)
{
    if (minimized) *minimized = false;
    if (!cmdLine) return false;
    char line[kStartLineMax + 1];
    strncpy(line, cmdLine, kStartLineMax);
    line[kStartLineMax] = 0;
    char* blank = strchr(line, ' ');
    const char* rest = nullptr;
    if (blank) {
        *blank = 0;
        rest = blank + 1;
    }
    int rows = 0, variant = 0;
    const CmdLineOpt* table = rtOptionTable(&rows);
    int kind = rtFindOption(table, rows, line, &variant);
    if (!kind) return false;
    if (minimized) *minimized = variant == 1;
    // Tells whether text follows the option. "-rbm a.qz" sets minimized and answers true; "-rbm"
    // alone sets minimized but answers false.
    return rest && rest[0];
}

void rtStripQuotes(char* line)
{
    size_t n = line ? strlen(line) : 0;
    // Quotes go only when both ends have one, so a line with just an opening quote is left alone.
    // The two loops then remove repeated quotes, and a line of nothing but quotes becomes empty.
    if (n < 2 || line[0] != '"' || line[n - 1] != '"') return;
    size_t start = 0, end = n;
    while (start < end && line[start] == '"') ++start;
    while (end > start && line[end - 1] == '"') --end;
    // Source and target overlap, which memmove allows; the end is written afterwards because the
    // text has moved to the front.
    memmove(line, line + start, end - start);
    line[end - start] = 0;
}

void rtOpenStartFile(HWND frame, int complain)
{
    char path[MAX_PATH];
    if (!startSetting("StartFile", path)) {
        // complain only governs the missing setting. A file that is named but not found is
        // reported either way.
        if (complain)
            msgMessage(frame, "You have not defined a start page.  Please refer to the Start Page command in the "
                              "Preference menu", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (flExists(path)) {
        // Set before the open command is posted, so these zoom values are in place when the frame
        // handles it.
        envSetZoomCode(-1);
        envSetZoom(100);
        postBlock(frame, 111, path);
    } else {
        char text[MAX_PATH + 64];
        snprintf(text, sizeof text, "Could not find the startup file: \r\n%s", path);
        msgWarning(frame, text);
    }
}

void rtOpenStartProject(HWND frame, int complain)
{
    char path[MAX_PATH];
    if (!startSetting("StartPrj", path)) {
        if (complain) msgMessage(frame, "You have not defined a start project.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (flExists(path)) {
        // The path is a local buffer, so the command is sent and handled before this function
        // returns; postBlock, in contrast, hands over a copy.
        SendMessageA(frame, WM_COMMAND, 9097, reinterpret_cast<LPARAM>(path));
    } else {
        char text[MAX_PATH + 64];
        snprintf(text, sizeof text, "Could not find the startup project file: \r\n%s", path);
        msgWarning(frame, text);
    }
}

HWND rtStartApp(HINSTANCE inst, HINSTANCE, const char* product, const char* title, const char* className,
                const RECT* rect, HWND* client, const char* cmdLine, int show)
{
    if (client) *client = nullptr;
    char line[MAX_PATH * 4] = "";
    bool hasLine = false, optionWithText = false, minimized = false;
    if (cmdLine && cmdLine[0]) {
        strncpy(line, cmdLine, sizeof line - 1);
        line[sizeof line - 1] = 0;
        // Trailing blanks must go first, since rtStripQuotes looks for a quote as the very last
        // character.
        strTrimRightChar(line, ' ');
        rtStripQuotes(line);
        hasLine = line[0] != 0;
        if (hasLine) optionWithText = rtParseCmdLine(line, &minimized);
    }

    // Checked before any set-up, so a second start changes no settings. The null returned here
    // does not mean an error.
    if (HWND running = mwFindRunning(className)) {
        if (hasLine) handOver(running, line);
        return nullptr;
    }

    char exeDir[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, exeDir, MAX_PATH);
    // A length of MAX_PATH means the name was cut off, so it is not split into a folder.
    char* slash = n > 0 && n < MAX_PATH ? strrchr(exeDir, '\\') : nullptr;
    if (slash) *slash = 0;
    char label[32], settingsTitle[96];
    appGetVersionLabel(label);
    snprintf(settingsTitle, sizeof settingsTitle, "%s %s", title, label);
    appInitPaths(product, settingsTitle, exeDir, "522");
    prnFilesInstall();

    char setup[MAX_PATH] = "";
    bool setupExisted = false;
    if (appHomePath(setup, envSetupName())) {
        // Noted before loading, because the welcome page below depends on whether a set-up file
        // was there at the start.
        setupExisted = flExists(setup);
        envLoadSetup(setup);
    }
    if (!rmwRegisterClasses(inst, className)) return nullptr;
    rtInstallFillInHooks();
    lpInstall();
    if (!setupExisted) {
        char welcome[MAX_PATH];
        // Without an earlier set-up file the welcome page becomes the start file, which
        // rtOpenStartFile reads further down.
        if (appHomePath(welcome, "welcome.qz") && flExists(welcome)) cfgSetStr("StartFile", welcome);
    }
    rwsRegClipFormats("QZ32OBJFormat");

    bool maximized = false;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    // A rectangle from the caller takes the place of both the saved placement and the saved
    // maximized state.
    if (rect) {
        x = rect->left;
        y = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    } else {
        maximized = envGetMaximized() != 0;
        mwStartPlacement(&x, &y, &width, &height);
    }
    fntSetDefault("Arial", 12);
    mwSetAppTitle(title);
    rtDevModeCheck();
    // A minimizing option overrides the saved maximized state and the caller's show value.
    if (minimized) {
        maximized = false;
        show = SW_MINIMIZE;
    }
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (maximized) {
        style |= WS_MAXIMIZE;
        x = y = 0;
    }
    HWND frame = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES, className, title, style, x, y, width,
                                 height, nullptr, nullptr, inst, nullptr);
    if (!frame) return nullptr;
    ShowWindow(frame, maximized ? SW_SHOWMAXIMIZED : show);
    UpdateWindow(frame);
    if (maximized && rmwGetToolBar(frame)) SendMessageA(rmwGetToolBar(frame), TB_AUTOSIZE, 0, 0);
    rmwLayout(frame);

    // Without an MDI client there is nowhere to open documents, so the start steps are skipped,
    // yet the frame is still returned.
    HWND mdi = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    if (client) *client = mdi;
    if (mdi) {
        msgInit(frame, title);
        olbOpenRuntimeManager(frame);
        tipShowAtStart(frame);
        // Both calls pass 0, so a start without these settings stays silent.
        rtOpenStartProject(frame, 0);
        rtOpenStartFile(frame, 0);
        // Posted after the start file's command, so the frame handles it later. With command 98
        // the whole line is passed, option word included.
        if (hasLine) postBlock(frame, optionWithText ? 98 : 111, line);
    }
    return frame;
}
