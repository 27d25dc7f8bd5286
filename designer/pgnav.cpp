// Page navigation of the design page view.
#include "designer/pgnav.h"
#include "designer/mwframe.h"
#include "designer/wsproc.h"
#include "designer/wspagecmd.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "workspace/pgcmd.h"
#include "workspace/wsbase.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Moves the design view between the pages of its form and keeps the tool bar in step with the page
// shown. The commands work out an index and go through pgGoToMode, which discards undo, switches
// the page and then refits the view and refreshes the buttons; Next on the last page goes to
// pgCmdAppend instead. The base page lies outside the numbered pages, so entering it stores the
// index to come back to in the workspace state, and leaving it reads and clears that index.
enum { kBtnSelect = 616, kBtnPrev = 617, kBtnNext = 618, kBtnUndo = 200, kBtnCut = 201, kBtnCopy = 202,
       kBtnPaste = 203 };
}  // namespace

// Of 3 pages, index 0 gives Next and Select, index 2 gives Previous and Select; a single page
// gives 0. The base page needs its own test in the Next line, because -1 is also below count - 1.
int pgPageBtnState(int cur, int count)
{
    int bits = 0;
    if (cur >= 1 && count > 1) bits |= kPgBtnPrev;
    if (cur != kWsBasePage && cur < count - 1 && count > 1) bits |= kPgBtnNext;
    if (cur != kWsBasePage && count > 1) bits |= kPgBtnSelect;
    return bits;
}

void pgUpdatePageBtns(HWND view)
{
    const int bits = pgPageBtnState(wsGetCurPageIndex(view), wsGetPageCount(view));
    mwEnableStdBtn(kBtnPrev, (bits & kPgBtnPrev) != 0);
    mwEnableStdBtn(kBtnNext, (bits & kPgBtnNext) != 0);
    mwEnableStdBtn(kBtnSelect, (bits & kPgBtnSelect) != 0);
}

void wsUpdateToolBtns(HWND view)
{
    pgUpdatePageBtns(view);
    const int state = wsGetEditBtnState(view);
    mwEnableStdBtn(kBtnCut, (state & kWsBtnCut) != 0);
    mwEnableStdBtn(kBtnCopy, (state & kWsBtnCopy) != 0);
    mwEnableStdBtn(kBtnPaste, (state & kWsBtnPaste) != 0);
    mwEnableStdBtn(kBtnUndo, (state & kWsBtnUndo) != 0);
}

void pgRefitAfterSwitch(HWND view, int bringIntoView)
{
    wsRefitPage(view, bringIntoView != 0);
    wsUpdateToolBtns(view);
}

int pgGoToMode(HWND view, int index, int mode)
{
    // Undo goes before the switch is tried, so it is lost even when the switch is refused.
    udClear(view);
    if (mode == -2) return 0;
    if (!wsSwitchPage(view, static_cast<int16_t>(index))) return 0;
    pgRefitAfterSwitch(view, mode == -1);
    return 1;
}

int pgGoTo(HWND view, int index) { return pgGoToMode(view, index, 0); }
int pgGoFirst(HWND view) { return pgGoTo(view, 0); }
int pgGoLast(HWND view) { return pgGoTo(view, wsGetPageCount(view) - 1); }

int pgGoToName(HWND view, const char* name)
{
    const int index = wsFindPageByTitle(wsGetState(view), name);
    if (index < 0) return 0;
    return pgGoTo(view, index);
}

int pgEnterBasePage(HWND view)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(ws);
    if (!form) return 0;
    const int16_t cur = wsGetCurPageIndex(ws);
    if (cur == kWsBasePage) return 0;
    if (!frmGetBasePage(form)) {
        // Made and stored only; the switch below shows it.
        GmHandle base = pgNewRecord(nullptr);
        if (!base) return 0;
        // The answer of pgCopyGeometry replaces the handle, so use base and not the first record
        // from here on.
        if (GmHandle page = wsGetCurPage(ws)) base = pgCopyGeometry(base, page);
        frmSetBasePage(form, base);
        wsSetModified(ws);
    }
    if (!pgGoTo(view, kWsBasePage)) return 0;
    // Stored after the switch has succeeded, with the index read before it; a refused switch
    // leaves the old return index alone.
    wsSetReturnPageOf(ws, cur);
    return 1;
}

int pgLeaveBasePage(HWND view)
{
    GmHandle ws = wsGetState(view);
    if (wsGetCurPageIndex(ws) != kWsBasePage) return 0;
    int16_t back = wsGetReturnPageOf(ws);
    // An index that no longer fits, such as 4 with 3 pages, or the cleared value -1, falls back to
    // the first page.
    if (back < 0 || back >= wsGetPageCount(ws)) back = 0;
    if (!pgGoTo(view, back)) return 0;
    wsSetReturnPageOf(ws, -1);
    return 1;
}

int pgCmdNext(HWND view)
{
    udClear(view);
    const int cur = wsGetCurPageIndex(view), count = wsGetPageCount(view);
    if (cur == kWsBasePage) return pgLeaveBasePage(view);
    if (cur >= count - 1) return pgCmdAppend(view, 0);
    return pgGoTo(view, cur + 1);
}

int pgCmdPrev(HWND view)
{
    udClear(view);
    const int cur = wsGetCurPageIndex(view), count = wsGetPageCount(view);
    if (cur == kWsBasePage) return pgLeaveBasePage(view);
    if (count <= 1) {
        msgMessageId(view, 937, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // Previous on the first page wraps round to the last one, but asks first.
    if (cur == 0) {
        if (msgMessageId(view, 938, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
        return pgGoTo(view, count - 1);
    }
    return pgGoTo(view, cur - 1);
}

int pgCmdHome(HWND view)
{
    // Home works in two steps: from another page, the base page included, it shows the first page,
    // and on the first page it scrolls to the origin. End does the same with the last page.
    if (wsGetCurPageIndex(view) != 0) return pgGoFirst(view);
    wsScrollToViewOrigin(view);
    return 1;
}

int pgCmdEnd(HWND view)
{
    const int count = wsGetPageCount(view);
    if (wsGetCurPageIndex(view) == count - 1) {
        wsScrollToPageEnd(view);
        return 1;
    }
    return pgGoLast(view);
}
