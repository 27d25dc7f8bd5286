// Opening and turning pages of a presented form, with the questions at the
// form's ends.
#include "rtcommands/rcmdexec.h"
#include "runtime/rwsforms.h"
#include <cstring>
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibstamp.h"
#include "fillin/ibmsgtext.h"
#include "foundation/msg.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "runtime/rcdundo.h"
#include "runtime/rwshist.h"
#include "runtime/rmwframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// The page record's flags are a 32-bit word.
enum : uint32_t { kPageChanged = 0x1000 };

// A page whose flags cannot be read counts as unchanged.
bool pageChanged(GmHandle page)
{
    uint32_t flags = 0;
    return page && pgGetAttr(page, kPgaFlags, &flags) && (flags & kPageChanged);
}
}  // namespace

// Reads the flags, changes the one bit and writes the word back, so the other bits stay. If the
// read fails nothing is written.
void rwsMarkPageChanged(GmHandle pageRecord, bool changed)
{
    uint32_t flags = 0;
    if (!pageRecord || !pgGetAttr(pageRecord, kPgaFlags, &flags)) return;
    flags = changed ? flags | kPageChanged : flags & ~static_cast<uint32_t>(kPageChanged);
    pgSetAttr(pageRecord, kPgaFlags, &flags);
}

// Also opens the page that is already current: the switch is then skipped, but the rest of the
// entry still runs.
int rwsOpenPageEx(HWND page, int16_t n, bool entry, int, bool view)
{
    if (!page || !IsWindow(page)) return 0;
    if (n != wsGetCurPageIndex(page) && !wsSwitchPage(page, n)) {
        char text[64];
        wsprintfA(text, "Can not open page %d", n + 1);
        msgError(page, text);
        return 0;
    }
    wsRefitPage(page, view);
    // Undo steps and the last error belong to the page before and are dropped.
    rcdClearUndo(page);
    fisDropLastError(page);
    // Report pages are not put into the history.
    if (!wsIsReport(page)) rwsHistPush(page);
    fisEnterPage(page);
    fisClearCurrent(page);
    // A new record's dates and times are now; fields of other pages may have
    // changed since this page was shown.
    ibStampEmpty(page);
    ibRecalcAll(page);
    InvalidateRect(page, nullptr, TRUE);
    const int code = rcmdRunScript(page, -1, nullptr);
    if (!IsWindow(page)) return 0;
    // The page is painted before the command is posted. Being posted, it runs only after this call
    // has returned to the message loop.
    if (code == 0 || (code == 1 && entry)) {
        UpdateWindow(page);
        PostMessageA(page, WM_COMMAND, 9135, 0);
    }
    return 1;
}

// The way the page commands below turn pages. The current page itself and an index outside the
// form answer 0 with nothing changed.
int rwsTurnPageTo(HWND page, int16_t n, bool entry, bool view)
{
    const int16_t cur = wsGetCurPageIndex(page);
    if (n < 0 || n == cur || n >= wsGetPageCount(page)) return 0;
    // A page the user changed at run time is written to the page store first.
    if (pageChanged(wsGetCurPage(page))) frmSaveCurPage(wsGetState(page));
    // The edit is ended and the box left while the old page is still current; clearing its objects
    // first would take them from under the open edit.
    ibEndTextEdit(page, 1);
    ibLeave(page, fisCurBox(page));
    // The boxes of the page being left lose their objects with it.
    fisClearPageObjects(page, cur);
    // By now the old page's box is left and its objects are cleared, so a failed opening is
    // followed by a posted command instead of a plain return.
    if (!rwsOpenPageEx(page, n, entry, 0, view)) {
        PostMessageA(page, WM_COMMAND, 9101, 0);
        return 0;
    }
    if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
    return 1;
}

int rwsTurnPage(HWND page, int16_t n, bool showBottom) { return rwsTurnPageTo(page, n, true, showBottom); }

int rwsPrevPage(HWND page, bool wrap)
{
    const int16_t cur = wsGetCurPageIndex(page);
    // On the first page wrap decides: without it the answer is 0, with it the user is asked. In a
    // form of one page a Yes leads to the same page, so rwsTurnPageTo answers 0.
    if (cur <= 0) {
        if (!wrap) return 0;
        if (msgMessage(page, "You are in the first page.  Want to go to the last page?", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            return 0;
        return rwsTurnPageTo(page, static_cast<int16_t>(wsGetPageCount(page) - 1), true, false);
    }
    // Going back passes true for view, the argument that rwsTurnPage calls showBottom; going on
    // passes false.
    return rwsTurnPageTo(page, static_cast<int16_t>(cur - 1), true, true);
}

int rwsNextPage(HWND page, bool wrap)
{
    const int16_t cur = wsGetCurPageIndex(page);
    if (cur + 1 >= wsGetPageCount(page)) {
        if (!wrap) return 0;
        if (msgMessage(page, "You are in the last page.  Want to go to the first page?", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            return 0;
        return rwsTurnPageTo(page, 0, true, false);
    }
    return rwsTurnPageTo(page, static_cast<int16_t>(cur + 1), true, false);
}

int rwsPrevPageAsk(HWND page, bool wrap) { return rwsPrevPage(page, wrap); }
int rwsNextPageAsk(HWND page, bool wrap) { return rwsNextPage(page, wrap); }

int rwsFirstPage(HWND page)
{
    // Already there counts as success: the page is only refitted and 1 returned, where
    // rwsTurnPageTo would answer 0.
    if (wsGetCurPageIndex(page) == 0) {
        wsRefitPage(page, false);
        return 1;
    }
    return rwsTurnPageTo(page, 0, true, false);
}

int rwsLastPage(HWND page)
{
    const int16_t last = static_cast<int16_t>(wsGetPageCount(page) - 1);
    if (wsGetCurPageIndex(page) == last) {
        wsRefitPage(page, true);
        return 1;
    }
    return rwsTurnPageTo(page, last, true, false);
}

// Command 680: the block names a page of this form; it is freed here.
int rwsGoToPageNamed(HWND page, LPARAM arg)
{
    GmHandle block = reinterpret_cast<GmHandle>(arg);
    std::string name;
    {
        GmLock<char> t(block);
        // The block's size bounds the text, so a closing zero byte is not needed.
        if (t) name.assign(t.get(), strnlen(t.get(), gmSize(block)));
    }
    gmFree(block);
    GmHandle ws = wsGetState(page);
    // An empty name is not looked up and counts as not found. Naming the page already shown also
    // gives 0, from rwsTurnPageTo.
    const int i = ws && !name.empty() ? wsFindPageByTitle(ws, name.c_str()) : -1;
    if (i < 0) return 0;
    return rwsTurnPageTo(page, static_cast<int16_t>(i), true, false);
}
