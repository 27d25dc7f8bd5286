// Page commands of the design page view.
#include "designer/wspagecmd.h"
#include <cstdio>
#include "designer/guidecmd.h"
#include "designer/pglayout.h"
#include "designer/pgnav.h"
#include "designer/pgtaborder.h"
#include "editing/guide.h"
#include "editing/shddlg.h"
#include "editing/udstep.h"
#include "workspace/frmdlgs.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/shadow.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/efx.h"
#include "workspace/pgcmd.h"
#include "workspace/pgdlgs.h"
#include "workspace/rulpair.h"
#include "workspace/wsbase.h"
#include "workspace/wsedithooks.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// After the page list changed.
void pagesChanged(HWND view)
{
    // Shared ending of insert, append, shuffle and page deletion. Going to another page calls
    // pgRefitAfterSwitch alone, since that does not modify the form.
    wsBuildPageRects(view);
    wsSetModified(view);
    wsUpdateScrollRanges(view);
    pgRefitAfterSwitch(view, 0);
}

int failed(HWND view)
{
    // Puts the view back on the select tool and supplies the 0 that the caller returns.
    wsEditSelectTool(view);
    return 0;
}

void hideRulers(HWND view)
{
    // The state changes first so that the parent's layout and the repaint run with the rulers
    // already off.
    wsSetRulersShown(view, false);
    docLayoutWsRulers(GetParent(view));
    InvalidateRect(view, nullptr, TRUE);
}

void leaveForDelete(HWND view)
{
    // Runs before a deletion is confirmed or tried, so the undo steps, the current mode and the
    // selection are gone even if the user then cancels.
    udClear(view);
    wsEndMode(view, 1);
    wsEditSetCurrent(view, nullptr);
    wsPackFormHeader(view);
}

// On the base page: asks, and on OK drops it and goes back. 1 when gone, 0
// on Cancel.
int deleteBasePage(HWND view)
{
    if (msgMessage(view, "Delete the base page?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    GmHandle ws = wsGetState(view);
    int16_t back = wsGetReturnPageOf(ws);
    // The return page may be unset or beyond the end after other pages went: with 3 pages, both -1
    // and 5 become 0.
    if (back < 0 || back >= wsGetPageCount(view)) back = 0;
    // The view moves off the base page before the form drops it, and the stored return page is
    // then reset to -1.
    wsSwitchPage(view, back);
    wsSetReturnPageOf(ws, -1);
    frmRemoveBasePage(wsGetForm(view));
    wsSetModified(view);
    pgRefitAfterSwitch(view, 0);
    return 1;
}

void onlyPageMessage(HWND view)
{
    // The message does not stop the deletion by itself; pgCmdDeleteCur makes its own test of the
    // count.
    if (wsGetPageCount(view) == 1)
        msgMessage(view, "We can not delete the only page you have.", MB_OK | MB_ICONSTOP);
}
}  // namespace

int pgCmdShadow(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !pgShadowDlg(view, page)) return 0;
    ShadowSpec shadow;
    // The shadow is read back from the page after the dialog and becomes the current one before
    // the repaint.
    pgGetAttr(page, kPgaShadow, &shadow);
    shdSetCurrent(&shadow);
    InvalidateRect(view, nullptr, TRUE);
    wsSetModified(view);
    return 1;
}

