// The edit's frame growing with its text, and scrolling by lines.
#include "editor/txframe.h"
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditdc.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txtabs.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/objgeom.h"
#include "richtext/txlinepos.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include <algorithm>
#include <cstring>

namespace {
// Exact comparison of all four edges; txApplyFrameRect relies on it to skip every update when the
// frame has not moved.
bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The object takes the text rectangle with its borders around it.
void setObjectRect(const RECT& text)
{
    GmHandle obj = txGetEditObj();
    GmLock<ObjRec> r(obj);
    TxFormat* f = txFormatOf(r.get());
    if (!f) return;
    // Borders are scaled by 20 into page units: text from 1000 to 3000 with hBorder 5 gives an
    // object from 900 to 3100.
    PageRect o = {text.left - f->hBorder * 20, text.top - f->vBorder * 20, text.right + f->hBorder * 20,
                  text.bottom + f->vBorder * 20};
    const int32_t w = o.right - o.left, h = o.bottom - o.top;
    // The object's own data follows the header and a name of variable length, so the size is
    // copied bytewise to an offset that may be unaligned.
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
    memcpy(d, &w, 4);
    memcpy(d + 4, &h, 4);
    // The stored width and height stay those of the unrotated box. Only the object rectangle
    // becomes the rotated bound, turned about the box centre by moving that centre to the origin
    // and back.
    if (r->rotation) {
        PagePoint c = {o.left + w / 2, o.top + h / 2};
        rcOffset(&o, -c.x, -c.y);
        txRotateBound(&o, r->rotation);
        rcOffset(&o, c.x, c.y);
    }
    obSetRectLocked(r.get(), &o);
}

// The host's mapping is selected just for this query and the previous one restored, so callers get
// page units without a changed mapping.
PageRect clientPage(HWND window)
{
    PageRect c = {0, 0, 0, 0};
    dcPushMapping();
    txHostSelectMapping(window);
    wndGetClientPage(window, &c);
    dcPopMapping();
    return c;
}
}  // namespace

int txApplyFrameRect(HWND window, const RECT* rect)
{
    if (!rect || !txGetEditObj() || !txEditFrameGrows()) return 0;
    RECT frame;
    txGetFrameRect(&frame);
    // An unchanged rectangle still counts as success, but touches neither object, rulers nor
    // caret.
    if (sameRect(frame, *rect)) return 1;
    setObjectRect(*rect);
    txSetFrameRect(rect);
    if (!txIsCellEdit()) {
        // The rulers show the frame: across the lines on one, along them on
        // the other.
        const bool across = txIsVerticalEdit() ? frame.left != rect->left || frame.right != rect->right
                                               : frame.top != rect->top || frame.bottom != rect->bottom;
        const bool along = txIsVerticalEdit() ? frame.top != rect->top || frame.bottom != rect->bottom
                                              : frame.left != rect->left || frame.right != rect->right;
        // Whatever the text direction, ruler 1 is redrawn when left or right moved and ruler 2
        // when top or bottom moved; vertical text only swaps which of these is across the lines.
        const int vRuler = txIsVerticalEdit() ? 1 : 2, hRuler = txIsVerticalEdit() ? 2 : 1;
        if (across) txHostInvalidateRulers(window, vRuler);
        if (along) txHostInvalidateRulers(window, hRuler);
        // The markers follow the edges that moved (the table's far edge with
        // them), so the rulers never show a frame the text has left.
        if (txIsTabRulerOn()) {
            if (frame.left != rect->left || frame.right != rect->right) txRulerEdgesH(window, rect->left, rect->right);
            if (frame.top != rect->top || frame.bottom != rect->bottom) txRulerEdgesV(window, rect->top, rect->bottom);
        }
    }
    // The stored caret line position is derived from the frame, so it is refreshed only after the
    // new frame is set.
    if (txIsVerticalEdit()) txUpdateCaretLineX();
    else txUpdateCaretLineY();
    return 1;
}

int txGrowFrameHeight(HWND window, int32_t needed)
{
    if (!txGetEditObj()) return 0;
    if (needed == 0) needed = txLinesHeight(txGetFirstLine());
    // The limit itself already warns, and larger needs are cut to 28800 before the frame is
    // compared.
    if (needed >= kTxExtentLimit) {
        msgWarningId(window, 984);
        needed = kTxExtentLimit;
    }
    RECT frame;
    txGetFrameRect(&frame);
    // The frame only grows here: a need equal to or below the present height leaves it alone and
    // answers 0.
    if (frame.bottom - frame.top >= needed || !txEditFrameGrows()) return 0;
    RECT grown = frame;
    grown.bottom = grown.top + needed;
    // The window is told before the frame changes. The pointer is to a local, valid only during
    // this synchronous call, and whatever the rectangle holds afterwards is what gets applied.
    if (window) SendMessageA(window, WM_COMMAND, kTxCmdFrameGrew, reinterpret_cast<LPARAM>(&grown));
    txApplyFrameRect(window, &grown);
    return 1;
}

