// The button list window: creation, painting, presses, auto-repeat,
// drag-out of object tools, right clicks and hover tips.
#include <windowsx.h>
#include <algorithm>
#include <cstring>
#include "foundation/app.h"
#include "workspace/docframe.h"
#include "foundation/bmp.h"
#include "foundation/drw3d.h"
#include "foundation/hovtip.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "workspace/bl.h"
#include "workspace/wsedithooks.h"

namespace {
// Both timers run on the list window, so their ids must differ. blWndProc acts on the hover timer,
// while runRepeat picks the repeat timer out of its own message loop.
enum { kHoverTimer = 100, kRepeatTimer = 1, kHoverMs = 500 };

// One armed list for the whole program.
HWND g_armed = nullptr;
// The item seen when the hover timer was armed or at its last tick; -1 while nothing is armed.
int g_hoverItem = -1;

HFONT fontOf(HWND list) { return reinterpret_cast<HFONT>(GetWindowLongA(list, kBlLongFont)); }

// Zero until blCreate stores the handle and again after blOnDestroy clears it; blWndProc relies on
// that to tell whether a list is ready.
GmHandle stateHandle(HWND list) { return reinterpret_cast<GmHandle>(GetWindowLongA(list, kBlLongState)); }

bool item(HWND list, int i, ToolEntry* out) { return blCopyItem(list, i, out) != 0; }

bool lit(const ToolEntry& e) { return e.enabled != 0; }
// An entry with zero flags is an empty slot: it is neither drawn nor pressable.
bool usable(const ToolEntry& e) { return e.flags != 0 && lit(e); }

// Safe to call with nothing armed. The IsWindow test covers an armed list that has since been
// destroyed.
void disarm()
{
    if (g_armed && IsWindow(g_armed)) KillTimer(g_armed, kHoverTimer);
    g_armed = nullptr;
    g_hoverItem = -1;
}

// Posted, so the parent acts after the press handler has finished. The WORD cast stops a negative
// command from spreading into the high word: -1 travels as 0x0000FFFF.
void postListCmd(HWND list, int16_t cmd, LPARAM lp)
{
    PostMessageA(GetParent(list), WM_COMMAND, static_cast<WORD>(cmd), lp);
}

// Unlike postListCmd, this returns after the parent has handled the command, and that handling may
// destroy the list. Callers test IsWindow afterwards.
void send(HWND list, int16_t cmd, LPARAM lp)
{
    SendMessageA(GetParent(list), WM_COMMAND, static_cast<WORD>(cmd), lp);
}

// Each coordinate is cut to 16 bits. GET_X_LPARAM and GET_Y_LPARAM restore the sign, so -20 on a
// monitor to the left is packed as 0xFFEC and read back as -20.
LPARAM screenPos(HWND list, LPARAM clientPos)
{
    POINT p = {GET_X_LPARAM(clientPos), GET_Y_LPARAM(clientPos)};
    ClientToScreen(list, &p);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Inverting twice restores the pixels, so calls must come in pairs with no repaint of the item in
// between.
void invertItem(HWND list, int i)
{
    if (i < 0) return;
    RECT r;
    blItemRect(list, i, &r);
    if (HDC dc = GetDC(list)) {
        InvertRect(dc, &r);
        ReleaseDC(list, dc);
    }
}

// Sunken while pressed: shadow on the top and left, highlight on the bottom
// and right.
void drawPressed(HWND list, int i, bool pressed)
{
    // Item -1 means no button and draws nothing, which lets trackPressed pass its results on
    // unchecked.
    if (i < 0) return;
    RECT r;
    blItemRect(list, i, &r);
    HDC dc = GetDC(list);
    if (!dc) return;
    // A flat button loses its frame by being overdrawn in the face colour at once. Other styles
    // are invalidated, so their normal look returns with the next WM_PAINT.
    if (pressed) {
        drw3DFrame(dc, &r, 0, 1);
    } else if ((blGetStyle(list) & kBlStyleFlat) == kBlStyleFlat) {
        HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
        FrameRect(dc, &r, face);
    } else {
        InvalidateRect(list, &r, TRUE);
    }
    ReleaseDC(list, dc);
}

void drawDropMark(HDC dc, const RECT& r)
{
    int cx = r.right - 5, y = r.bottom - 4;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Rows of 5, 3 and 1 pixels form a triangle pointing down. With right and bottom both 24, cx
    // is 19 and y is 20, so the top row covers x 17 to 21 at y 19 and the tip is at x 19, y 21.
    const int widths[] = {5, 3, 1};
    for (int row = 0; row < 3; ++row) {
        RECT line = {cx - widths[row] / 2, y - 1 + row, cx + widths[row] / 2 + 1, y + row};
        FillRect(dc, &line, black);
    }
}

void blOnPaint(HWND list)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    if (!dc) return;
    // Even with nothing to paint, EndPaint must match the successful BeginPaint.
    if (IsRectEmpty(&ps.rcPaint)) {
        EndPaint(list, &ps);
        return;
    }
    uint16_t style = blGetStyle(list);
    RECT client;
    GetClientRect(list, &client);
    // Lists that are not popups get a two-pixel groove along the top edge, shadow above highlight.
    if (!(style & kBlStylePopup)) {
        RECT line = {client.left, 0, client.right, 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
        line = {client.left, 1, client.right, 2};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
    HGDIOBJ oldFont = fontOf(list) ? SelectObject(dc, fontOf(list)) : nullptr;
    int n = blGetCount(list);
    for (int i = 0; i < n; ++i) {
        ToolEntry e;
        if (!item(list, i, &e) || !e.flags) continue;
        RECT r, grown, meet;
        blItemRect(list, i, &r);
        grown = r;
        // Growing by a pixel also catches items that merely touch the update area. An item ending
        // at x 24 does not intersect an area starting at 24, but grown to 25 it does.
        InflateRect(&grown, 1, 1);
        if (!IntersectRect(&meet, &grown, &ps.rcPaint)) continue;
        blDrawItem(list, dc, e, r, style);
    }
    if (oldFont) SelectObject(dc, oldFont);
    // The selection mark inverts what is already painted, so it has to follow the item loop. It
    // stays one pixel inside the item and leaves the frame alone.
    int sel = blGetSel(list);
    if (sel >= 0 && sel < n) {
        RECT r;
        blItemRect(list, sel, &r);
        InflateRect(&r, -1, -1);
        InvertRect(dc, &r);
    }
    EndPaint(list, &ps);
}

// ---- Presses ----

int trackPressed(HWND list, int pressed, UINT upMsg)
{
    // The item now shown as pressed, or -1 while the pointer is off every usable button. The
    // caller has already drawn the first one pressed.
    int current = pressed;
    SetCapture(list);
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // WM_QUIT is put back so that the outer message loop sees it too and the program can
            // end.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == upMsg) {
            POINT p = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            // The coordinates belong to the window that got the message, so they are converted
            // before hit testing in the list.
            if (m.hwnd != list) MapWindowPoints(m.hwnd, list, &p, 1);
            int over = blHitTest(list, p.x, p.y);
            ToolEntry e;
            // Empty and disabled entries count as no button, so sliding onto one releases the
            // current button without pressing another.
            if (over >= 0 && (!item(list, over, &e) || !usable(e))) over = -1;
            if (over != current) {
                drawPressed(list, current, false);
                drawPressed(list, over, true);
                current = over;
            }
            // Tested after the hit test, so the result reflects where the button was released and
            // not the last move before it.
            if (m.message == upMsg) break;
            continue;
        }
        // Other mouse messages are swallowed, so a second button or a double click cannot start
        // another action during the press.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        // A dispatched message may have destroyed the list. Callers must check IsWindow before
        // using the result, because -1 also means a release off the buttons.
        if (!IsWindow(list)) return -1;
    }
    ReleaseCapture();
    return current;
}

void runRepeat(HWND list, int i, const ToolEntry& e)
{
    int16_t interval = blGetRepeatInterval(list);
    // A repeat interval of zero or less falls back to 40 ms.
    SetTimer(list, kRepeatTimer, interval > 0 ? interval : 40, nullptr);
    SetCapture(list);
    RECT r;
    blItemRect(list, i, &r);
    int tick = 0;
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // The tick is handled here rather than dispatched, since blWndProc ignores this timer id.
        if (m.message == WM_TIMER && m.hwnd == list && m.wParam == kRepeatTimer) {
            ++tick;
            invertItem(list, i);
            // The parent receives 1, 2, 3 and so on as lParam, one per tick. The item is inverted
            // for as long as the parent takes to handle the command.
            send(list, e.command, tick);
            if (!IsWindow(list)) return;
            invertItem(list, i);
            continue;
        }
        if (m.message == WM_LBUTTONUP) break;
        if (m.message == WM_MOUSEMOVE) {
            POINT p = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            if (m.hwnd != list) MapWindowPoints(m.hwnd, list, &p, 1);
            // Sliding off the button ends the repeat just as releasing it does.
            if (!PtInRect(&r, p)) break;
            continue;
        }
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (!IsWindow(list)) return;
    }
    // The closing command carries 1 in the high word, which sets it apart from the early ticks.
    // After three ticks lParam is 4 in the low word and 1 in the high word, or 0x00010004.
    send(list, e.command, MAKELPARAM(static_cast<WORD>(tick + 1), 1));
    if (!IsWindow(list)) return;
    ReleaseCapture();
    KillTimer(list, kRepeatTimer);
}

