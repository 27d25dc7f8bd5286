// Thin version: the design page view's base procedure, command dispatcher
// and painter, until the design page view lands. It creates and destroys
// the view's state, paints the current page and its neighbours, turns pages
// (617, 618, 619, 684, 685), scrolls, zooms and ticks auto save (921); the
// runtime's page window uses it meanwhile.
#include <cstring>
#include "designer/app.h"
#include "designer/docframe.h"
#include "editing/selcur.h"
#include "designer/envsetup.h"
#include "designer/wspagecmd.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/pgdraw.h"
#include "model/pgsheet.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"
#include "workspace/faxsend.h"
#include "workspace/prnrun.h"
#include "workspace/clr.h"

namespace {
// Page n in the low word; 0xFFFF in the high word shows the page from its
// bottom.
void wsOnShowPage(HWND view, LPARAM lp)
{
    int16_t n = static_cast<int16_t>(LOWORD(lp));
    if (n == wsGetCurPageIndex(view) || wsSwitchPage(view, n)) wsRefitPage(view, HIWORD(lp) == 0xFFFF);
}

// Page turns by command; previous and next wrap around the form.
void wsOnTurnPage(HWND view, int cmd)
{
    int count = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    if (count <= 0) return;
    int n = cur;
    switch (cmd) {
    case kWsCmdPrevPage: n = cur > 0 ? cur - 1 : count - 1; break;
    case kWsCmdNextPage: n = cur + 1 < count ? cur + 1 : 0; break;
    case kWsCmdFirstPage: n = 0; break;
    case kWsCmdLastPage: n = count - 1; break;
    default: return;
    }
    if (n != cur && wsSwitchPage(view, static_cast<int16_t>(n))) wsRefitPage(view, cmd == kWsCmdPrevPage);
}

void wsOnZoomCommand(HWND view, int cmd)
{
    int16_t code = static_cast<int16_t>(envCmdToZoom(cmd));
    PageRect page = {0, 0, 0, 0};
    GmHandle p = wsGetCurPage(view);
    if (p) pgGetPageRect(p, &page);
    wsSetZoom(view, code, dcZoomFromCode(code), p ? &page : nullptr, nullptr, 0);
}

// Keyboard zoom: about the centre of the view.
void wsOnZoomStepCommand(HWND view, int cmd)
{
    RECT client;
    GetClientRect(view, &client);
    wsZoomStep(view, cmd == 192 ? 10 : -10, POINT{client.right / 2, client.bottom / 2});
    wsUpdateScrollRanges(view);
}

LRESULT wsOnBarCommand(HWND view, int id, LPARAM lp)
{
    switch (id) {
    case kWsCmdBarHTo: wsBarHScrollTo(view, static_cast<int32_t>(lp)); break;
    case kWsCmdBarHLine:
        if (lp) *reinterpret_cast<int32_t*>(lp) = wsLineSizeX(view);
        break;
    case kWsCmdBarHBy: wsBarHScrollBy(view, static_cast<int32_t>(lp)); break;
    case kWsCmdIndicatorOff: wsCloseIndicator(view, false); break;
    case kWsCmdBarVTo: wsBarVScrollTo(view, static_cast<int16_t>(LOWORD(lp)), HIWORD(lp)); break;
    case kWsCmdBarVLine:
        if (lp) *reinterpret_cast<int32_t*>(lp) = wsLineSizeY(view);
        break;
    case kWsCmdBarVBy: wsBarVScrollBy(view, static_cast<int16_t>(LOWORD(lp)), HIWORD(lp)); break;
    case kWsCmdThumbDone: wsCloseIndicator(view, true); break;
    default: return 0;
    }
    UpdateWindow(view);
    return 1;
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
        wsDrawNeighbours(view, dc, nullptr);
        if (sheet) pgDrawSheet(dc, page, envGetWsFrameColor());
        RestoreDC(dc, saved);
    }
    EndPaint(view, &ps);
    prnNotePaint(view);
}

LRESULT wsCommand(HWND view, WPARAM wp, LPARAM lp)
{
    int id = LOWORD(wp);
    if (id >= kWsCmdBarHTo && id <= kWsCmdThumbDone) return wsOnBarCommand(view, id, lp);
    if (LRESULT r = wsPageCommand(view, id, lp)) return r;
    switch (id) {
    case kWsCmdShowPage: wsOnShowPage(view, lp); return 1;
    case kWsCmdPrevPage:
    case kWsCmdNextPage:
    case kWsCmdFirstPage:
    case kWsCmdLastPage: wsOnTurnPage(view, id); return 1;
    case kWsCmdToEnd: wsScrollToPageEnd(view); return 1;
    case kWsCmdStyleSingle:
    case kWsCmdStyleCont1:
    case kWsCmdStyleCont: wsScrollStyleCmd(view, id); return 1;
    case kWsCmdStyleMenu:
        wsScrollStyleMenu(view, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
        return 1;
    case 176:
    case 181: case 182: case 183: case 184: case 185: case 186: case 187: case 188: case 189:
    case 2250:
    case 2251: wsOnZoomCommand(view, id); return 1;
    case 192:
    case 193: wsOnZoomStepCommand(view, id); return 1;
    // Print and fax jobs.
    case kPrnCmdPrint:
    case kPrnCmdPrintAll: prnOutputPages(view, kPrnJobPrint, id == kPrnCmdPrintAll); return 1;
    case kPrnCmdFax:
    case kPrnCmdFaxAll: faxSendPages(view, id == kPrnCmdFaxAll); return 1;
    case kPrnCmdIgnored: return 1;
    case kWsCmdAutoSave: return wsAutoSaveTick(view);
    case kWsCmdOutputClosed: wsSetToolWnd(view, nullptr); return 1;
    case kWsCmdPageList: {
        // The button acts at the press and gives where it was pressed.
        POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
        if (!lp) GetCursorPos(&p);
        wsPageDropDown(view, p);
        return 1;
    }
    case kWsPageListId:
        wsPageDropDownNotify(view, HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 1;
    // The colour window's commands: the palette onto the page, the style.
    case 20: wsStorePagePalette(view); return 1;
    case 25: clrSwitchStyle(); return 1;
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
    case WM_HSCROLL:
    case WM_VSCROLL: wsOnScroll(view, msg, LOWORD(wp), lp); return 0;
    case WM_MOUSEWHEEL: return wsOnMouseWheel(view, wp, lp) ? 0 : DefWindowProcA(view, msg, wp, lp);
    case WM_COMMAND: return wsCommand(view, wp, lp);
    case WM_MOUSEMOVE:
        rulSetPositions(view, lp);
        return DefWindowProcA(view, msg, wp, lp);
    case kWsMsgEndMode:
    case kWsMsgCommit:
    case kWsMsgModeEntered: return 0;
    default: return DefWindowProcA(view, msg, wp, lp);
    }
}
