// The document window's bottom and right bars.
#include "workspace/dbar.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "foundation/str.h"
#include "workspace/doc.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
// Builds the two child dialogs along the document window's bottom and right edges and keeps their
// scroll bars in step with the page view. User actions go up to the document as posted commands,
// and notices come down as WM_COMMAND identifiers that set or query a bar. A scroll action asks
// the document for its line size, moves the thumb within its limits and posts the distance
// actually moved. The bottom bar also shows the page number and accepts a typed one, checked
// against a page count kept in a hidden control.
const char kEditProcProp[] = "qz_btool_edit";

HINSTANCE instanceOf(HWND w) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE)); }

void setInfo(HWND scroll, const SCROLLINFO* in)
{
    if (!scroll || !in) return;
    // Works on a copy so that the size field can be filled in without touching the caller's
    // struct.
    SCROLLINFO si = *in;
    si.cbSize = sizeof si;
    SetScrollInfo(scroll, SB_CTL, &si, TRUE);
}

void setFromInit(HWND scroll, LPARAM lp)
{
    // These values apply when no init data is passed. SIF_DISABLENOSCROLL greys a bar that has
    // nothing to scroll instead of hiding it.
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 100, 20, 0, 0};
    if (const SCROLLINFO* init = reinterpret_cast<const SCROLLINFO*>(lp)) {
        si.nMin = init->nMin;
        // A maximum of 0 is taken as not given and becomes 100.
        si.nMax = init->nMax ? init->nMax : 100;
        si.nPage = init->nPage;
        si.nPos = init->nPos;
    }
    SetScrollInfo(scroll, SB_CTL, &si, TRUE);
}

int32_t posOf(HWND scroll)
{
    SCROLLINFO si = {sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    return scroll && GetScrollInfo(scroll, SB_CTL, &si) ? si.nPos : 0;
}

int32_t scrollPageOf(HWND scroll)
{
    SCROLLINFO si = {sizeof si, SIF_PAGE, 0, 0, 0, 0, 0};
    // Falls back to 20, the same page size the bars are created with by default.
    if (!scroll || !GetScrollInfo(scroll, SB_CTL, &si)) return 20;
    return static_cast<int32_t>(si.nPage);
}

void moveIfChanged(HWND c, int x, int y, int w, int h)
{
    if (!c) return;
    RECT r;
    GetWindowRect(c, &r);
    // GetWindowRect answers in screen coordinates, while the wanted position is relative to the
    // parent. Comparing the two skips moves, and thus repaints, that would change nothing.
    MapWindowPoints(nullptr, GetParent(c), reinterpret_cast<POINT*>(&r), 2);
    if (r.left != x || r.top != y || r.right - r.left != w || r.bottom - r.top != h)
        MoveWindow(c, x, y, w, h, TRUE);
}

// Posted, so the bar's own handler returns before the document acts on the command.
void postCommand(HWND bar, WPARAM id, LPARAM lp) { PostMessageA(GetParent(bar), WM_COMMAND, id, lp); }

int32_t lineFromDoc(HWND bar, int id)
{
    int32_t line = 1;
    // Sent, not posted: the document writes its answer into a local variable that must still
    // exist. If nothing is written, the line size is 1.
    SendMessageA(GetParent(bar), WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&line));
    return line;
}

HWND rightBarOf(HWND bottom)
{
    HWND doc = GetParent(bottom);
    HWND bar = doc ? reinterpret_cast<HWND>(GetWindowLongA(doc, kDocLongRightBar)) : nullptr;
    // The handle stored in the document is checked before use, so a bar that is absent or already
    // destroyed gives null.
    return bar && IsWindow(bar) ? bar : nullptr;
}

// ---- Bottom bar ----

LRESULT CALLBACK editProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC base = reinterpret_cast<WNDPROC>(GetPropA(edit, kEditProcProp));
    // Tab and Enter both confirm the typed page. They are swallowed here, so the edit control
    // never handles them.
    if (msg == WM_CHAR && (wp == 9 || wp == 13)) {
        btoolJump(GetParent(edit));
        return 0;
    }
    // Without this answer the dialog manager would keep Tab and Enter for navigation, and the
    // WM_CHAR branch above would not see them.
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS | (base ? CallWindowProcA(base, edit, msg, wp, lp) : 0);
    if (msg == WM_NCDESTROY) {
        // The original procedure was fetched before the property is removed, so it still receives
        // this last message below.
        RemovePropA(edit, kEditProcProp);
        if (base) SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
    }
    return base ? CallWindowProcA(base, edit, msg, wp, lp) : DefWindowProcA(edit, msg, wp, lp);
}