// Dragging an object tool out onto the page view; answers whether the drag
// ended back on the same button.
bool runDragOut(HWND list, int i, const ToolEntry& e)
{
    // Undone by the matching call after the loop; the button stays inverted for the whole drag.
    invertItem(list, i);
    SetCapture(list);
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(list, GWLP_HINSTANCE));
    HCURSOR paste = LoadCursorA(inst, "paste");
    HCURSOR stop = LoadCursorA(inst, "stop");
    // The system arrow and no-entry cursors stand in when the module lacks its own.
    if (!paste) paste = LoadCursor(nullptr, IDC_ARROW);
    if (!stop) stop = LoadCursor(nullptr, IDC_NO);
    HCURSOR old = SetCursor(paste);
    HWND frame = mwGetFrame();
    bool entered = false, moved = false, overView = false, onButton = false;
    int32_t box[5] = {0, 0, 0, 0, 0};   // record pointer, then the rectangle
    PageRect rect = {0, 0, 0, 0};
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) {
            if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (!IsWindow(list)) return false;
            continue;
        }
        POINT p = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        if (m.hwnd != list) MapWindowPoints(m.hwnd, list, &p, 1);
        RECT client;
        GetClientRect(list, &client);
        if (m.message == WM_MOUSEMOVE) moved = true;
        if (PtInRect(&client, p)) {
            overView = false;
            SetCursor(paste);
        } else {
            int over = 0;
            // The answer comes back through the pointer to a local variable, so this must be sent
            // and not posted. Without an answer, over stays 0 and the stop cursor is shown.
            if (frame) SendMessageA(frame, WM_COMMAND, 79, reinterpret_cast<LPARAM>(&over));
            overView = over != 0;
            if (overView) {
                // Done once per drag, on first reaching the view. The command goes out in r4[0]
                // and the same array is read back as a rectangle; if r4[0] still holds the
                // command, the left edge is taken as 0.
                if (!entered) {
                    entered = true;
                    SendMessageA(frame, WM_COMMAND, 76, 0);
                    int32_t r4[4] = {e.command, 0, 0, 0};
                    SendMessageA(frame, WM_COMMAND, 78, reinterpret_cast<LPARAM>(r4));
                    rect = {r4[0] == e.command ? 0 : r4[0], r4[1], r4[2], r4[3]};
                }
                SetCursor(paste);
                HWND view = mwGetActiveWs();
                POINT s = p;
                ClientToScreen(list, &s);
                if (view) ScreenToClient(view, &s);
                PagePoint pp;
                dcDevToPagePt(MAKELPARAM(static_cast<WORD>(s.x), static_cast<WORD>(s.y)), &pp);
                // The size is kept and the top left corner moves to the pointer. A 100 by 50
                // rectangle at page point 300, 200 becomes 300, 200, 400, 250.
                int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
                rect = {pp.x, pp.y, pp.x + w, pp.y + h};
            } else {
                SetCursor(stop);
            }
        }
        if (m.message == WM_LBUTTONUP) {
            onButton = blHitTest(list, p.x, p.y) == i;
            break;
        }
    }
    invertItem(list, i);
    SetCursor(old);
    ReleaseCapture();
    // The drop needs a real move that ended over the view. Both box and copy are locals whose
    // addresses are handed over, so the message has to be sent while they still exist.
    if (moved && overView && frame) {
        ToolEntry copy = e;
        box[0] = static_cast<int32_t>(reinterpret_cast<intptr_t>(&copy));
        box[1] = rect.left;
        box[2] = rect.top;
        box[3] = rect.right;
        box[4] = rect.bottom;
        SendMessageA(frame, WM_COMMAND, 77, reinterpret_cast<LPARAM>(box));
    }
    return onButton;
}

