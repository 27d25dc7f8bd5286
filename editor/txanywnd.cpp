// Thin version: an edit on any window in mode 20.
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "editor/txcaret.h"
#include "editor/txkeysthin.h"
#include "editor/txredraw.h"
#include "model/obdraw.h"
#include "richtext/txcolumns.h"
#include <cstring>

LRESULT txForwardProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC prev = txGetPrevProc(window);
    if (!prev || prev == txAnyWndProc) return DefWindowProcA(window, msg, wp, lp);
    return CallWindowProcA(prev, window, msg, wp, lp);
}

LRESULT CALLBACK txAnyWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    const bool mine = txGetEditObj() && window == txGetEditWnd();
    switch (msg) {
    case WM_SETFOCUS:
        if (mine || txHostGetEditSave(window)) txOnSetFocus(window);
        break;
    case WM_KILLFOCUS:
        if (mine) txOnKillFocus(window);
        break;
    case kTxMsgEndEdit:
        if (mine) {
            txDetachEdit(window, static_cast<int16_t>(wp), static_cast<int32_t>(lp));
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (mine) return txOnKey(window, msg, wp, lp);
        break;
    case WM_LBUTTONDOWN:
        if (mine) return txOnLButtonDown(window, wp, lp);
        break;
    case WM_DESTROY:
        // The window goes: its edit closes with it rather than outlive it.
        // Closing resets the state that holds the window's own procedure,
        // so it is taken first: the window must still see its WM_DESTROY
        // to free what it owns.
        if (mine) {
            WNDPROC prev = txGetPrevProc(window);
            txCloseEdit(window);
            if (prev && prev != txAnyWndProc) return CallWindowProcA(prev, window, msg, wp, lp);
            return DefWindowProcA(window, msg, wp, lp);
        }
        break;
    default:
        break;
    }
    return txForwardProc(window, msg, wp, lp);
}

int txAttachEdit(HWND window, GmHandle obj, int32_t limit, int16_t endId, int repaint)
{
    if (!window || !obj) return 0;
    WNDPROC prev = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
    if (!txStartEditNoLimit(window, obj, limit)) return 0;
    if (prev != txAnyWndProc) txHostEnterMode(window, kTxEditMode, txAnyWndProc);
    txSetPrevProc(window, prev == txAnyWndProc ? txGetPrevProc(window) : prev);
    txSetEndNotify(endId);
    txSetEndRedraw(repaint);
    return 1;
}

int txEditObject(HWND window, GmHandle obj, int16_t endId, LPARAM, int redraw)
{
    if (txGetEditObj()) {
        HWND open = txGetEditWnd();
        if (!txDetachEdit(open, 0, 0)) return 0;
    }
    if (!obj || !txAttachEdit(window, obj, 0, endId, 1)) return 0;
    if (redraw) obInvalidate(window, obj);
    txShowEditCaret(window);
    return 1;
}

int txDetachEdit(HWND window, int16_t wp, int32_t lp)
{
    GmHandle obj = txGetEditObj();
    if (!obj) return 1;
    const bool modified = txIsModified();
    const int16_t endId = txGetEndNotify();
    const bool repaint = txGetEndRedraw() != 0;
    GmHandle columns = txGetColumnSave();
    TxEndCallback done = txGetEndCallback();
    GmHandle rebuilt = txBuildEditObj(window);
    if (rebuilt && columns && gmSize(columns) >= sizeof(ColumnSettings)) {
        ColumnSettings cs;
        {
            GmLock<ColumnSettings> c(columns);
            cs = *c.get();
        }
        GmHandle laid = txSetColumns(rebuilt, &cs);
        if (laid) rebuilt = laid;
    }
    if (done && rebuilt && !done(rebuilt, window, 0, nullptr, rebuilt)) return 0;
    if (repaint) txInvalidateEdit(window, true);
    // The mode procedure must still be installed while the edit closes, so
    // the window's own procedure sees the mode end after it.
    txCloseEdit(window);
    if (txHostGetMode(window) == kTxEditMode) txHostExitMode(window);
    if (repaint && rebuilt) obInvalidate(window, rebuilt);
    bool sent = false;
    if (endId) {
        GmHandle rec = gmReAlloc(nullptr, sizeof(TxEditEndRec));
        if (rec) {
            {
                GmLock<TxEditEndRec> e(rec);
                e->size = sizeof(TxEditEndRec);
                e->obj = rebuilt;
                e->command = wp;
                e->lParam = lp;
                e->modified = modified;
            }
            SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(endId)),
                         reinterpret_cast<LPARAM>(rec));
            sent = true;
        }
    }
    if (!sent && wp) SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(wp)), lp);
    return 1;
}

void txImeComplete(HWND) {}
void txFindClose() {}
bool txIsForeignEdit() { return false; }
bool txEditHasSelection() { return txGetEditObj() && txHasSelection(); }