void btoolOnInit(HWND bar, LPARAM lp)
{
    setFromInit(GetDlgItem(bar, kBtoolScroll), lp);
    HWND dummy = GetDlgItem(bar, kBarDummy);
    ShowWindow(dummy, SW_HIDE);
    EnableWindow(dummy, FALSE);
    // The hidden count control is storage: btoolSetPages writes the page count there and btoolJump
    // reads it back.
    ShowWindow(GetDlgItem(bar, kBtoolCount), SW_HIDE);
    btoolPlace(bar);
    HWND edit = GetDlgItem(bar, kBtoolEdit);
    // The limit applies to typing only; longer texts set by btoolSetPages still fit.
    SendMessageA(edit, EM_LIMITTEXT, 12, 0);
    // The previous procedure is kept as a window property, where editProc looks it up for each
    // message.
    SetPropA(edit, kEditProcProp,
             reinterpret_cast<HANDLE>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc))));
}

void btoolOnSize(HWND bar, int w, int h)
{
    // Items are laid out left to right and the scroll bar takes the rest. For a bar of 600 by 19,
    // the buttons are 21 wide at 0, 21, 132 and 153, the edit box is at 42, and the scroll bar
    // starts at 174 with a width of 426.
    int x = 0;
    const int ids[] = {kBtoolFirst, kBtoolPrev};
    for (int id : ids) {
        moveIfChanged(GetDlgItem(bar, id), x, 0, h + 2, h);
        x += h + 2;
    }
    moveIfChanged(GetDlgItem(bar, kBtoolEdit), x, 0, 90, h - 1);
    x += 90;
    const int ids2[] = {kBtoolNext, kBtoolLast};
    for (int id : ids2) {
        moveIfChanged(GetDlgItem(bar, id), x, 0, h + 2, h);
        x += h + 2;
    }
    if (x < w) moveIfChanged(GetDlgItem(bar, kBtoolScroll), x, 0, w - x, h);
}

void btoolOnHScroll(HWND bar, int code)
{
    int32_t line = lineFromDoc(bar, kWsCmdBarHLine);
    int32_t d = wndApplyScrollCode(GetDlgItem(bar, kBtoolScroll), SB_CTL, code, line);
    // Nothing is posted when the thumb is already at its limit.
    if (d) postCommand(bar, kWsCmdBarHBy, d);
}

// Notice 42: the page view opened a page.
void btoolOnPageShown(HWND bar, LPARAM lp)
{
    // The cast to int16_t restores the sign: a low word of 0xFFFF is page -1, the base page.
    int current = static_cast<int16_t>(LOWORD(lp));
    int count = static_cast<int16_t>(HIWORD(lp));
    HWND view = docGetView(GetParent(bar));
    // Without a view the scroll bar keeps its values, but the page text and buttons are still
    // updated.
    if (view) {
        int32_t min = 0, max = 0, x = 0, y = 0;
        wsGetHRange(view, &min, &max);
        wsGetThumbs(view, &x, &y);
        btoolSetScroll(bar, min, max, x, wsHPageSize(view));
    }
    btoolSetPages(bar, count, current);
    // The style button belongs to the other bar and is disabled while the base page is shown.
    rtoolEnableStyle(rightBarOf(bar), current != -1);
}

bool btoolOnNotice(HWND bar, int id, LPARAM lp)
{
    HWND scroll = GetDlgItem(bar, kBtoolScroll);
    switch (id) {
    case kWsCmdPageShown: btoolOnPageShown(bar, lp); return true;
    case kWsNoteHPos: btoolSetPos(bar, static_cast<int32_t>(lp)); return true;
    case kWsNoteHRange: {
        // The parameter points to two values, minimum then maximum. This and the two query notices
        // must be sent, not posted, as the pointer has to stay valid.
        const int32_t* r = reinterpret_cast<const int32_t*>(lp);
        if (r) btoolSetRange(bar, r[0], r[1]);
        return true;
    }
    case kWsNoteHEnable: btoolEnableScroll(bar, lp != 0); return true;
    case kWsNoteHInfo: setInfo(scroll, reinterpret_cast<const SCROLLINFO*>(lp)); return true;
    case kWsNoteHGetPos:
        if (lp) *reinterpret_cast<int32_t*>(lp) = btoolGetPos(bar);
        return true;
    case kWsNoteHGetPage:
        if (lp) *reinterpret_cast<int32_t*>(lp) = btoolGetPage(bar);
        return true;
    default: return false;
    }
}

