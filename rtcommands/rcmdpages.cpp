// Page turns, the page history and the view and entry modes.
#include <cstdlib>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "foundation/gm.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "workspace/wspage.h"

namespace {
// Turns page and mode commands into messages posted to the page window, so the turn itself runs
// only after the handler has returned. Several handlers first ask for the current page, the page
// count or the mode and post nothing when there is nothing to change. The page handlers answer
// kRcmdPageTurn once they have asked for a turn, while the two mode handlers answer kRcmdDone.
enum : WPARAM {
    kCmdPrevPage = 617,
    kCmdNextPage = 618,
    kCmdGoPageIndex = 619,
    kCmdGoPageNamed = 680,
    kCmdBack = 9191,
    kCmdForward = 9192,
    kCmdViewMode = 9235,
};
enum : UINT { kMsgEndMode = 1025 };
enum : int16_t { kIdPrevPage = 20473, kIdGoBack = 20506 };

void post(HWND page, WPARAM id, LPARAM lp = 0) { PostMessageA(page, WM_COMMAND, id, lp); }

std::string trimmed(const char* text)
{
    if (!text) return std::string();
    std::string s(text);
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

int16_t rcmdFirstPage(const RcmdCall& c)
{
    if (wsGetCurPageIndex(c.page) <= 0) return kRcmdDone;
    post(c.page, kCmdGoPageIndex, 0);
    return kRcmdPageTurn;
}

int16_t rcmdLastPage(const RcmdCall& c)
{
    const int last = wsGetPageCount(c.page) - 1;
    // With no pages last is -1, and the second test keeps that index from being posted.
    if (wsGetCurPageIndex(c.page) == last || last < 0) return kRcmdDone;
    post(c.page, kCmdGoPageIndex, last);
    return kRcmdPageTurn;
}

int16_t rcmdStepPage(const RcmdCall& c)
{
    const int current = wsGetCurPageIndex(c.page);
    const int last = wsGetPageCount(c.page) - 1;
    const bool back = c.id == kIdPrevPage;
    int next = current + (back ? -1 : 1);
    // On index 4 of 5 pages a step forward gives 5, is cut back to 4 and so equals current:
    // nothing is posted, yet the answer is still kRcmdPageTurn.
    if (next > last) next = last;
    if (next < 0) next = 0;
    if (next != current) post(c.page, back ? kCmdPrevPage : kCmdNextPage);
    return kRcmdPageTurn;
}

int16_t rcmdStepHistory(const RcmdCall& c)
{
    const bool back = c.id == kIdGoBack;
    if (!rcmdHost().canStepHistory(c.page, back ? -1 : 1)) return kRcmdFailed;
    post(c.page, back ? kCmdBack : kCmdForward);
    return kRcmdPageTurn;
}

int16_t rcmdGoPageName(const RcmdCall& c)
{
    const std::string name = trimmed(c.arg);
    if (name.empty()) return kRcmdDone;
    GmHandle block = gmFromStr(name.c_str());
    if (!block) return kRcmdFailed;
    // The page window takes the block over.
    post(c.page, kCmdGoPageNamed, reinterpret_cast<LPARAM>(block));
    return kRcmdPageTurn;
}

int16_t rcmdGoPageNum(const RcmdCall& c)
{
    if (trimmed(c.arg).empty()) return kRcmdDone;
    const long n = strtol(c.arg, nullptr, 10);
    // Users count pages from 1, the window from 0: "3" posts index 2, while "0", "-4" and "abc",
    // which strtol reads as 0, go to index 0.
    post(c.page, kCmdGoPageIndex, n - 1 > 0 ? static_cast<LPARAM>(n - 1) : 0);
    return kRcmdPageTurn;
}

int16_t rcmdViewMode(const RcmdCall& c)
{
    if (!fisIsViewMode(c.page)) post(c.page, kCmdViewMode);
    return kRcmdDone;
}

int16_t rcmdEntryMode(const RcmdCall& c)
{
    if (fisIsViewMode(c.page)) PostMessageA(c.page, kMsgEndMode, 0, 0);
    return kRcmdDone;
}
