// The drag-zoom mode: its procedure, the percent of a dragged rectangle and
// applying it.
#include "editing/dragzoom.h"
#include <algorithm>
#include "editing/edtrack.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "model/envsetup.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Lets the user drag a rectangle on the page and zooms the view until it fills the window.
// wsDragZoomEnter nests dzModeProc; a press tracks the rectangle in onPress, and dzApplyRect gets
// a percent from dzZoomPercent, sets the zoom and posts the end message, on which zoomLeave
// removes the mode. An empty rectangle changes nothing and leaves the mode on for another try.
const COLORREF kDzBand = 0xC4C4C4;

// For these commands dzModeProc ends the mode before passing them on; others, apart from 180,
// reach the base procedure with the mode still on.
bool leavesFirst(int id)
{
    return id == 176 || id == 179 || (id >= 181 && id <= 189) || id == 2250 || id == 2251;
}

void zoomLeave(HWND view)
{
    // The end message is posted, so the mode may already be gone when it arrives; a second leave
    // then does nothing.
    if (wsGetMode(view) != kDzMode) return;
    wsNestMode(view, kDzMode, nullptr, false);
    wsSetModeCursor(view);
}

void onPress(HWND view, LPARAM lp)
{
    SetFocus(view);
    const int k = wndTrackLeftClick(view, lp);
    if (k == 2) {
        PostMessageA(view, kWsMsgEndMode, 0, 0);
        return;
    }
    if (k == 1) return;
    PagePoint pts[2] = {};
    edTrackDrag(view, WM_LBUTTONDOWN, lp, wsIsSnapOn(view), wsGetDivisions(view), pts, edFbRect, nullptr, false,
                kDzBand);
    // The drag can run in any direction, so the corners are sorted; dzApplyRect refuses a
    // rectangle whose right is not past its left.
    PageRect r = {std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
                  std::max(pts[0].y, pts[1].y)};
    dzApplyRect(view, &r);
}
}  // namespace

int16_t dzZoomPercent(int16_t currentPercent, int16_t zoomCode, int32_t clientW, int32_t clientH, int32_t rectW,
                      int32_t rectH)
{
    if (rectW <= 0 || rectH <= 0) return 0;
    const double factor = std::min(static_cast<double>(clientW) / rectW, static_cast<double>(clientH) / rectH);
    const int current = (zoomCode == -100 || zoomCode == -101 || currentPercent <= 0) ? 100 : currentPercent;
    const double p = current * factor;
    // Capped before the cast, as a tiny rectangle can give a product too large for an int. At 100
    // percent, an 800 by 600 window and a 200 by 100 rectangle give min(4, 6) * 100 = 400.
    const int v = p >= 800.0 ? 800 : static_cast<int>(p);
    return static_cast<int16_t>(std::min(std::max(v, 10), 800));
}

bool dzApplyRect(HWND view, const PageRect* rect)
{
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return false;
    RECT client;
    GetClientRect(view, &client);
    RECT dev = {0, 0, 0, 0};
    HDC dc = wsGetDC(view);
    if (!dc) return false;
    // The client size is in device pixels, so the rectangle is converted before the two are
    // compared.
    wsPageRectToDev(view, dc, rect, &dev);
    ReleaseDC(view, dc);
    const int16_t percent = dzZoomPercent(wsGetZoomPercent(view), wsGetZoomCodeWord(view), client.right,
                                          client.bottom, std::abs(dev.right - dev.left), std::abs(dev.bottom - dev.top));
    if (percent <= 0) return false;
    const PageRect keep = *rect;
    wsSetZoom(view, kDzZoomCode, percent, nullptr, &keep, 1);
    wsScrollToPagePoint(view, PagePoint{rect->left, rect->top});
    rulInvalidateAll(view);
    PostMessageA(view, kWsMsgEndMode, 0, 0);
    InvalidateRect(view, nullptr, TRUE);
    return true;
}

void wsDragZoomEnter(HWND view)
{
    if (!wsGetState(view) || wsGetMode(view) == kDzMode) return;
    wsNestMode(view, kDzMode, dzModeProc, true);
    wsSetZoomCodeWord(view, kDzZoomCode);
    envSetZoomCode(kDzZoomCode);
    wsSetModeCursor(view);
}

LRESULT CALLBACK dzModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN: onPress(view, lp); return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == 180) return 0;
        if (leavesFirst(id)) zoomLeave(view);
        return wsCallBaseProc(view, msg, wp, lp);
    }
    case kWsMsgEndMode: zoomLeave(view); return 0;
    case kWsMsgModeEntered: tboxClearSel(); return 0;
    default: return wsCallBaseProc(view, msg, wp, lp);
    }
}