void btoolOnCommand(HWND bar, WPARAM wp, LPARAM lp)
{
    int id = LOWORD(wp);
    // Depends on the numeric order of the notice identifiers. Every id in this span ends here,
    // even one btoolOnNotice does not know.
    if (id >= kWsCmdPageShown && id <= kWsNoteHGetPage) {
        btoolOnNotice(bar, id, lp);
        return;
    }
    switch (id) {
    case kBtoolFirst: postCommand(bar, kWsCmdFirstPage, 0); break;
    case kBtoolPrev: postCommand(bar, kWsCmdPrevPage, 0); break;
    case kBtoolNext: postCommand(bar, kWsCmdNextPage, 0); break;
    case kBtoolLast: postCommand(bar, kWsCmdLastPage, 0); break;
    case kBtoolEdit:
        // Selects the whole text on focus, so that typing a number replaces something like "3 of
        // 12".
        if (HIWORD(wp) == EN_SETFOCUS) SendMessageA(reinterpret_cast<HWND>(lp), EM_SETSEL, 0, -1);
        break;
    default: break;
    }
}

INT_PTR CALLBACK btoolProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // FALSE keeps the dialog manager from moving the keyboard focus into the bar.
    case WM_INITDIALOG: btoolOnInit(bar, lp); return FALSE;
    case WM_SIZE: btoolOnSize(bar, LOWORD(lp), HIWORD(lp)); return TRUE;
    case WM_HSCROLL: btoolOnHScroll(bar, LOWORD(wp)); return TRUE;
    case WM_COMMAND: btoolOnCommand(bar, wp, lp); return TRUE;
    default: return FALSE;
    }
}

// ---- Right bar ----