void finishPress(HWND list, int result, LPARAM pressLp)
{
    // A release off the buttons leaves nothing selected.
    if (result < 0) {
        blSetSel(list, -1);
        return;
    }
    drawPressed(list, result, false);
    ToolEntry e;
    if (!item(list, result, &e) || !usable(e)) return;
    // With kBlScreenPos the parent gets the screen position where the button went down, not where
    // it was released; otherwise it gets the entry's objType.
    postListCmd(list, e.command, (e.flags & kBlScreenPos) ? screenPos(list, pressLp) : e.objType);
    if (e.flags & kBlSticky) blSetSel(list, static_cast<int16_t>(result));
}

void blOnLButtonDown(HWND list, LPARAM lp)
{
    disarm();
    // Comes before the hit test, so a press on an empty part of the list clears the selection as
    // well.
    blClearSel(list);
    int i = blHitTest(list, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    ToolEntry e;
    if (i < 0 || !item(list, i, &e) || !usable(e)) return;
    // The flags are tested in a fixed order: an entry with kBlRepeat never reaches the
    // kBlObjectTool or kBlAtPress branches.
    if (e.flags & kBlRepeat) {
        invertItem(list, i);
        int how = wndTrackLeftClick(list, lp);
        if (!IsWindow(list)) return;
        // A nonzero answer gives one command with lParam 0; zero starts the repeat, whose ticks
        // count from 1.
        if (how) send(list, e.command, 0);
        else runRepeat(list, i, e);
        if (!IsWindow(list)) return;
        invertItem(list, i);
        return;
    }
    int result = i;
    if (e.flags & kBlObjectTool) {
        int how = wndTrackLeftClick(list, lp);
        if (!IsWindow(list)) return;
        // A drag that ended away from its button is finished here. A click, or a drag that came
        // back, goes on as an ordinary press of item i.
        if (!how && !runDragOut(list, i, e)) return;
        if (!IsWindow(list)) return;
        drawPressed(list, i, true);
    } else if (e.flags & kBlAtPress) {
        // This kind acts on button down without tracking the release, and passes the screen
        // position whether or not kBlScreenPos is set.
        drawPressed(list, i, true);
        if (e.flags & kBlSticky) blSetSel(list, static_cast<int16_t>(i));
        drawPressed(list, i, false);
        postListCmd(list, e.command, screenPos(list, lp));
        blInvalidateItem(list, i);
        return;
    } else {
        drawPressed(list, i, true);
        // The result may be a different item, since releasing over another usable button chooses
        // that one. That is why both the first item and the selection are redrawn below.
        result = trackPressed(list, i, WM_LBUTTONUP);
        if (!IsWindow(list)) return;
    }
    finishPress(list, result, lp);
    blInvalidateItem(list, i);
    blInvalidateItem(list, blGetSel(list));
}

void blOnRButtonDown(HWND list, LPARAM lp)
{
    disarm();
    int i = blHitTest(list, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    ToolEntry e;
    if (i < 0 || !item(list, i, &e) || !usable(e) || !e.altCommand) return;
    blClearSel(list);
    drawPressed(list, i, true);
    int result = trackPressed(list, i, WM_RBUTTONUP);
    if (!IsWindow(list)) return;
    drawPressed(list, result, false);
    // Unlike a left press, the release must be over the same item. The position passed on is where
    // the press began, in client coordinates.
    if (result == i) postListCmd(list, e.altCommand, lp);
    blInvalidateItem(list, i);
}

void blOnRButtonUp(HWND list, LPARAM lp)
{
    // The utility menu opens on empty parts of the list. The release that ends a tracked right
    // press does not arrive here, because trackPressed consumes it.
    if (blHitTest(list, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)) >= 0) return;
    POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(list, &p);
    wsEditUtilityMenu(list, p);
}

// ---- Hover tips ----

bool listHasAttention(HWND list)
{
    HWND focus = GetFocus(), parent = GetParent(list), active = GetActiveWindow();
    // The null test on active keeps a missing active window from matching a null frame.
    return focus == list || focus == parent || active == parent || (active && active == mwGetFrame());
}

void blOnMouseMove(HWND list, LPARAM lp)
{
    if (!listHasAttention(list)) return;
    int i = blHitTest(list, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    // Moves within an armed list do not restart the timer; blOnHoverTick compares items instead.
    // Arming a list first disarms whichever one held the timer.
    if (i >= 0 && g_armed != list) {
        disarm();
        g_armed = list;
        g_hoverItem = i;
        SetTimer(list, kHoverTimer, kHoverMs, nullptr);
    } else if (i < 0 && g_armed == list) {
        disarm();
    }
}

void showItemTip(HWND list, int i, int cursorY)
{
    ToolEntry e;
    if (!item(list, i, &e)) return;
    RECT r;
    blItemRect(list, i, &r);
    // Flat buttons get a raised frame while their tip is up; hideTip paints it over again.
    if ((blGetStyle(list) & kBlStyleFlat) == kBlStyleFlat && lit(e)) {
        if (HDC dc = GetDC(list)) {
            drw3DFrame(dc, &r, 1, 1);
            ReleaseDC(list, dc);
        }
    }
    // The tip drops in steps of a third of the item height. At height 24 a pointer 10 pixels below
    // the item's top gives 10 / 8 = 1 step, so 8 pixels below its bottom. Heights under 3 skip the
    // division by zero.
    int32_t third = blGetItemHeight(list) / 3;
    int32_t y = r.bottom + (third ? ((cursorY - r.top) / third) * third : 0);
    POINT at = {r.left, y};
    ClientToScreen(list, &at);
    // On the screen: the tip hangs below the list, outside its window.
    hovTipShow(nullptr, at.x, at.y, e.tip, fontOf(list), GetSysColor(COLOR_INFOTEXT), GetSysColor(COLOR_INFOBK));
}

void hideTip(HWND list, int i)
{
    hovTipHide(nullptr);
    if (i < 0 || (blGetStyle(list) & kBlStyleFlat) != kBlStyleFlat) return;
    RECT r;
    blItemRect(list, i, &r);
    if (HDC dc = GetDC(list)) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        ReleaseDC(list, dc);
    }
}

void runTip(HWND list, int i)
{
    POINT c;
    GetCursorPos(&c);
    ScreenToClient(list, &c);
    showItemTip(list, i, c.y);
    // Capture brings in moves outside the list too, which is how the loop notices that the pointer
    // has left.
    SetCapture(list);
    int shown = i;
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // These two are dropped so that they do not count as input that ends the tip.
        if (m.message == WM_SETCURSOR || m.message == 0x0118) continue;
        if (m.message == WM_MOUSEMOVE) {
            POINT p = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            if (m.hwnd != list) MapWindowPoints(m.hwnd, list, &p, 1);
            RECT client;
            GetClientRect(list, &client);
            int over = PtInRect(&client, p) ? blHitTest(list, p.x, p.y) : -1;
            // Leaving the items keeps shown set, so the tip is hidden after the loop.
            if (over < 0) break;
            if (over != shown) {
                hideTip(list, shown);
                shown = over;
                showItemTip(list, shown, p.y);
            }
            continue;
        }
        // Anything else ends the tip and still reaches its target.
        hideTip(list, shown);
        // Marks the tip as already hidden, so the call after the loop is skipped.
        shown = -1;
        PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
        break;
    }
    if (shown >= 0) hideTip(list, shown);
    ReleaseCapture();
}