int txGrowFrameWidth(HWND window, int32_t needed)
{
    if (!txGetEditObj()) return 0;
    // Vertical text stacks its columns sideways, so the sum of line heights is the width needed.
    if (needed == 0) needed = txLinesHeight(txGetFirstLine());
    if (needed >= kTxExtentLimit) {
        msgWarning(window, "Text width exceeds limit");
        needed = kTxExtentLimit;
    }
    RECT frame;
    txGetFrameRect(&frame);
    if (frame.right - frame.left >= needed || !txEditFrameGrows()) return 0;
    RECT grown = frame;
    // Right-to-left columns begin at the right, so that edge stays put: a frame from 1000 to 3000
    // needing 2500 becomes 500 to 3000.
    if (txIsRtlEdit()) grown.left = grown.right - needed;
    else grown.right = grown.left + needed;
    if (window) SendMessageA(window, WM_COMMAND, kTxCmdFrameGrewV, reinterpret_cast<LPARAM>(&grown));
    txApplyFrameRect(window, &grown);
    return 1;
}

int txScrollV(HWND window, int32_t distance)
{
    if (!distance) return 0;
    txHostScrollV(window, distance);
    txHostInvalidateRulers(window, 2);
    // The held context keeps the mapping it was made with.
    if (window == txGetEditWnd() && txGetEditDCField()) txPrepareEditDC(window);
    return 1;
}

int txScrollH(HWND window, int32_t distance)
{
    if (!distance) return 0;
    txHostScrollH(window, distance);
    txHostInvalidateRulers(window, 1);
    if (window == txGetEditWnd() && txGetEditDCField()) txPrepareEditDC(window);
    return 1;
}

void txLineDown(HWND window)
{
    if (!txGetEditObj()) return;
    const PageRect c = clientPage(window);
    const RECT client = {c.left, c.top, c.right, c.bottom};
    GmHandle last = txLastVisibleLine(&client);
    GmHandle next = last ? txNextLineRec(last) : txGetFirstLine();
    // Brings the next line's bottom onto the window's bottom: with the window ending at 5000 and
    // the line at 5140, it scrolls 140. Past the last line it moves on by one line height.
    if (next) txScrollV(window, txLineBottom(next) - c.bottom);
    else txScrollV(window, txLineHeight(last ? last : txGetLastLine()));
}

void txLineUp(HWND window)
{
    if (!txGetEditObj()) return;
    const PageRect c = clientPage(window);
    const RECT client = {c.left, c.top, c.right, c.bottom};
    GmHandle first = txFirstVisibleLine(&client);
    // With no line starting at or below the window top, the text's last line is the nearest one
    // above it.
    GmHandle prev = first ? txPrevLineRec(first) : txGetLastLine();
    if (prev) txScrollV(window, txLineTop(prev) - c.top);
    else txScrollV(window, -txLineHeight(first ? first : txGetFirstLine()));
}

void txPageDown(HWND window)
{
    if (!txGetEditObj()) return;
    const PageRect c = clientPage(window);
    const RECT client = {c.left, c.top, c.right, c.bottom};
    GmHandle last = txLastVisibleLine(&client);
    // The last line that fits becomes the top line of the next page, keeping one line of overlap:
    // window 1000 to 5000 and line top 4800 scroll 3800.
    int32_t d = last ? txLineTop(last) - c.top : 0;
    // A line that already starts at or above the window top would give no forward movement, so a
    // whole window height is used.
    if (d <= 0) d = c.bottom - c.top;
    txScrollV(window, d);
}

void txPageUp(HWND window)
{
    if (!txGetEditObj()) return;
    const PageRect c = clientPage(window);
    const RECT client = {c.left, c.top, c.right, c.bottom};
    GmHandle first = txFirstVisibleLine(&client);
    // Mirror of txPageDown: the first line moves to the window's bottom. A window from 1000 to
    // 5000 with that line ending at 1280 scrolls by -3720.
    int32_t d = first ? txLineBottom(first) - c.bottom : 0;
    if (d >= 0) d = -(c.bottom - c.top);
    txScrollV(window, d);
}
