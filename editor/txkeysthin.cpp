// Thin version: caret keys and clicks of the open edit.
#include "editor/txkeysthin.h"
#include "editor/txanywnd.h"
#include "editor/txcaret.h"
#include "editor/txeditdc.h"
#include "editor/txeditstate.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txredraw.h"

namespace {
// The caret's place on the screen as a packed client point.
LPARAM caretScreenPoint()
{
    POINT p = {0, 0};
    GetCaretPos(&p);
    return MAKELPARAM(p.x, p.y + 1);
}

// The caret to the line beside its own, at the caret's place along the line.
bool toNeighbour(GmHandle line)
{
    if (!line) return false;
    const bool v = txIsVerticalEdit();
    int32_t x = 0, y = 0;
    txGetCaretXY(&x, &y);
    const TxPos p = {line, txHitLine(line, v ? y : x)};
    txSetCaretAt(&p);
    return true;
}

// A page key: scrolls, then the caret goes to the text under the point of
// the screen where it stood.
void pageKey(HWND window, bool down)
{
    const LPARAM at = caretScreenPoint();
    if (down) txPageDown(window);
    else txPageUp(window);
    TxPos p;
    if (txHitTest(window, at, &p)) txSetCaretAt(&p);
}

// Tab and the page-turning Ctrl+PgUp and Ctrl+PgDn are the window's in the
// edit of a table cell or a form's box: it moves between boxes and pages.
bool windowKey(UINT msg, WPARAM wp)
{
    if (msg == WM_CHAR) return wp == '\t';
    if (wp == VK_TAB) return true;
    return (wp == VK_PRIOR || wp == VK_NEXT) && (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}
}  // namespace

LRESULT txOnKey(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!txGetEditObj()) return 0;
    if (txIsCellEdit() && windowKey(msg, wp)) return txForwardProc(window, msg, wp, lp);
    if (msg == WM_KEYUP) {
        txRedrawLines(window);
        return 0;
    }
    if (msg != WM_KEYDOWN) return 0;
    GmHandle line = txGetCaretLine();
    bool moved = true;
    switch (wp) {
    case VK_DOWN:
        if (!toNeighbour(txNextLineRec(line))) {
            txLineDown(window);
            moved = false;
        }
        break;
    case VK_UP:
        if (!toNeighbour(txPrevLineRec(line))) {
            txLineUp(window);
            moved = false;
        }
        break;
    case VK_NEXT: pageKey(window, true); break;
    case VK_PRIOR: pageKey(window, false); break;
    case VK_LEFT: txCaretPrevChar(); break;
    case VK_RIGHT: txCaretNextChar(); break;
    case VK_HOME: txSetCaretOffset(0); break;
    case VK_END: txCaretToLineEnd(); break;
    default: moved = false; break;
    }
    if (txGetCaretLine() != line) txSetCaretLine(txGetCaretLine());
    if (moved) txScrollToCaret(window);
    else txPlaceCaret(window);
    return 0;
}

LRESULT txOnLButtonDown(HWND window, WPARAM, LPARAM lp)
{
    if (!txGetEditObj()) return 0;
    if (GetFocus() != window) SetFocus(window);
    TxPos p;
    if (txHitTest(window, lp, &p)) txSetCaretAt(&p);
    txPlaceCaret(window);
    return 0;
}