void blOnHoverTick(HWND list)
{
    POINT c;
    GetCursorPos(&c);
    // Also catches a pointer that left the list without a further move message, or another window
    // now covering it.
    if (WindowFromPoint(c) != list || g_armed != list) {
        disarm();
        return;
    }
    ScreenToClient(list, &c);
    int i = blHitTest(list, c.x, c.y);
    if (i < 0) {
        disarm();
        return;
    }
    // The pointer has to be on the same item at two looks in a row. Armed on item 2 but found on
    // item 3 at the first tick, it waits another 500 ms before showing the tip for item 3.
    if (i != g_hoverItem) {
        g_hoverItem = i;
        return;
    }
    // The timer must stop before runTip starts, because its loop treats a timer message as a
    // reason to end the tip.
    disarm();
    runTip(list, i);
}

void blOnDestroy(HWND list)
{
    int16_t area = blGetOwnerArea(list);
    HWND parent = GetParent(list);
    // Sent while the items and state still exist, so the parent can still read them. A list with
    // owner area 0 skips this notice but still posts the later one.
    if (area) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(kBlCmdDestroying, area), reinterpret_cast<LPARAM>(list));
    if (g_armed == list) disarm();
    GmHandle s = stateHandle(list);
    // The items handle is kept in the state block, so the items must be freed before the state.
    gmFree(blGetItems(list));
    gmFree(s);
    // Messages that arrive after this, such as WM_NCDESTROY, then go to DefWindowProcA instead of
    // handlers that need the state.
    SetWindowLongA(list, kBlLongState, 0);
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(kBlCmdDestroyed, area), reinterpret_cast<LPARAM>(list));
}