void rtoolOnInit(HWND bar, LPARAM lp)
{
    setFromInit(GetDlgItem(bar, kRtoolScroll), lp);
    HINSTANCE inst = instanceOf(bar);
    HANDLE style = LoadImageA(inst, "scrltype_s", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    HANDLE toEnd = LoadImageA(inst, "tobr_s", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    // The bitmaps are not shared, so the bar must free them; rtoolOnDestroy does so.
    SendDlgItemMessageA(bar, kRtoolStyle, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(style));
    SendDlgItemMessageA(bar, kRtoolToEnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(toEnd));
    rtoolPlace(bar);
}

void rtoolOnDestroy(HWND bar)
{
    const int ids[] = {kRtoolStyle, kRtoolToEnd};
    for (int id : ids) {
        // Setting a null image detaches the bitmap and returns the previous handle, which can then
        // be deleted.
        HGDIOBJ bmp = reinterpret_cast<HGDIOBJ>(
            SendDlgItemMessageA(bar, id, BM_SETIMAGE, IMAGE_BITMAP, 0));
        if (bmp) DeleteObject(bmp);
    }
}

void rtoolOnSize(HWND bar, int w, int h)
{
    // The lowest strip is as high as the bottom bar. With a scroll bar metric of 17, a bar of 19
    // by 400 puts the end button at 381 and leaves the scroll bar 362 high from 19.
    int bottom = h - (GetSystemMetrics(SM_CYHSCROLL) + 2);
    moveIfChanged(GetDlgItem(bar, kRtoolStyle), 0, 0, w, w);
    // A very short window would give a negative height, so it is held at 0.
    moveIfChanged(GetDlgItem(bar, kRtoolScroll), 0, w, w, std::max(bottom - w, 0));
    moveIfChanged(GetDlgItem(bar, kRtoolToEnd), 0, bottom, w, h - bottom);
}

void rtoolOnVScroll(HWND bar, int code)
{
    HWND scroll = GetDlgItem(bar, kRtoolScroll);
    int32_t line = lineFromDoc(bar, kWsCmdBarVLine);
    int32_t d = wndApplyScrollCode(scroll, SB_CTL, code, line);
    if (d) {
        // Distance and scroll code share one parameter, 16 bits each. A distance of -40 travels as
        // 0xFFD8 and has to be read back as signed.
        postCommand(bar, kWsCmdBarVBy, MAKELPARAM(static_cast<WORD>(d), static_cast<WORD>(code)));
    } else if (code == SB_THUMBPOSITION) {
        // Releasing the thumb gives no distance when tracking has already moved it there, so the
        // end of the drag is reported separately with the final position.
        SCROLLINFO si = {sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(scroll, SB_CTL, &si);
        postCommand(bar, kWsCmdThumbDone, si.nTrackPos);
    } else if (code == SB_ENDSCROLL) {
        postCommand(bar, kWsCmdIndicatorOff, 0);
    }
}

bool rtoolOnNotice(HWND bar, int id, LPARAM lp)
{
    HWND scroll = GetDlgItem(bar, kRtoolScroll);
    switch (id) {
    case kWsNoteVPos: rtoolSetPos(bar, static_cast<int32_t>(lp)); return true;
    case kWsNoteVRange: {
        const int32_t* r = reinterpret_cast<const int32_t*>(lp);
        if (r) rtoolSetRange(bar, r[0], r[1]);
        return true;
    }
    case kWsNoteVEnable: rtoolEnableScroll(bar, lp != 0); return true;
    case kWsNoteVInfo: setInfo(scroll, reinterpret_cast<const SCROLLINFO*>(lp)); return true;
    case kWsNoteVGetPos:
        if (lp) *reinterpret_cast<int32_t*>(lp) = rtoolGetPos(bar);
        return true;
    case kWsNoteVGetPage:
        if (lp) *reinterpret_cast<int32_t*>(lp) = rtoolGetPage(bar);
        return true;
    default: return false;
    }
}

void rtoolOnCommand(HWND bar, WPARAM wp, LPARAM lp)
{
    int id = LOWORD(wp);
    // The same kind of span test as in the bottom bar, resting on the order of the vertical notice
    // identifiers.
    if (id >= kWsNoteVPos && id <= kWsNoteVGetPage) {
        rtoolOnNotice(bar, id, lp);
        return;
    }
    if (id == kRtoolToEnd) postCommand(bar, kWsCmdToEnd, 0);
    else if (id == kRtoolStyle) {
        // The menu position is the cursor in screen coordinates, packed into two signed 16-bit
        // halves.
        POINT p;
        GetCursorPos(&p);
        postCommand(bar, kWsCmdStyleMenu, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
}

INT_PTR CALLBACK rtoolProc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: rtoolOnInit(bar, lp); return FALSE;
    case WM_DESTROY: rtoolOnDestroy(bar); return FALSE;
    case WM_SIZE: rtoolOnSize(bar, LOWORD(lp), HIWORD(lp)); return TRUE;
    case WM_VSCROLL: rtoolOnVScroll(bar, LOWORD(wp)); return TRUE;
    case WM_COMMAND: rtoolOnCommand(bar, wp, lp); return TRUE;
    default: return FALSE;
    }
}

HWND createBar(HWND doc, const char* tmpl, DLGPROC proc, int32_t min, int32_t max, int32_t pos,
               int32_t page)
{
    if (!doc) return nullptr;
    // A local struct is enough, because WM_INITDIALOG is handled before CreateDialogParamA returns
    // and setFromInit copies the values.
    SCROLLINFO si = {28, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, min, max,
                     static_cast<UINT>(page), pos, 0};
    return CreateDialogParamA(instanceOf(doc), tmpl, doc, proc, reinterpret_cast<LPARAM>(&si));
}
}  // namespace

HWND btoolCreate(HWND doc, int32_t min, int32_t max, int32_t pos, int32_t page)
{
    return createBar(doc, "btool", btoolProc, min, max, pos, page);
}

HWND rtoolCreate(HWND doc, int32_t min, int32_t max, int32_t pos, int32_t page)
{
    return createBar(doc, "rtool", rtoolProc, min, max, pos, page);
}

HWND btoolCreate(HWND doc) { return btoolCreate(doc, 0, 100, 0, 20); }
HWND rtoolCreate(HWND doc) { return rtoolCreate(doc, 0, 100, 0, 20); }

int btoolHeight() { return GetSystemMetrics(SM_CYHSCROLL) + 2; }
int rtoolWidth() { return GetSystemMetrics(SM_CXVSCROLL) + 2; }

void btoolPlace(HWND bar)
{
    HWND doc = bar ? GetParent(bar) : nullptr;
    if (!doc) return;
    RECT r;
    GetClientRect(doc, &r);
    int h = btoolHeight();
    // The bar stops where the right bar begins, plus one pixel of overlap. In an 800 by 600 client
    // area with both metrics at 17, it is placed at y 581 with a width of 782, and the right bar
    // starts at x 781.
    SetWindowPos(bar, HWND_TOP, 0, r.bottom - h, r.right - rtoolWidth() + 1, h, SWP_NOACTIVATE);
}

void rtoolPlace(HWND bar)
{
    HWND doc = bar ? GetParent(bar) : nullptr;
    if (!doc) return;
    RECT r;
    GetClientRect(doc, &r);
    // A client area without height, as in a minimised window, leaves the bar as it was.
    if (r.bottom <= 0) return;
    int w = rtoolWidth();
    SetWindowPos(bar, HWND_TOP, r.right - w, 0, w, r.bottom, SWP_NOACTIVATE);
}

void btoolSetPages(HWND bar, int count, int current)
{
    if (!bar) return;
    SetDlgItemInt(bar, kBtoolCount, static_cast<UINT>(count), TRUE);
    char text[40];
    if (current == -1) snprintf(text, sizeof text, "Base Page");
    else snprintf(text, sizeof text, "%d of %d", current + 1, count);
    SetDlgItemTextA(bar, kBtoolEdit, text);
    // The base page has index -1, so with two or more pages it disables the back buttons but
    // allows Next and Last. On page 0 of 3 the result is the same, and on page 2 of 3 it is
    // reversed.
    bool back = count >= 2 && current > 0, on = count >= 2 && current < count - 1;
    EnableWindow(GetDlgItem(bar, kBtoolFirst), back);
    EnableWindow(GetDlgItem(bar, kBtoolPrev), back);
    EnableWindow(GetDlgItem(bar, kBtoolNext), on);
    EnableWindow(GetDlgItem(bar, kBtoolLast), on);
}

void btoolSetScroll(HWND bar, int32_t min, int32_t max, int32_t pos, int32_t page)
{
    SCROLLINFO si = {sizeof si, SIF_POS | SIF_PAGE | SIF_RANGE, min, max, static_cast<UINT>(page), pos, 0};
    setInfo(GetDlgItem(bar, kBtoolScroll), &si);
}

void btoolSetScrollInfo(HWND bar, const SCROLLINFO* si) { setInfo(GetDlgItem(bar, kBtoolScroll), si); }
void btoolSetRange(HWND bar, int32_t min, int32_t max)
{
    SetScrollRange(GetDlgItem(bar, kBtoolScroll), SB_CTL, min, max, TRUE);
}
void btoolSetPos(HWND bar, int32_t pos) { SetScrollPos(GetDlgItem(bar, kBtoolScroll), SB_CTL, pos, TRUE); }
void btoolEnableScroll(HWND bar, bool enable)
{
    EnableScrollBar(GetDlgItem(bar, kBtoolScroll), SB_CTL, enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}
int32_t btoolGetPos(HWND bar) { return posOf(GetDlgItem(bar, kBtoolScroll)); }
int32_t btoolGetPage(HWND bar) { return scrollPageOf(GetDlgItem(bar, kBtoolScroll)); }

void rtoolSetScrollInfo(HWND bar, const SCROLLINFO* si) { setInfo(GetDlgItem(bar, kRtoolScroll), si); }
void rtoolSetRange(HWND bar, int32_t min, int32_t max)
{
    SetScrollRange(GetDlgItem(bar, kRtoolScroll), SB_CTL, min, max, TRUE);
}
void rtoolSetPos(HWND bar, int32_t pos) { SetScrollPos(GetDlgItem(bar, kRtoolScroll), SB_CTL, pos, TRUE); }
void rtoolEnableScroll(HWND bar, bool enable)
{
    EnableScrollBar(GetDlgItem(bar, kRtoolScroll), SB_CTL, enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}
int32_t rtoolGetPos(HWND bar) { return posOf(GetDlgItem(bar, kRtoolScroll)); }
int32_t rtoolGetPage(HWND bar) { return scrollPageOf(GetDlgItem(bar, kRtoolScroll)); }
void rtoolGetScrollInfo(HWND bar, SCROLLINFO* out)
{
    if (!out) return;
    out->cbSize = sizeof *out;
    out->fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!bar || !GetScrollInfo(GetDlgItem(bar, kRtoolScroll), SB_CTL, out)) {
        // On failure the caller gets an all-zero range, position and page, not whatever the struct
        // held before.
        out->nMin = out->nMax = out->nPos = 0;
        out->nPage = 0;
    }
}
void rtoolEnableStyle(HWND bar, bool enable)
{
    if (bar) EnableWindow(GetDlgItem(bar, kRtoolStyle), enable);
}

// Turns a scroll code into a signed distance from pos, cut so that the new position stays between
// min and max + 1 - page. It touches no window, and unknown codes, SB_ENDSCROLL among them, give
// 0.
int32_t wndScrollCodeDistance(int32_t min, int32_t max, int32_t page, int32_t pos, int32_t track,
                              int code, int32_t line)
{
    int32_t d = 0;
    switch (code) {
    case SB_LINEUP: d = -line; break;
    case SB_LINEDOWN: d = line; break;
    case SB_PAGEUP: d = -page; break;
    case SB_PAGEDOWN: d = page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: d = track - pos; break;
    case SB_TOP: d = min - pos; break;
    case SB_BOTTOM: d = (max - page) - pos; break;
    default: return 0;
    }
    // A zero request returns before the limits are applied; otherwise a position outside them
    // would be corrected by a request that asked for no movement.
    if (!d) return 0;
    // With a range of 0 to 100, a page of 20 and pos 70, a page down asks for 20 but gets 101 - 20
    // - 70 = 11, ending at 81.
    d = std::min(d, max + 1 - page - pos);
    // The lower limit comes last and wins when the page is larger than the range: for 0 to 10,
    // page 20 and pos 0, a line down is first cut to -9 and then raised to 0.
    d = std::max(d, min - pos);
    return d;
}

int32_t wndApplyScrollCode(HWND scroll, int kind, int code, int32_t line)
{
    if (!scroll) return 0;
    // SIF_ALL includes the 32-bit track position, so dragging is not bound to the 16 bits carried
    // in the scroll message.
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(scroll, kind, &si)) return 0;
    int32_t d = wndScrollCodeDistance(si.nMin, si.nMax, static_cast<int32_t>(si.nPage), si.nPos, si.nTrackPos,
                                      code, line);
    if (!d) return 0;
    // Only the position is set; range and page size stay as they are. The returned distance is the
    // cut one, so the document moves exactly as far as the thumb.
    SCROLLINFO set = {sizeof set, SIF_POS, 0, 0, 0, si.nPos + d, 0};
    SetScrollInfo(scroll, kind, &set, TRUE);
    return d;
}

int btoolParsePage(const char* text, int count)
{
    if (!text) return -1;
    char word[256];
    snprintf(word, sizeof word, "%s", text);
    // Cutting at the first blank lets the displayed text be parsed unchanged: "3 of 12" becomes
    // "3" and gives index 2. "Base Page" becomes "Base" and is refused.
    if (char* blank = strchr(word, ' ')) *blank = 0;
    if (!word[0] || !strIsInteger(word)) return -1;
    long n = strtol(word, nullptr, 10);
    // Typed pages run from 1 to count, so with 12 pages both "0" and "13" give -1, which no valid
    // index equals.
    if (n < 1 || n > count) return -1;
    return static_cast<int>(n - 1);
}

void btoolJump(HWND bar)
{
    char text[256] = "";
    GetDlgItemTextA(bar, kBtoolEdit, text, sizeof text);
    BOOL ok = FALSE;
    int count = static_cast<int>(GetDlgItemInt(bar, kBtoolCount, &ok, TRUE));
    // An unreadable count is passed as 0, which refuses any number.
    int n = btoolParsePage(text, ok ? count : 0);
    if (n < 0) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Focus leaves the edit box only for a valid page; after a beep the user can correct the text
    // in place.
    SetFocus(GetParent(bar));
    postCommand(bar, kWsCmdShowPage, n);
}
