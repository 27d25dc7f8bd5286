// The mode procedure of an edit opened on any window (mode 20): the edit's
// messages go to the editor's handlers, the rest on to the window's own
// procedure.
#include "editor/txanywnd.h"
#include "editor/txcommand.h"
#include "editor/txeditlife.h"
#include "editor/txhost.h"
#include "editor/txime.h"
#include "editor/txkeys.h"
#include "editor/txgeom.h"
#include "foundation/map.h"

namespace {
// The input method first, then the previous procedure.
LRESULT passOn(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (txImeProc(window, msg, wp, lp)) return 0;
    return txForwardProc(window, msg, wp, lp);
}

bool inTextArea(HWND window, LPARAM lp)
{
    PagePoint p = {0, 0};
    dcPushMapping();
    txHostSelectMapping(window);
    dcDevToPagePt(lp, &p);
    dcPopMapping();
    return txIsInTextArea(POINT{p.x, p.y}) != 0;
}

LRESULT onDblClick(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (txOnDblClick(window, lp)) return 0;
    if (txDblClkEnds()) {
        txDetachEdit(window, 0, 0);
        return 0;
    }
    return inTextArea(window, lp) ? 0 : passOn(window, msg, wp, lp);
}

LRESULT onLButtonDown(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (GetFocus() == window && txOnLButtonDown(window, lp) == 0) return 0;
    return passOn(window, msg, wp, lp);
}
}  // namespace

LRESULT txForwardProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC prev = txGetPrevProc(window);
    if (!prev || prev == txAnyWndProc) return DefWindowProcA(window, msg, wp, lp);
    return CallWindowProcA(prev, window, msg, wp, lp);
}

LRESULT CALLBACK txAnyWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    const bool mine = txGetEditObj() && window == txGetEditWnd();
    if (msg == WM_SETFOCUS) {
        // A parked edit comes back with the focus.
        if (mine || txHostGetEditSave(window)) txOnSetFocus(window);
        return passOn(window, msg, wp, lp);
    }
    if (!mine) return passOn(window, msg, wp, lp);
    switch (msg) {
    case kTxMsgModeEntered: txHostEditModeEntered(window); return 0;
    case kTxMsgCommit: txBuildEditObj(window); return 0;
    case kTxMsgEndEdit: txDetachEdit(window, static_cast<int16_t>(wp), static_cast<int32_t>(lp)); return 0;
    case WM_LBUTTONDBLCLK: return onDblClick(window, msg, wp, lp);
    case WM_RBUTTONUP: return txOnRButtonUp(window, lp) == 0 ? 0 : passOn(window, msg, wp, lp);
    case WM_LBUTTONDOWN: return onLButtonDown(window, msg, wp, lp);
    case WM_VSCROLL: return txOnVScroll(window, LOWORD(wp), lp) ? 0 : passOn(window, msg, wp, lp);
    case WM_MOUSEMOVE: txSetEditCursor(window, lp); return passOn(window, msg, wp, lp);
    case WM_COMMAND: return txOnCommand(window, LOWORD(wp), lp) == 0 ? 0 : passOn(window, msg, wp, lp);
    case WM_KILLFOCUS: txOnKillFocus(window); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return txOnKey(window, msg, wp, lp);
    case WM_DESTROY: {
        // The window goes: its edit closes with it rather than outlive it.
        // Closing resets the state that holds the window's own procedure,
        // so it is taken first: the window must still see its WM_DESTROY
        // to free what it owns.
        WNDPROC prev = txGetPrevProc(window);
        txCloseEdit(window);
        if (txImeProc(window, msg, wp, lp)) return 0;
        if (prev && prev != txAnyWndProc) return CallWindowProcA(prev, window, msg, wp, lp);
        return DefWindowProcA(window, msg, wp, lp);
    }
    default: return passOn(window, msg, wp, lp);
    }
}