void blOnCommand(HWND list, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) == kBlCmdPassOn) PostMessageA(GetParent(list), WM_COMMAND, kBlCmdPassOn, lp);
    else if (LOWORD(wp) == kBlCmdClose) PostMessageA(list, WM_CLOSE, 0, 0);
}
}  // namespace

void blDrawItem(HWND list, HDC dc, const ToolEntry& e, const RECT& r, uint16_t style)
{
    if (!e.flags) return;
    // The face field may fill its whole array with no terminator, so the copy has one extra zero
    // byte.
    char face[sizeof e.face + 1] = {};
    memcpy(face, e.face, sizeof e.face);
    // For a text button face is the caption; otherwise it names the bitmap resource to draw.
    if (e.flags & kBlText) {
        RECT in = r;
        InflateRect(&in, -4, -4);
        FillRect(dc, &in, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT text = r;
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, face, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else if (lit(e)) {
        bmpDrawSysResource(list, dc, face, r.left, r.top, r.right - r.left, r.bottom - r.top, 9, SRCCOPY);
    } else {
        bmpDrawResourceDisabled(list, dc, face, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (e.flags & kBlColour) {
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(e.colour));
        // A strip five pixels high, two pixels in from the sides and bottom. In a 24 by 24 item at
        // the origin it runs from 2, 17 to 22, 22.
        RECT strip = {r.left + 2, r.bottom - 7, r.right - 2, r.bottom - 2};
        FillRect(dc, &strip, b);
        DeleteObject(b);
    }
    if (e.flags & kBlDropMark) drawDropMark(dc, r);
    if (!lit(e)) return;
    // The top two style bits choose the frame: zero gives a 3D button, kBlStyleBlackFrame a black
    // outline, and other values none. Disabled items have returned before this point.
    uint16_t frame = style & 0xC000;
    if (frame == 0) {
        drw3DButton(dc, &r);
    } else if (frame == kBlStyleBlackFrame) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

ATOM blRegisterClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = blWndProc;
    // The extra bytes hold the state and font handles. Windows clears them for a new window, so
    // stateHandle gives zero until blCreate fills them in.
    wc.cbWndExtra = kBlExtraBytes;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kBlClass;
    return RegisterClassA(&wc);
}

HWND blCreate(HWND parent, HFONT font, int16_t ownerArea, const RECT* rect, uint16_t style,
              const ToolEntry* items, int count, int32_t itemWidth, int32_t itemHeight, bool show)
{
    int columns = 1, rows = 1;
    blGridSize(style, count, &columns, &rows);
    RECT r = rect ? *rect : RECT{0, 0, 0, 0};
    HINSTANCE inst = parent ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE))
                            : GetModuleHandleA(nullptr);
    HWND list;
    if (style & kBlStylePopup) {
        DWORD ws = WS_POPUPWINDOW | WS_DLGFRAME | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        DWORD ex = WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW;
        // A popup takes just its top left corner from rect; its size comes from the grid, with one
        // extra pixel per cell. Four columns of 24 need a client width of 100.
        uint32_t size = wndSizeForClient((itemWidth + 1) * columns, (itemHeight + 1) * rows, ws, ex, false,
                                         false, false);
        list = CreateWindowExA(ex, kBlClass, "", ws, r.left, r.top, LOWORD(size), HIWORD(size), parent,
                               nullptr, inst, nullptr);
    } else {
        list = CreateWindowExA(0, kBlClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<uint16_t>(ownerArea))), inst,
                               nullptr);
    }
    if (!list) {
        msgBoxCaption(parent, "Can not create button list window", "", MB_OK);   // no caption
        return nullptr;
    }
    GmHandle state = reinterpret_cast<GmHandle>(GetWindowLongA(list, kBlLongState));
    if (!state) {
        state = gmReAlloc(nullptr, sizeof(BlState));
        if (!state) {
            DestroyWindow(list);
            return nullptr;
        }
        SetWindowLongA(list, kBlLongState, reinterpret_cast<LONG>(state));
    }
    // With no item size given, items become squares as wide as the shorter client side: a client
    // area of 200 by 26 gives 26 by 26.
    if (itemWidth == 0 && itemHeight == 0) {
        RECT c;
        GetClientRect(list, &c);
        itemWidth = itemHeight = std::min(c.right, c.bottom);
    }
    GmHandle block = nullptr;
    if (count > 0 && items) {
        // The list keeps its own copy of the entries and frees it in blOnDestroy, so the caller's
        // array need not outlive this call.
        block = gmReAlloc(nullptr, static_cast<uint32_t>(count) * sizeof(ToolEntry));
        if (!block) {
            DestroyWindow(list);
            return nullptr;
        }
        GmLock<ToolEntry> e(block);
        memcpy(e.get(), items, static_cast<size_t>(count) * sizeof(ToolEntry));
    }
    SetWindowLongA(list, kBlLongFont, reinterpret_cast<LONG>(font));
    {
        GmLock<BlState> s(state);
        s->items = block;
        // With no entries copied the count is 0, whatever the caller passed.
        s->count = static_cast<int16_t>(block ? count : 0);
        s->itemWidth = itemWidth;
        s->itemHeight = itemHeight;
        s->selected = -1;
        s->style = style;
        s->ownerArea = ownerArea;
        s->repeatInterval = 40;
    }
    // Shown last, so the first paint finds the font, items and sizes in place.
    if (show) ShowWindow(list, SW_SHOWNORMAL);
    return list;
}