int pgCmdBackground(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (pgBkgndDlg(view, &page) != 1) return 0;
    wsSetModified(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int pgCmdInit(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !pgInitDlg(view, &page)) return 0;
    wsSetModified(view);
    return 1;
}

int pgCmdName(HWND view)
{
    udClear(view);
    GmHandle page = wsGetCurPage(view);
    return pgNameDlg(view, &page) == 1 ? 1 : 0;
}

int pgCmdShuffle(HWND view)
{
    udClear(view);
    if (!pgShuffle(view)) return 0;
    pagesChanged(view);
    return 1;
}

int pgCmdSlideShow(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return 0;
    GmHandle effect = pgGetEffect(page);
    // A page without an effect starts the dialog from the defaults. Whichever source it came from,
    // the handle is freed on both ways out below.
    if (!effect) effect = efxDefaults();
    if (!effect) return 0;
    if (!efxDialog(view, effect)) {
        gmFree(effect);
        return 0;
    }
    // Effect code 0 is stored as no effect at all, so the page gets null.
    pgSetEffect(page, efxGetCode(effect) == 0 ? nullptr : effect);
    gmFree(effect);
    wsSetModified(view);
    return 1;
}

int pgCmdInsert(HWND view, bool after, int copy)
{
    udClear(view);
    if (!pgInsertNew(view, after, copy != 0)) return failed(view);
    pagesChanged(view);
    return 1;
}

int pgCmdAppend(HWND view, int copy)
{
    udClear(view);
    if (!pgAppendNew(view, copy != 0)) return failed(view);
    pagesChanged(view);
    return 1;
}

int pgCmdSelect(HWND view)
{
    udClear(view);
    if (!pgSelectPage(view)) return failed(view);
    pgRefitAfterSwitch(view, 0);
    return 1;
}

int pgCmdDeleteSel(HWND view)
{
    onlyPageMessage(view);
    leaveForDelete(view);
    // On Cancel this goes on to pgDeleteSelected, whereas pgCmdDeleteCur ends there.
    if (wsGetCurPageIndex(view) == kWsBasePage && deleteBasePage(view)) return 1;
    if (!pgDeleteSelected(view)) return failed(view);
    pagesChanged(view);
    return 1;
}

int pgCmdDeleteCur(HWND view)
{
    onlyPageMessage(view);
    leaveForDelete(view);
    if (wsGetCurPageIndex(view) == kWsBasePage) return deleteBasePage(view) ? 1 : failed(view);
    // The count is tested first, so pgDeleteCurrent is not called for the last remaining page.
    if (wsGetPageCount(view) <= 1 || !pgDeleteCurrent(view)) return failed(view);
    pagesChanged(view);
    return 1;
}

int pgCmdRevert(HWND view)
{
    // Undo is cleared before the question, so it is lost on Cancel too.
    udClear(view);
    if (msgMessageId(view, 892, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    if (!pgRevertPage(view)) return 0;
    // With a single page, reverting it clears the modified flag; with several, the flag stays, as
    // the others may hold changes.
    if (wsGetPageCount(view) == 1) wsClearModified(view);
    // Posted rather than sent, so the tool changes after this command has returned.
    PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
    return 1;
}

// Keep this list in step with the switch in wsPageCommand. Ids 1204, 2110 and 2111 are listed here
// but reach its default.
bool wsIsPageCommand(int id)
{
    switch (id) {
    case 199: case 595: case 596: case 597: case 598: case 601: case 612: case 613: case 614: case 615:
    case 616: case 617: case 618: case 624: case 626: case 627: case 628: case 629: case 683: case 780:
    case 879: case 893: case 1204: case 1220: case 1221: case 2100: case 2105: case 2106: case 2107:
    case 2108: case 2109: case 2110: case 2111: case 2112:
        return true;
    default: return false;
    }
}

// lp is read just by the guide commands 2106 to 2109, as a 32-bit value. A result of 0 covers a
// cancelled dialog and a failure as well as an id with nothing to do.
LRESULT wsPageCommand(HWND view, int id, LPARAM lp)
{
    switch (id) {
    case 598:
    case 601: return pgCmdLayout(view, view);
    case 595: return pgCmdShadow(view);
    case 596: return pgCmdBackground(view);
    case 597: return pgCmdInit(view);
    case 628: return pgCmdName(view);
    case 629: return pgCmdShuffle(view);
    case 879: return pgCmdSlideShow(view);
    case 612:
    // 612 inserts after and 613 before, both without copying.
    case 613: return pgCmdInsert(view, id == 612, 0);
    case 615: return pgCmdAppend(view, 0);
    case 616:
    case 626:
    case 627: return pgCmdSelect(view);
    case 617: return pgCmdPrev(view);
    case 618: return pgCmdNext(view);
    case 1220: return pgCmdHome(view);
    case 1221: return pgCmdEnd(view);
    case 614: return pgCmdDeleteSel(view);
    case 780: return pgCmdDeleteCur(view);
    case 199: return pgCmdRevert(view);
    case 893: return pgCmdTabOrder(view);
    case 624:
        if (pgNumberDlg(view) != 1) return 0;
        InvalidateRect(view, nullptr, TRUE);
        return 1;
    case 683: {
        GmHandle form = wsGetForm(view);
        // The form handle is passed by address, so it is stored back in the view once the edit is
        // accepted.
        if (!frmUserKeyEdit(view, &form)) return 0;
        wsSetForm(view, form);
        wsSetModified(view);
        return 1;
    }
    case 2100: wsApplyViewOrigin(view); return 1;
    case 2105: hideRulers(view); return 1;
    case 2106: return guideCmdAdd(view, static_cast<int32_t>(lp), kGuideVert);
    case 2107: return guideCmdAdd(view, static_cast<int32_t>(lp), kGuideHorz);
    case 2108: return guideCmdDelete(view, static_cast<int32_t>(lp), kGuideVert);
    case 2109: return guideCmdDelete(view, static_cast<int32_t>(lp), kGuideHorz);
    case 2112: return guideDeleteAll(view);
    default: return 0;   // 1204, 2110, 2111: accepted, nothing to do
    }
}
