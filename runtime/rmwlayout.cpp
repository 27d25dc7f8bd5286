// The runtime frame's areas and the layout of its children: tool bar,
// message line, command window, navigation pane and the MDI client.
#include "runtime/rmwframe.h"
#include "foundation/cfg.h"
#include "model/envsetup.h"
#include "fillin/ibmsgtext.h"
#include "fillin/msgline.h"
#include "runtime/navpane.h"
#include <cstdlib>
#include "workspace/docframe.h"

namespace {
// Pixels the documents keep at the right edge however wide the navigation pane grows.
const int kMinDocWidth = 43;

// Gives the outer height, or 0 without a window; a hidden bar still has its full height, so
// callers test the tool flags before reserving room.
int windowHeight(HWND w)
{
    RECT r;
    return w && GetWindowRect(w, &r) ? r.bottom - r.top : 0;
}

// Stores the handle in the frame's own record, which is locked for the write; without a record
// nothing happens.
void setMsgLine(HWND frame, HWND line)
{
    GmLock<RtFrameData> r(reinterpret_cast<GmHandle>(GetWindowLongPtrA(frame, kRmwLongRecord)));
    if (r) r->msgLine = line;
}

void moveTo(HWND w, const RECT& r)
{
    if (w) MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

HWND clientOf(HWND frame) { return FindWindowExA(frame, nullptr, "MDICLIENT", nullptr); }

// The documents' area moved as the bars around it came and went: what the
// system carried over from the old place is not trusted, the documents and
// everything in them (page views, rulers) are drawn again.
void moveClient(HWND client, const RECT& r)
{
    if (!client) return;
    // The old place is read before the move and mapped from screen to parent coordinates, since r
    // is in the parent's; otherwise the comparison below would nearly always report a change.
    RECT was;
    GetWindowRect(client, &was);
    MapWindowPoints(nullptr, GetParent(client), reinterpret_cast<POINT*>(&was), 2);
    moveTo(client, r);
    if (!EqualRect(&was, &r)) RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
}  // namespace

// Computes one area from the present window heights, pane width and tool flags, and moves nothing.
// Callers therefore have to bring the bars to their final size first.
void rmwGetAreaRect(HWND frame, int area, RECT* out)
{
    RECT c = {};
    GetClientRect(frame, &c);
    // All areas start one pixel above the client area, so that pixel is part of every top computed
    // below.
    c.top -= 1;
    const int16_t flags = rmwGetToolFlags(frame);
    const int T = windowHeight(rmwGetToolBar(frame));
    const int M = rmwGetMsgLineHeight(frame);
    const int C = rmwCmdWinHeight();
    HWND pane = navPaneWindow();
    const int N = pane ? navPaneWidth() : 0;
    const int R = c.right;
    RECT r = c;
    switch (area) {
    // The line reaches past the client area at the sides and bottom. In an 800 by 600 client with
    // M = 20 it runs from -1 to 801 across and from 580 to 602 down.
    case kRmwAreaMsgLine:
        r.top = r.bottom - M;
        r.left -= 1;
        r.right += 1;
        r.bottom += 2;
        break;
    case kRmwAreaToolBar:
        r.left -= 1;
        r.right += 1;
        r.bottom = r.top + T;
        break;
    case kRmwAreaCmdWin:
        if (pane) r.left += N + 3;
        if (flags & kRmwFlagToolBar) r.top += T;
        r.bottom = r.top + C;
        break;
    // With T = 28, C = 20, M = 20, all three flags set and a 600 pixel high client, top is -1 + 28
    // + 23 = 50 and bottom is 580. The extra 3 is the gap below the command window; the same gap
    // separates the pane.
    case kRmwAreaDocs:
        if (flags & kRmwFlagToolBar) r.top += T;
        if (flags & kRmwFlagCmdWin) r.top += C + 3;
        if (flags & kRmwFlagMsgLine) r.bottom -= M;
        if (pane) {
            r.left += N + 3;
            if (r.left > R - kMinDocWidth) r.left = R - kMinDocWidth;
        }
        break;
    case kRmwAreaNavPane:
        if (flags & kRmwFlagToolBar) r.top += T;
        if (flags & kRmwFlagMsgLine) r.bottom -= M;
        if (pane) {
            // With R = 400 and N = 390 the limit is 357, so the pane ends at 390 - 43 = 347, while
            // the documents start at 357.
            r.right = r.left + N;
            if (r.right > R - kMinDocWidth) r.right -= kMinDocWidth;
        }
        break;
    default: break;
    }
    *out = r;
}

void rmwLayout(HWND frame)
{
    if (!frame) return;
    const int16_t flags = rmwGetToolFlags(frame);
    HWND bar = rmwGetToolBar(frame);
    // The tool bar resizes itself first, because the areas computed below read its height.
    if ((flags & kRmwFlagToolBar) && rmwToolBarShown(frame)) SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    RECT r;
    if (flags & kRmwFlagMsgLine) {
        rmwGetAreaRect(frame, kRmwAreaMsgLine, &r);
        moveTo(rmwGetMsgLine(frame), r);
    }
    rmwGetAreaRect(frame, kRmwAreaDocs, &r);
    moveClient(clientOf(frame), r);
    if (navPaneWindow()) {
        rmwGetAreaRect(frame, kRmwAreaNavPane, &r);
        moveTo(navPaneWindow(), r);
    }
    // A minimized frame has no useful client area, so the command window keeps its place until the
    // next layout.
    if (rmwCmdWin() && !IsIconic(frame)) {
        rmwGetAreaRect(frame, kRmwAreaCmdWin, &r);
        rmwCmdWinPlace(&r);
    }
}

// Does nothing while a line exists. The window is created at the computed place, then recorded and
// flagged, and only then is the relayout run, which reads both.
void rmwShowStatus(HWND frame, bool relayout)
{
    if (rmwGetMsgLine(frame)) return;
    RECT r;
    rmwGetAreaRect(frame, kRmwAreaMsgLine, &r);
    HWND line = msgwCreate(frame, reinterpret_cast<HFONT>(GetWindowLongPtrA(frame, kRmwLongFont)), &r, 0);
    setMsgLine(frame, line);
    // The flag follows the result of the creation, so a failure reserves no strip for a missing
    // line, and the stored setting below stays as it was.
    rmwSetToolFlag(frame, kRmwFlagMsgLine, line != nullptr);
    if (line) {
        envSetToolFlags(static_cast<uint16_t>(envGetToolFlags() | kRmwFlagMsgLine));
        char text[256];
        fisGetMsgText(text, sizeof text);
        msgwSetText(text);
    }
    if (relayout) rmwLayout(frame);
}

// The flags are cleared even when no line exists. Clearing the frame's flag before the relayout
// lets the documents take over the strip.
void rmwHideStatus(HWND frame, bool relayout)
{
    HWND line = rmwGetMsgLine(frame);
    if (line) DestroyWindow(line);
    setMsgLine(frame, nullptr);
    rmwSetToolFlag(frame, kRmwFlagMsgLine, false);
    envSetToolFlags(static_cast<uint16_t>(envGetToolFlags() & ~kRmwFlagMsgLine));
    if (relayout) rmwLayout(frame);
}

void rmwToggleStatus(HWND frame)
{
    if (rmwGetMsgLine(frame)) rmwHideStatus(frame, true);
    else rmwShowStatus(frame, true);
}

void rmwShowToolBar(HWND frame, bool relayout)
{
    HWND bar = rmwGetToolBar(frame);
    if (!bar) return;
    ShowWindow(bar, SW_SHOW);
    rmwSetToolFlag(frame, kRmwFlagToolBar, true);
    if (relayout) rmwLayout(frame);
}

void rmwHideToolBar(HWND frame, bool relayout)
{
    HWND bar = rmwGetToolBar(frame);
    if (bar) ShowWindow(bar, SW_HIDE);
    // The hidden bar keeps its window and height; clearing this flag is what gives its room to the
    // other areas.
    rmwSetToolFlag(frame, kRmwFlagToolBar, false);
    if (relayout) rmwLayout(frame);
}

void rmwToggleToolBar(HWND frame)
{
    if (rmwToolBarShown(frame)) rmwHideToolBar(frame, true);
    else rmwShowToolBar(frame, true);
}

// The width stored at the last exit ("%d %s": width and project path).
int rmwStoredPaneWidth(int fallback)
{
    char text[kCfgMaxText] = "";
    if (cfgGetStr("nav_ctrl", text) > 0) {
        // Reading stops at the blank, so "180 " followed by a path gives 180; zero, a negative
        // number or text without a leading number gives the fallback.
        const int w = atoi(text);
        return w > 0 ? w : fallback;
    }
    return cfgIntExists("nav_ctrl") ? cfgGetInt("nav_ctrl") : fallback;
}

// Takes only top and bottom from the pane's area. The width is the live pane's, else the stored
// one, else 80, and the limit that protects the documents is not applied here.
void rmwNavPaneRect(HWND frame, RECT* out)
{
    RECT r;
    rmwGetAreaRect(frame, kRmwAreaNavPane, &r);
    int width = 80;
    if (navPaneWindow()) width = navPaneWidth();
    else width = rmwStoredPaneWidth(width);
    r.left = 0;
    r.right = width;
    *out = r;
}
