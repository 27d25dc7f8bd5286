// Thin version: the design page view's base procedure, command dispatcher
// and painter, until the design page view lands. It creates and destroys
// the view's state, paints the current page, turns pages (619) and ticks
// auto save (921); the runtime's page window uses it meanwhile.
#include <cstring>
#include "designer/app.h"
#include "designer/docframe.h"
#include "editing/selcur.h"
#include "designer/envsetup.h"
#include "model/frm.h"
#include "model/pgdraw.h"
#include "model/pgsheet.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Page n in the low word; 0xFFFF in the high word asks for the page's
// bottom, which only matters once the view scrolls.
void wsOnShowPage(HWND view, LPARAM lp)
{
    if (wsSwitchPage(view, static_cast<int16_t>(LOWORD(lp)))) wsScrollToViewOrigin(view);
}

int32_t formViewFlags(GmHandle form)
{
    GmLock<FormRec> f(form);
    return f ? f->viewFlags : 0;
}
}  // namespace

void wsPaint(HWND view)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(view, &ps);
    if (!dc) return;
    GmHandle page = wsGetCurPage(view);
    if (page) {
        wsSelectMapping(view);
        int saved = SaveDC(dc);
        dcPreparePage(dc);
        // The design program shows the page as a sheet with its shadow
        // (none when the form's display flag 0x10 says so).
        const bool sheet = !appIsRuntime() && !(formViewFlags(wsGetForm(view)) & 0x10);
        pgDrawPage(view, dc, wsGetForm(view), page, wsGetCurPageIndex(view), nullptr, appIsRuntime() != 0, true,
                   appIsRuntime() != 0, false);
        if (sheet) pgDrawSheet(dc, page, envGetWsFrameColor());
        RestoreDC(dc, saved);
    }
    EndPaint(view, &ps);
}

LRESULT wsCommand(HWND view, WPARAM wp, LPARAM lp)
{
    switch (LOWORD(wp)) {
    case kWsCmdShowPage: wsOnShowPage(view, lp); return 1;
    case kWsCmdAutoSave: return wsAutoSaveTick(view);
    case kWsCmdOutputClosed: wsSetToolWnd(view, nullptr); return 1;
    case kWsCmdPageList: {
        POINT p;
        GetCursorPos(&p);
        wsPageDropDown(view, p);
        return 1;
    }
    case kWsPageListId:
        wsPageDropDownNotify(view, HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 1;
    case kWsCmdSelectTool:
    case kWsCmdActivated: edSelectTool(view); return 1;
    default: return 1;
    }
}

LRESULT CALLBACK wsWndProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: wsOnCreate(view); return 0;
    case WM_DESTROY: wsOnDestroy(view); return 0;
    default: break;
    }
    if (!wsGetState(view)) return DefWindowProcA(view, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: wsPaint(view); return 0;
    case WM_ERASEBKGND: wsEraseBkgnd(view, reinterpret_cast<HDC>(wp)); return 1;
    case WM_COMMAND: return wsCommand(view, wp, lp);
    case kWsMsgEndMode:
    case kWsMsgCommit:
    case kWsMsgModeEntered: return 0;
    default: return DefWindowProcA(view, msg, wp, lp);
    }
}
