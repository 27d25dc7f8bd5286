// Commands that reach the program, its frame and the outside world: help,
// sounds, programs, mail, opening and closing forms, leaving.
#include <windows.h>
#include <mmsystem.h>
#include <cstdlib>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/iblaunch.h"
#include "foundation/flpath.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"

namespace {
enum : WPARAM {
    kCmdPlaySound = 160,
    kCmdOpenLibrary = 159,
    kCmdCloseAll = 138,
    kCmdOpen = 9100,
    kCmdExit = 9110,
};
enum : int16_t { kIdPlayNow = 20352 };
const int32_t kDefaultTestCount = 5;

std::string trimmed(const char* text)
{
    if (!text) return std::string();
    std::string s(text);
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

HWND ownerOf(const RcmdCall& c) { return c.page ? c.page : c.frame; }
}  // namespace

int16_t rcmdHelpOnKey(const RcmdCall& c)
{
    const std::string key = trimmed(c.arg);
    hlpShowKeyword(ownerOf(c), key.c_str());
    return kRcmdDone;
}

int16_t rcmdPlay(const RcmdCall& c)
{
    const std::string name = trimmed(c.arg);
    if (name.empty()) return kRcmdDone;
    GmHandle path = flResolvePath(name.c_str(), c.base);
    if (!path) return kRcmdDone;
    if (c.page) {
        // The page window's sound command takes the block over.
        SendMessageA(c.page, WM_COMMAND, kCmdPlaySound, reinterpret_cast<LPARAM>(path));
        return kRcmdDone;
    }
    {
        GmLock<char> p(path);
        const DWORD when = c.id == kIdPlayNow ? SND_ASYNC : SND_ASYNC | SND_NOSTOP;
        if (p) PlaySoundA(p.get(), nullptr, when | SND_FILENAME | SND_NODEFAULT);
    }
    gmFree(path);
    return kRcmdDone;
}

int16_t rcmdSys(const RcmdCall& c)
{
    const std::string line = trimmed(c.arg);
    if (line.empty()) return kRcmdDone;
    if (rcmdFromData()) {
        // The question about data already asked for this very line.
        if (!rcmdDataMayAct(ownerOf(c))) return kRcmdFailed;
        return ibRunProgram(ownerOf(c), line.c_str()) ? kRcmdDone : kRcmdFailed;
    }
    return ibConfirmRun(ownerOf(c), line.c_str()) ? kRcmdDone : kRcmdFailed;
}

int16_t rcmdExit(const RcmdCall& c)
{
    PostMessageA(c.frame, WM_COMMAND, kCmdExit, 0);
    return kRcmdExit;
}

int16_t rcmdMail(const RcmdCall& c)
{
    const std::string address = trimmed(c.arg);
    if (!rcmdDataMayAct(ownerOf(c))) return kRcmdFailed;
    wndSendMail(ownerOf(c), address.c_str());
    return kRcmdDone;
}

int16_t rcmdOpenDialog(const RcmdCall& c)
{
    SendMessageA(c.frame, WM_COMMAND, kCmdOpen, 0);
    return kRcmdOpening;
}

int16_t rcmdCloseAll(const RcmdCall& c)
{
    SendMessageA(c.frame, WM_COMMAND, kCmdCloseAll, 0);
    return kRcmdWindowClosed;
}

int16_t rcmdEnd(const RcmdCall&) { return kRcmdEnd; }

int16_t rcmdDbTestSave(const RcmdCall& c)
{
    const std::string count = trimmed(c.arg);
    const int32_t n = count.empty() ? kDefaultTestCount : static_cast<int32_t>(strtol(count.c_str(), nullptr, 10));
    fisHooks().dbtSaveTestRecords(c.page, n);
    return kRcmdDone;
}

int16_t rcmdDone(const RcmdCall&) { return kRcmdDone; }
int16_t rcmdUnavailable(const RcmdCall&) { return kRcmdUnavailable; }
int16_t rcmdRefuse(const RcmdCall&) { return kRcmdFailed; }

int16_t rcmdOpenLibrary(const RcmdCall& c)
{
    const std::string name = trimmed(c.arg);
    if (name.empty()) return kRcmdDone;
    GmHandle path = flResolvePath(name.c_str(), c.base);
    if (!path) return kRcmdDone;
    // The frame reads the path while the message is sent; the block stays ours.
    SendMessageA(c.frame, WM_COMMAND, kCmdOpenLibrary, reinterpret_cast<LPARAM>(path));
    gmFree(path);
    return kRcmdDone;
}
