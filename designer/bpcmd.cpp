// Base-page commands of the design page view.
#include "designer/bpcmd.h"
#include "designer/mwpage.h"
#include "designer/pgnav.h"
#include "editing/edimport.h"
#include "editing/udstep.h"
#include "model/pg.h"
#include "workspace/docframe.h"
#include "workspace/ws.h"
#include "workspace/wsbase.h"
#include "workspace/wsview.h"

namespace {
// 1191: the objects of a chosen template page move onto the page shown, as
// one undo step; a template of another kind is let go.
LRESULT fromTemplate(HWND view)
{
    int kind = 0;
    GmHandle tmpl = pageTemplateDlg(view, &kind);
    if (!tmpl) return 0;
    if (kind != 2 || !pgGetFirstObj(tmpl)) {
        pgFree(tmpl);
        return 0;
    }
    impMergePageObjs(view, tmpl, true);
    docSetTitle(wsGetDocWnd(view));
    return 1;
}
}  // namespace

LRESULT bpCommand(HWND view, int id, LPARAM lp)
{
    switch (id) {
    case kCmdBaseCreate: return pgEnterBasePage(view);
    case kCmdBaseReturn: return pgLeaveBasePage(view);
    case kBpCmdMenuState:
        wsBaseMenuState(wsGetState(view), reinterpret_cast<HMENU>(lp));
        return 0;
    case kCmdBaseNothing: return 0;
    case kCmdBaseFromTemplate: return fromTemplate(view);
    default: break;
    }
    udClear(view);
    GmHandle ws = wsGetState(view);
    const int16_t before = wsGetCurPageIndex(ws);
    if (!wsBaseCommand(view, ws, id)) return 0;
    // Removing the base page while it is shown goes back to a page.
    if (wsGetCurPageIndex(ws) != before) {
        const int16_t now = wsGetCurPageIndex(ws);
        wsSetCurPageIndex(ws, before);
        pgGoTo(view, now);
    }
    // The caption shows the form modified (and the page it is on).
    docSetTitle(wsGetDocWnd(view));
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}
