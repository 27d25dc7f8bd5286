// Opening and ending an edit on a window, and the record that tells the
// owner how it ended.
#include "editor/txanywnd.h"
#include "editor/txcaret.h"
#include "editor/txeditlife.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txredraw.h"
#include "foundation/app.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "richtext/txcolumns.h"
#include "richtext/txrelayout.h"
#include <cstring>

namespace {
// What the ending edit leaves to do once the editor state is gone.
struct Ending {
    GmHandle obj;
    bool modified;
    int16_t endId;
    bool repaint;
    bool frameGrows;
    bool fixedFrame;
    GmHandle columns;
    bool keepEmpty;
    TxEndCallback done;
};

Ending takeEnding()
{
    Ending e;
    e.obj = txGetEditObj();
    e.modified = txIsModified();
    e.endId = txGetEndNotify();
    e.repaint = txGetEndRedraw() != 0;
    e.frameGrows = txEditFrameGrows();
    e.fixedFrame = txIsFixedFrameEdit();
    e.columns = txGetColumnSave();
    e.keepEmpty = txIsKeepEmpty();
    e.done = txGetEndCallback();
    return e;
}

// The object's area and the edit frame with room for the handles go to the
// view's dispatcher, which repaints what the edit covered.
void tellArea(HWND window, GmHandle obj)
{
    PageRect area = {0, 0, 0, 0};
    obGetExtents(obj, &area);
    RECT f;
    txGetFrameRect(&f);
    PageRect frame = {f.left, f.top, f.right, f.bottom};
    rcAddHandleMargin(&frame);
    rcUnion(&area, &area, &frame);
    RECT r = {area.left, area.top, area.right, area.bottom};
    txHostViewCommand(window, kTxCmdEditGrown, reinterpret_cast<LPARAM>(&r));
}

// A text made one column for editing goes back into its columns.
GmHandle restoreColumns(GmHandle rebuilt, GmHandle columns)
{
    if (!rebuilt || !columns || gmSize(columns) < sizeof(ColumnSettings)) return rebuilt;
    ColumnSettings cs;
    {
        GmLock<ColumnSettings> c(columns);
        cs = *c.get();
    }
    GmHandle laid = txSetColumns(rebuilt, &cs);
    return laid ? laid : rebuilt;
}

void caretToPoint(HWND window, LPARAM point)
{
    if (!point) return;
    TxPos p;
    if (txHitTest(window, point, &p)) txSetCaretAt(&p);
}
}  // namespace

bool txTakeEditEndRec(GmHandle rec, TxEditEndRec* out)
{
    bool read = false;
    if (rec && gmSize(rec) >= sizeof(TxEditEndRec)) {
        GmLock<TxEditEndRec> e(rec);
        if (e && e->size == static_cast<int32_t>(sizeof(TxEditEndRec))) {
            if (out) *out = *e.get();
            read = true;
        }
    }
    // The record is the receiver's to free, read or not.
    gmFree(rec);
    if (!read && out) memset(out, 0, sizeof *out);
    return read;
}

bool txNotifyEditEnd(HWND window, int16_t endId, GmHandle obj, int16_t command, int32_t lp, bool refused,
                     bool modified)
{
    GmHandle rec = gmReAlloc(nullptr, sizeof(TxEditEndRec));
    if (!rec) return false;
    {
        GmLock<TxEditEndRec> e(rec);
        if (!e) {
            gmFree(rec);
            return false;
        }
        memset(e.get(), 0, sizeof(TxEditEndRec));
        e->size = sizeof(TxEditEndRec);
        e->obj = obj;
        e->command = command;
        e->lParam = lp;
        e->refused = refused ? 1 : 0;
        e->modified = modified ? 1 : 0;
    }
    SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(endId)), reinterpret_cast<LPARAM>(rec));
    return true;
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
    txSetLinksActive(0);
    return 1;
}

int txEditField(HWND window, GmHandle obj, int32_t limit, int16_t endId, LPARAM point, int repaint,
                TxEndCallback done)
{
    if (txGetEditObj() && !txDetachEdit(txGetEditWnd(), 0, 0)) return 0;
    if (!obj || !txAttachEdit(window, obj, limit, endId, repaint)) return 0;
    caretToPoint(window, point);
    txShowEditCaret(window);
    txSetEndCallback(window, done);
    return 1;
}

int txEditObject(HWND window, GmHandle obj, int16_t endId, LPARAM point, int redraw)
{
    if (txGetEditObj() && !txDetachEdit(txGetEditWnd(), 0, 0)) return 0;
    if (!obj || !txAttachEdit(window, obj, 0, endId, 1)) return 0;
    if (redraw) {
        obInvalidate(window, obj);
        txInvalidateEdit(window, true);
    }
    caretToPoint(window, point);
    txShowEditCaret(window);
    return 1;
}

int txDetachEdit(HWND window, int16_t wp, int32_t lp)
{
    if (!txGetEditObj()) return 1;
    const Ending e = takeEnding();
    tellArea(window, e.obj);
    int hasText = 0;
    GmHandle rebuilt = restoreColumns(txBuildEditObjEx(window, &hasText), e.columns);
    bool refused = false;
    if (e.done && !e.done(rebuilt, window, 0, nullptr, rebuilt)) {
        // The owner keeps the edit unless the user has meanwhile switched to
        // another document, whose window the edit cannot stay open behind.
        if (!appIsMdiMode() || txHostIsFrontDoc(window)) return 0;
        refused = true;
    }
    if (e.repaint) txInvalidateEdit(window, true);
    // The mode procedure must still be installed while the edit closes, so
    // the window's own procedure sees the mode end after it.
    txCloseEdit(window);
    if (txHostGetMode(window) == kTxEditMode) txHostExitMode(window);
    if (!rebuilt) {
        // The rebuild only fails for want of memory; the object then keeps
        // the text it had rather than being taken off the page, so that a
        // full memory never costs the user the whole text.
        rebuilt = e.obj;
        if (e.repaint) obInvalidate(window, rebuilt);
    } else if (hasText) {
        // A text closed unchanged keeps its geometry exactly.
        if (e.frameGrows && !e.columns && e.modified) txRelayout(rebuilt, !e.fixedFrame, true);
        if (e.repaint) obInvalidate(window, rebuilt);
    } else if (!e.keepEmpty) {
        if (e.repaint) obInvalidate(window, rebuilt);
        if (txHostDeleteObj(window, rebuilt)) rebuilt = nullptr;
    }
    bool sent = false;
    if (e.endId) sent = txNotifyEditEnd(window, e.endId, rebuilt, wp, lp, refused, e.modified);
    if (!sent && wp) SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(wp)), lp);
    txHostResetInsertLabel();
    return 1;
}
