// Base-page commands of the design page view.
#include "designer/bpcmd.h"
#include "designer/mwpage.h"
#include "designer/pgnav.h"
#include "editing/udstep.h"
#include "workspace/docframe.h"
#include "workspace/ws.h"
#include "workspace/wsbase.h"
#include "workspace/wsview.h"

LRESULT bpCommand(HWND view, int id, LPARAM lp)
{
    switch (id) {
    case kCmdBaseCreate: return pgEnterBasePage(view);
    case kCmdBaseReturn: return pgLeaveBasePage(view);
    case kBpCmdMenuState:
        wsBaseMenuState(wsGetState(view), reinterpret_cast<HMENU>(lp));
        return 0;
    case kCmdBaseNothing: return 0;
    default: break;
    }
    udClear(view);
    GmHandle ws = wsGetState(view);
    const int16_t before = wsGetCurPageIndex(ws);
    if (!wsBaseCommand(view, ws, id, pageTemplateDlg)) return 0;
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
