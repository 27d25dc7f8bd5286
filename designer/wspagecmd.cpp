// Page commands of the design page view.
#include "designer/wspagecmd.h"
#include <cstdio>
#include "designer/app.h"
#include "editing/guide.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "workspace/docframe.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pg.h"
#include "workspace/btnctl.h"
#include "workspace/doc.h"
#include "workspace/pgcmd.h"
#include "workspace/pgdlgs.h"
#include "workspace/rulpair.h"
#include "workspace/tipday.h"
#include "editing/udstep.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// After the page list changed.
void pagesChanged(HWND view)
{
    wsBuildPageRects(view);
    wsSetModified(view);
    wsUpdateScrollRanges(view);
    wsRefitPage(view, false);
}

// A guide pulled from a ruler onto the current page: stored with the page,
// shown (the form's guides-shown bit) and painted. The same position twice
// adds nothing.
void addRulerGuide(HWND view, int32_t pos, int dir)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return;
    GmHandle guides = pgGetGuidesOf(page);
    int added = 0;
    GmHandle grown = guideAdd(guides, pos, dir, &added);
    if (grown && added) {
        pgSetGuides(page, grown);
        if (GmLock<FormRec> f{wsGetForm(view)}) f->viewOptions |= kFrmViewGuides;
        wsSetModified(view);
        InvalidateRect(view, nullptr, TRUE);
    }
    gmFree(grown ? grown : guides);
}

void hideRulers(HWND view)
{
    wsSetRulersShown(view, false);
    docLayoutWsRulers(GetParent(view));
    InvalidateRect(view, nullptr, TRUE);
}

}  // namespace

LRESULT wsPageCommand(HWND view, int id, LPARAM lp)
{
    switch (id) {
    case 612:
    case 613:
        udClear(view);
        if (pgInsertNew(view, id == 612)) pagesChanged(view);
        return 1;
    case 615:
        udClear(view);
        if (pgAppendNew(view)) pagesChanged(view);
        return 1;
    case 614:
        udClear(view);
        if (pgDeleteSelected(view)) pagesChanged(view);
        return 1;
    case 780:
        udClear(view);
        if (wsGetCurPageIndex(view) == -1) {
            msgMessage(view, "Delete the base page?", MB_OK | MB_ICONSTOP);
            return 1;
        }
        if (wsGetPageCount(view) <= 1) {
            msgMessage(view, "We can not delete the only page you have.", MB_OK | MB_ICONSTOP);
            return 1;
        }
        if (pgDeleteCurrent(view)) pagesChanged(view);
        return 1;
    case 618:
        // Next from the last page makes a new page rather than wrapping.
        udClear(view);
        if (wsGetCurPageIndex(view) >= wsGetPageCount(view) - 1) {
            if (pgAppendNew(view)) pagesChanged(view);
        } else if (pgNextPage(view)) {
            wsRefitPage(view, false);
        }
        return 1;
    case 617:
        udClear(view);
        if (wsGetCurPageIndex(view) == 0) {
            if (wsGetPageCount(view) <= 1) {
                msgMessageId(view, 937, MB_OK | MB_ICONINFORMATION);
                return 1;
            }
            if (msgMessageId(view, 938, MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
        }
        if (pgPrevPage(view)) wsRefitPage(view, false);
        return 1;
    case 616:
    case 626:
    case 627:
        udClear(view);
        if (pgSelectPage(view)) wsRefitPage(view, false);
        return 1;
    case 628: {
        udClear(view);
        GmHandle page = wsGetCurPage(view);
        pgNameDlg(view, &page);
        return 1;
    }
    case 629:
        udClear(view);
        if (pgShuffle(view)) pagesChanged(view);
        return 1;
    case 199:
        udClear(view);
        if (msgMessageId(view, 892, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 1;
        if (pgRevertPage(view)) {
            if (wsGetPageCount(view) == 1) wsClearModified(view);
            PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
        }
        return 1;
    case 596: {
        GmHandle page = wsGetCurPage(view);
        if (pgBkgndDlg(view, &page) == 1) {
            wsSetModified(view);
            InvalidateRect(view, nullptr, TRUE);
        }
        return 1;
    }
    case 624:
        if (pgNumberDlg(view) == 1) InvalidateRect(view, nullptr, TRUE);
        return 1;
    case 683: {
        GmHandle form = wsGetForm(view);
        if (frmUserKeyEdit(view, &form)) {
            wsSetForm(view, form);
            wsSetModified(view);
        }
        return 1;
    }
    case 2100: wsApplyViewOrigin(view); return 1;
    case 2105: hideRulers(view); return 1;
    case 2106: addRulerGuide(view, static_cast<int32_t>(lp), kGuideVert); return 1;
    case 2107: addRulerGuide(view, static_cast<int32_t>(lp), kGuideHorz); return 1;
    default: return 0;
    }
}
