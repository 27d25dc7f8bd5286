// The typed commands that also act with no document open: choosing the
// home page, opening it (with a password), evaluating an expression, and
// the password tried first on opening protected forms. The home page is
// kept in memory for this run only.
#include <cstdio>
#include <cstring>
#include <string>
#include "editing/cmdwin.h"
#include "editing/cmdwinint.h"
#include "formlogic/expr.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "workspace/docframe.h"

namespace {
const int kCmdOpenFile = 111;          // lParam: a block with the path
const int kCmdOpenWithPassword = 133;  // lParam: a block "path\npassword"

char g_homePage[kFlPathMax] = "";

std::string withoutLeadingBlanks(const char* args)
{
    const char* p = args ? args : "";
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

int evaluate(HWND owner, const char* args)
{
    double v = 0;
    const int result = exprEval(args ? args : "", &v);
    if (result != kExprNumber && result != kExprTruth) return 0;
    char text[400];
    snprintf(text, sizeof text, "The value is %lf", v);
    msgBoxCaption(owner, text, "Result", MB_OK | MB_ICONINFORMATION);
    return 1;
}

int selectHomePage(HWND frame)
{
    char filter[] = "Quillvane Files (*.qz)|*.qz|All(*.*)|*.*|";
    flFilterFromBars(filter);
    char path[kFlPathMax];
    strcpy(path, g_homePage);
    if (!flOpenDialog(frame, "Select Home Page", path, "qz", filter)) return 0;
    cmdWinSetHomePage(path);
    return 1;
}

// The frame's own open commands own the block they are sent.
int openHomePage(HWND frame, const char* args)
{
    if (!g_homePage[0]) return 0;
    std::string password = withoutLeadingBlanks(args);
    std::string text = g_homePage;
    int command = kCmdOpenFile;
    if (!password.empty()) {
        text += '\n';
        text += password;
        command = kCmdOpenWithPassword;
    }
    GmHandle block = gmFromBytes(text.c_str(), static_cast<int32_t>(text.size() + 1));
    SecureZeroMemory(&text[0], text.size());
    SecureZeroMemory(&password[0], password.size());
    if (!block) return 0;
    SendMessageA(frame, WM_COMMAND, command, reinterpret_cast<LPARAM>(block));
    return 1;
}

int presetPassword(const char* args)
{
    mwSetOpenPassword(args ? args : "");
    return 1;
}
}  // namespace

void cmdWinGetHomePage(char* out, size_t size)
{
    if (!out || !size) return;
    snprintf(out, size, "%s", g_homePage);
}

void cmdWinSetHomePage(const char* path)
{
    snprintf(g_homePage, sizeof g_homePage, "%s", path ? path : "");
}

int cmdWinFrameCommand(HWND frame, uint16_t number, const char* args)
{
    switch (number) {
    case kTcSelHome: return selectHomePage(frame);
    case kTcEval: return evaluate(frame, args);
    case kTcDuckHome: return openHomePage(frame, args);
    case kTcPresetPassword: return presetPassword(args);
    default: return 0;
    }
}