HWND blCreateShown(HWND parent, HFONT font, int16_t ownerArea, const RECT* rect, uint16_t style,
                   const ToolEntry* items, int count, int32_t itemWidth, int32_t itemHeight)
{
    return blCreate(parent, font, ownerArea, rect, style, items, count, itemWidth, itemHeight, true);
}

LRESULT CALLBACK blWndProc(HWND list, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Handled ahead of the state check, so the parent is told even when creation failed before the
    // state was attached.
    case WM_DESTROY: blOnDestroy(list); return 0;
    default: break;
    }
    // Messages sent while CreateWindowExA is still running arrive before the state exists and get
    // default handling.
    if (!stateHandle(list)) return DefWindowProcA(list, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: blOnPaint(list); return 0;
    case WM_LBUTTONDOWN: blOnLButtonDown(list, lp); return 0;
    case WM_RBUTTONDOWN: blOnRButtonDown(list, lp); return 0;
    case WM_RBUTTONUP: blOnRButtonUp(list, lp); return 0;
    case WM_MOUSEMOVE: blOnMouseMove(list, lp); return 0;
    case WM_TIMER:
        // Repeat ticks are consumed inside runRepeat; one that arrives here late is ignored.
        if (wp == kHoverTimer) blOnHoverTick(list);
        return 0;
    case WM_COMMAND: blOnCommand(list, wp, lp); return 0;
    default: return DefWindowProcA(list, msg, wp, lp);
    }
}
