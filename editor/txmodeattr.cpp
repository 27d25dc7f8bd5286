// The text mode's alignment, border and height commands on the simple
// object, and their one-step attribute undo.
#include "editor/txmode.h"
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "editor/txmodestate.h"
#include "editor/txredraw.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txtext.h"

namespace {
// Changes the alignment, border and height of the simple object while its text is edited, and
// keeps the edited rich text in step. An alignment command first saves the old value in g_attr,
// then applyAlign writes the new one to the simple object, passes it to the edited text and
// redraws. Undo takes the same path with the saved value. Storing an alignment may replace the
// object's block, so the handle in txmState() is the valid one afterwards, not one read earlier.
struct AttrUndo {
    int kind;
    uint16_t align;
};
AttrUndo g_attr;

// Stores the alignment in the simple object, re-linking it when its record
// moved.
void setSimpleAlign(HWND view, uint16_t align)
{
    TxmState& m = txmState();
    GmHandle out = txSetSimpleAlign(m.simple, static_cast<int16_t>(align));
    // A null result leaves the object as it was. A new block must reach the page, the selection
    // and the mode state together, because txmCommit and later commands start from m.simple.
    if (out && out != m.simple) {
        txHostRelinkObj(view, out);
        txHostSetSelObj(view, out);
        m.simple = out;
    }
}

// The simple object and the edited text take the alignment.
void applyAlign(HWND view, uint16_t align)
{
    setSimpleAlign(view, align);
    txEditSetAlign(view, align);
    // The handle is read again, since setSimpleAlign may have replaced it.
    obInvalidate(view, txmState().simple);
}

// The caret kept within its line after codes left it.
void clampCaret()
{
    GmHandle line = txGetCaretLine();
    if (!line) return;
    const int32_t n = txLineLen(line);
    if (txGetCaretOffset() > n) txSetCaretField(line, n);
}
}  // namespace

// Writes only the format block; txmSyncAlign then reads it from there and spreads it to the format
// states and the lines.
void txEditSetAlign(HWND view, uint16_t align)
{
    GmHandle obj = txGetEditObj();
    if (!obj) return;
    if (TxFormat* f = txLockFormat(obj)) {
        f->align = align;
        gmUnlock(obj);
    }
    txmSyncAlign(view);
}

int txmSyncAlign(HWND view)
{
    GmHandle obj = txGetEditObj();
    if (!obj) return 1;
    uint16_t align = 0;
    if (TxFormat* f = txLockFormat(obj)) {
        align = f->align;
        gmUnlock(obj);
    }
    TxFmtState base;
    txGetFmtState(&base, kTxFmtBase);
    base.align = align;
    txSetFmtState(&base, kTxFmtBase);
    TxFmtState caret;
    if (txGetFmtState(&caret, kTxFmtCaret)) {
        caret.align = align;
        txSetFmtState(&caret, kTxFmtCaret);
    }
    // The whole text takes the base alignment: no paragraph keeps one of
    // its own.
    txRemoveCodeKindInLines(txGetFirstLine(), nullptr, kTxAlign, nullptr);
    // Removing codes can shorten the caret's line, so the offset is corrected before the lines are
    // measured and the caret is placed.
    clampCaret();
    txMeasureEditLines(txGetFirstLine(), &base, nullptr);
    txResetRedraw();
    txInvalidateEdit(view, true);
    if (txGetCaretExists()) txPlaceCaret(view);
    return 1;
}

// Choosing the alignment already set answers 0 before anything is saved, so an earlier undo step
// is not overwritten.
int txmAlign(HWND view, int command)
{
    GmHandle simple = txmState().simple;
    if (!simple) return 0;
    const uint16_t old = static_cast<uint16_t>(txGetSimpleAlign(simple));
    const uint16_t now = txHostAlignForCmd(old, command);
    if (now == old) return 0;
    txmSaveAttr(view, kTxmAttrAlign);
    applyAlign(view, now);
    txHostSetModified(view);
    return 1;
}

int txmAlignDlg(HWND view)
{
    GmHandle simple = txmState().simple;
    if (!simple) return 0;
    uint16_t align = static_cast<uint16_t>(txGetSimpleAlign(simple));
    const int answer = txHostAlignDlg(view, &align);
    if (answer) {
        // The dialog changed only the local copy, so the object still holds the old alignment to
        // be saved here.
        txmSaveAttr(view, kTxmAttrAlign);
        applyAlign(view, align);
    }
    return answer;
}

int txmBorderDlg(HWND view)
{
    GmHandle simple = txmState().simple;
    if (!simple) return 0;
    txmSaveAttr(view, kTxmAttrAlign);
    const int changed = txHostBorderStyle(view, simple);
    if (changed) {
        txHostClearViewUndo(view);
        obInvalidate(view, txmState().simple);
    } else {
        // Without a change the step saved above goes again, and txmHasAttr answers 0.
        txmDropAttr();
    }
    return changed;
}

// The inset counts at the top and the bottom: a text of 300 with an inset of 20 needs 340. If the
// object cannot be locked, the text height comes back unchanged.
int txmHeightFor(GmHandle obj, int32_t textHeight)
{
    int32_t x = 0, y = 0;
    GmLock<ObjRec> r(obj);
    if (r) txSimpleInsets(r.get(), &x, &y, true);
    return textHeight + 2 * y;
}

// Only ever enlarges, moving the bottom edge: a need of 340 with top 1000 and bottom 1200 gives
// bottom 1340, while an object 400 high is left alone.
int txmGrowObj(HWND view, const RECT* rect)
{
    GmHandle simple = txmState().simple;
    if (!simple || !rect) return 0;
    const int32_t need = txmHeightFor(simple, rect->bottom - rect->top);
    {
        GmLock<ObjRec> r(simple);
        if (!r) return 0;
        PageRect rc;
        obGetRectLocked(r.get(), &rc);
        if (rc.bottom - rc.top >= need) return 0;
        rc.bottom = rc.top + need;
        obSetRectLocked(r.get(), &rc);
    }
    txResetRedraw();
    txSetFrameRect(rect);
    txInvalidateEdit(view, true);
    obInvalidate(view, simple);
    return 1;
}

// Reads the current alignment from the object, so it has to run before the change; a second save
// replaces the first.
void txmSaveAttr(HWND, int kind)
{
    GmHandle simple = txmState().simple;
    g_attr.kind = kind;
    g_attr.align = simple ? static_cast<uint16_t>(txGetSimpleAlign(simple)) : 0;
}

int txmUndoAttr(HWND view)
{
    if (g_attr.kind != kTxmAttrAlign || !txmState().simple) return 0;
    // Copied out first, because dropping the step clears it. applyAlign saves nothing, so an undo
    // cannot itself be undone.
    const uint16_t align = g_attr.align;
    txmDropAttr();
    applyAlign(view, align);
    return 1;
}

void txmDropAttr() { g_attr = AttrUndo{}; }

int txmHasAttr() { return g_attr.kind != kTxmAttrNone ? 1 : 0; }
