// The About box.
#include "shell/about.h"
#include <cstdio>
#include <initializer_list>
#include <cstring>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/wnd.h"

namespace {
// What one run of the box keeps: the title font and the timer.
struct AboutState {
    // Milliseconds; 0 or less keeps the box open until the user closes it.
    int autoCloseMs;
    // True only while a timer is really running, so closeBox knows whether there is one to kill.
    bool timerOn;
    // Made in WM_INITDIALOG and deleted by aboutShow after the dialog has ended, because a control
    // does not own the font that WM_SETFONT gives it.
    HFONT titleFont;
};

HFONT makeTitleFont()
{
    LOGFONTA lf = {};
    // A positive height asks for the cell height, which includes internal leading; a negative one
    // would mean the character height.
    lf.lfHeight = 24;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    strcpy(lf.lfFaceName, "Times New Roman");
    return CreateFontIndirectA(&lf);
}

void showProgramIcon(HWND box)
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), appIsRuntime() ? "ZOLT" : "QZEDIT");
    // LoadIconA returns a shared icon, so it is never destroyed here.
    if (icon) SendDlgItemMessageA(box, kAboutIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void showFolders(HWND box)
{
    char dir[MAX_PATH] = "";
    if (appGetExeDir(dir)) SetDlgItemTextA(box, kAboutExeDir, dir);
    if (appIsRuntime()) {
        char home[MAX_PATH] = "";
        if (appGetHomeDir(home) > 0) SetDlgItemTextA(box, kAboutHomeDir, home);
        return;
    }
    // Outside the runtime there is no home folder to show or change, so both its text and its
    // button are hidden.
    for (int id : {static_cast<int>(kAboutHomeDir), static_cast<int>(kAboutHomeBtn)})
        if (HWND c = GetDlgItem(box, id)) ShowWindow(c, SW_HIDE);
}

void startAutoClose(HWND box, AboutState& s)
{
    if (s.autoCloseMs <= 0) return;
    s.timerOn = SetTimer(box, kAboutTimer, static_cast<UINT>(s.autoCloseMs), nullptr) != 0;
    // The buttons are hidden only once the timer runs; otherwise a failed SetTimer would leave a
    // box with neither a button nor a timer to close it.
    if (!s.timerOn) return;
    for (int id : {static_cast<int>(kAboutWebBtn), IDOK})
        if (HWND c = GetDlgItem(box, id)) ShowWindow(c, SW_HIDE);
}

void closeBox(HWND box, AboutState* s)
{
    if (s && s->timerOn) {
        KillTimer(box, kAboutTimer);
        s->timerOn = false;
    }
    // OK, Cancel and the timer all end with IDOK, so aboutShow returns 1 for each of them and 0
    // only when the dialog could not be run.
    EndDialog(box, IDOK);
}

void openWebSite(HWND box)
{
    char address[kCfgMaxText] = "";
    if (aboutWebSite(address, sizeof address)) wndOpenUrl(box, address);
}

AboutState* stateOf(HWND box) { return reinterpret_cast<AboutState*>(GetWindowLongPtrA(box, DWLP_USER)); }

void onCommand(HWND box, int id)
{
    switch (id) {
    case IDOK:
    case IDCANCEL: closeBox(box, stateOf(box)); break;
    case kAboutWebBtn: openWebSite(box); break;
    case kAboutHomeBtn:
        if (appIsRuntime()) aboutChooseHome(box);
        break;
    default: break;
    }
}

INT_PTR CALLBACK aboutProc(HWND box, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        AboutState* s = reinterpret_cast<AboutState*>(lp);
        // Must come before aboutInit, which finds the state through this pointer; without it the
        // auto-close would not start.
        SetWindowLongPtrA(box, DWLP_USER, lp);
        s->titleFont = makeTitleFont();
        if (s->titleFont) SendDlgItemMessageA(box, kAboutTitle, WM_SETFONT, reinterpret_cast<WPARAM>(s->titleFont), FALSE);
        aboutInit(box, s->autoCloseMs);
        return TRUE;
    }
    case WM_TIMER:
        if (wp != kAboutTimer) return FALSE;
        closeBox(box, stateOf(box));
        return TRUE;
    case WM_COMMAND: onCommand(box, LOWORD(wp)); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

void aboutVersionLine(char* out, size_t size)
{
    char label[64] = "", build[64] = "";
    appGetVersionLabel(label);
    appGetBuildText(build);
    snprintf(out, size, "%s  %s", label, build);
}

bool aboutWebSite(char* out, size_t size)
{
    char text[kCfgMaxText] = "";
    // The length must stay below size to leave room for the NUL: a size of 10 takes up to 9
    // characters. When refused, out is not written.
    if (cfgGetStr("WebSite", text) <= 0 || !text[0] || strlen(text) >= size) return false;
    strcpy(out, text);
    return true;
}

void aboutInit(HWND box, int autoCloseMs)
{
    char title[128] = "";
    if (mwGetAppTitle(title, sizeof title)) SetDlgItemTextA(box, kAboutTitle, title);
    char version[160];
    aboutVersionLine(version, sizeof version);
    SetDlgItemTextA(box, kAboutVersion, version);
    showProgramIcon(box);
    showFolders(box);
    // A box without a state pointer still gets its texts and icon, but no timer.
    if (AboutState* s = stateOf(box)) {
        s->autoCloseMs = autoCloseMs;
        startAutoClose(box, *s);
    }
}

bool aboutChooseHome(HWND box)
{
    char current[MAX_PATH] = "", chosen[MAX_PATH] = "";
    appGetHomeDir(current);
    if (!fdlgChooseFolder(box, nullptr, current, chosen) || !chosen[0]) return false;
    SetDlgItemTextA(box, kAboutHomeDir, chosen);
    appSetHomeDir(chosen);
    return true;
}

int aboutShow(HWND owner, int autoCloseMs)
{
    AboutState s = {autoCloseMs, false, nullptr};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "about", owner, aboutProc,
                                      reinterpret_cast<LPARAM>(&s));
    if (s.titleFont) DeleteObject(s.titleFont);
    return r == IDOK ? 1 : 0;
}
