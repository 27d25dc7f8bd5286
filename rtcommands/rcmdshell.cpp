// Commands that reach the program, its frame and the outside world: help,
// sounds, programs, mail, opening and closing forms, leaving.
#include <windows.h>
#include <cstdlib>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/ibbutton.h"
#include "fillin/iblaunch.h"
#include "foundation/flpath.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"

namespace {
// Runs the commands that act on the program frame or on the system. Handlers that take an argument
// trim it first, then hand the work to a fill-in helper or to the frame as a WM_COMMAND message,
// and each answers a result code. A blank sound or library name, or one that does not resolve,
// counts as done, while a refused or failed program start counts as failed.
enum : WPARAM {
    kCmdOpenLibrary = 159,
    kCmdCloseAll = 138,
    kCmdOpen = 9100,
    kCmdExit = 9110,
};
enum : int16_t { kIdPlayNow = 20352 };
const int32_t kDefaultTestCount = 5;

// The page window owns what the command shows; a command that runs without a page falls back to
// the frame.
HWND ownerOf(const RcmdCall& c) { return c.page ? c.page : c.frame; }
}  // namespace

int16_t rcmdHelpOnKey(const RcmdCall& c)
{
    const std::string key = rcmdTrimArg(c.arg);
    hlpShowKeyword(ownerOf(c), key.c_str());
    return kRcmdDone;
}

// "play" goes on while the sound plays; "playnow" waits for its end.
int16_t rcmdPlay(const RcmdCall& c)
{
    const std::string name = rcmdTrimArg(c.arg);
    if (name.empty()) return kRcmdDone;
    GmHandle path = flResolvePath(name.c_str(), c.base);
    if (!path) return kRcmdDone;
    if (c.id == kIdPlayNow)
        ibPlaySound(ownerOf(c), path);
    else
        ibPlaySoundAsync(ownerOf(c), path);
    return kRcmdDone;
}

int16_t rcmdSys(const RcmdCall& c)
{
    const std::string line = rcmdTrimArg(c.arg);
    if (line.empty()) return kRcmdDone;
    // A line that came from data must pass rcmdDataMayAct and then starts through ibRunProgram;
    // other lines go through ibConfirmRun. Either way a false answer becomes kRcmdFailed.
    if (rcmdFromData()) {
        // The question about data already asked for this very line.
        if (!rcmdDataMayAct(ownerOf(c))) return kRcmdFailed;
        return ibRunProgram(ownerOf(c), line.c_str()) ? kRcmdDone : kRcmdFailed;
    }
    return ibConfirmRun(ownerOf(c), line.c_str()) ? kRcmdDone : kRcmdFailed;
}

int16_t rcmdExit(const RcmdCall& c)
{
    // Posted, not sent: PostMessageA returns at once, so kRcmdExit reaches the caller without
    // waiting for the frame to handle the command.
    PostMessageA(c.frame, WM_COMMAND, kCmdExit, 0);
    return kRcmdExit;
}

int16_t rcmdMail(const RcmdCall& c)
{
    const std::string address = rcmdTrimArg(c.arg);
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
    // SendMessageA returns only after the frame has handled the command, so c.page is not used
    // again here and the result tells the caller about the closed window.
    SendMessageA(c.frame, WM_COMMAND, kCmdCloseAll, 0);
    return kRcmdWindowClosed;
}

int16_t rcmdEnd(const RcmdCall&) { return kRcmdEnd; }

int16_t rcmdDbTestSave(const RcmdCall& c)
{
    const std::string count = rcmdTrimArg(c.arg);
    // No argument gives 5. strtol reads leading digits only: "12abc" gives 12, a word without
    // digits gives 0.
    const int32_t n = count.empty() ? kDefaultTestCount : static_cast<int32_t>(strtol(count.c_str(), nullptr, 10));
    fisHooks().dbtSaveTestRecords(c.page, n);
    return kRcmdDone;
}

int16_t rcmdDone(const RcmdCall&) { return kRcmdDone; }
int16_t rcmdUnavailable(const RcmdCall&) { return kRcmdUnavailable; }
int16_t rcmdRefuse(const RcmdCall&) { return kRcmdFailed; }

int16_t rcmdOpenLibrary(const RcmdCall& c)
{
    const std::string name = rcmdTrimArg(c.arg);
    if (name.empty()) return kRcmdDone;
    GmHandle path = flResolvePath(name.c_str(), c.base);
    if (!path) return kRcmdDone;
    // The frame reads the path while the message is sent; the block stays ours.
    SendMessageA(c.frame, WM_COMMAND, kCmdOpenLibrary, reinterpret_cast<LPARAM>(path));
    // Freeing here depends on SendMessageA having returned; a posted message would reach the frame
    // with a freed handle.
    gmFree(path);
    return kRcmdDone;
}
