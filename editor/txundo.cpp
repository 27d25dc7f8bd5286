// The one undo step of the open edit.
#include "editor/txundo.h"
#include "editor/txcaret.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txedittext.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txpara.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txspan.h"
#include "editor/txtabs.h"
#include "editor/txtype.h"
#include "model/obj.h"
#include <algorithm>
#include <cstring>

namespace {
// Kind 13's neighbours of the changed paragraphs.
GmHandle g_paraBefore;
// Null when the changed paragraphs reach the end of the text; undoParagraphs then takes the last
// line as the end of its range.
GmHandle g_paraAfter;
int16_t g_paraCodeKind;
int g_paraEndBack;

// For these kinds a run of equal steps shares one snapshot. After three Backspaces in a row the
// step still holds the text from before the first, so one undo brings back all three characters.
bool keepsFirstSnapshot(int kind)
{
    return kind == kTxUndoDelete || kind == kTxUndoTyping || kind == kTxUndoOverwrite || kind == kTxUndoBackspace ||
           kind == kTxUndoDelWord || kind == kTxUndoClear;
}

bool undoable(int kind)
{
    switch (kind) {
    case 1: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
    case 30: case 31: case 32: case 33: case 50:
        return true;
    default:
        return false;
    }
}

// Clears what a step keeps outside the undo record itself. It goes by the kind still recorded, so
// it has to run before that kind is set to 0.
void dropBookkeeping(int kind)
{
    if (kind == kTxUndoFormat) txResetSpanMarks();
    if (kind == kTxUndoPara) {
        g_paraBefore = g_paraAfter = nullptr;
        g_paraCodeKind = 0;
        g_paraEndBack = 0;
    }
    if (kind == kTxUndoRulerH || kind == kTxUndoRulerV) txDropSavedTabs();
}

// The first line of the paragraph that holds the selection start, or the
// caret when nothing is selected.
GmHandle redrawStart()
{
    TxPos a, b;
    if (!txGetSelRange(&a, &b)) txGetCaretPos(&a);
    return a.line ? txParaFirstLine(a.line) : txGetFirstLine();
}

// Every line rebuilt from a whole-text snapshot with the base format.
void rebuildFrom(GmHandle snapshot)
{
    TxFmtState base;
    txGetFmtState(&base, kTxFmtBase);
    txClearSel();
    txFreeLines();
    // The lines are gone at this point, so the caret must not go on naming one of them while the
    // new ones are built.
    txSetCaretField(nullptr, 0);
    {
        GmLock<char> t(snapshot);
        txBuildLines(t.get(), nullptr, &base);
    }
    // A snapshot that yields no lines still leaves one empty line, because the caret is put on the
    // first line right after.
    if (!txGetFirstLine()) {
        GmHandle line = txNewLine("", 0, &base);
        if (line) txInsertLineAfterMeasured(nullptr, line);
    }
    txSetCaret(txGetFirstLine(), 0);
}

// Back to one empty line, the caret at its start.
void emptyText(HWND window)
{
    txInvalidateEdit(window, true);
    txClearSel();
    GmHandle first = txGetFirstLine();
    if (!first) return;
    // The first line is kept and emptied rather than deleted, so the edit is never without a line
    // to hold the caret.
    if (txNextLineRec(first)) txDeleteLines(txNextLineRec(first), txGetLastLine());
    txSetLineText(first, "");
    txMeasureEditLine(first, nullptr);
    txSetCaret(first, 0);
}

void undoWholeText(HWND window, GmHandle snapshot)
{
    // Noted while the old lines still exist; the rebuild frees them, and the new lines are noted
    // again afterwards.
    txAddDirtyLines(redrawStart(), nullptr);
    if (snapshot) {
        rebuildFrom(snapshot);
        // The saved positions are absolute offsets, not line handles, so they can be resolved
        // again in the rebuilt lines.
        txRestoreUndoPos();
        TxPos caret;
        txGetCaretPos(&caret);
        txAddDirtyLines(txIsTopAnchored() && caret.line ? caret.line : txGetFirstLine(), nullptr);
        txInvalidateEdit(window, true);
    } else {
        emptyText(window);
        txRestoreUndoPos();
    }
}

// The typed text is taken to be what lies between the recorded start and the present caret. With
// the caret at 5, typing "abc" moves it to 8, and undo deletes 5 to 8. If a selection 2 to 6 was
// replaced by "xy", undo deletes 2 to 4, inserts the four saved characters at 2 and selects 2 to 6
// again.
void undoTyping(HWND window, GmHandle snapshot)
{
    txBeginChange();
    int32_t selStart, selEnd, caretAt;
    txGetUndoPos(&selStart, &selEnd, &caretAt);
    const int32_t from = snapshot && selStart >= 0 ? selStart : caretAt;
    TxPos a, caret;
    txGetCaretPos(&caret);
    if (from >= 0 && txOffsetToPos(from, &a) && caret.line) {
        // The caret may stand before the recorded start, and the range must run forwards.
        if (txComparePos(a, caret) > 0) std::swap(a, caret);
        txClearSel();
        GmHandle line = txDeleteRange(a, caret);
        // The caret goes to the line the deletion returned, since the line found before it may no
        // longer be valid.
        txSetCaret(line, a.offset);
    }
    if (snapshot) {
        TxPos at;
        if (txOffsetToPos(selStart >= 0 ? selStart : caretAt, &at)) {
            txSetCaret(at.line, at.offset);
            GmLock<char> t(snapshot);
            txInsertRich(window, t.get(), nullptr, nullptr);
        }
    }
    // Only now is the old text back in place, so that offsets behind the insertion point resolve
    // correctly.
    txRestoreUndoPos();
    txReflowCaretPara();
    txAddDirtyScope(kTxScopeParaToEnd);
    txInvalidateEdit(window, true);
}

// Works on the present selection, which must still cover the changed text: it is deleted and the
// saved text inserted at the recorded start. Without a selection the text stays as it is.
void undoCaseChange(HWND window, GmHandle snapshot)
{
    TxPos a, b;
    if (!txGetSelRange(&a, &b)) return;
    txNoteLineGeom(a.line);
    txDeleteSel(window);
    int32_t selStart;
    txGetUndoPos(&selStart, nullptr, nullptr);
    TxPos at;
    if (snapshot && txOffsetToPos(selStart, &at)) {
        txSetCaret(at.line, at.offset);
        TxPos s, e;
        GmLock<char> t(snapshot);
        if (txInsertRich(window, t.get(), &s, &e)) txSetSel(s, e);
    }
    txRestoreUndoPos();
    txReflowCaretPara();
    txAddDirtyScope(kTxScopeParaToEnd);
    txInvalidateEdit(window, true);
}

void undoCaretFormat(HWND window, GmHandle snapshot)
{
    txBeginChange();
    GmHandle line = txGetCaretLine();
    // The snapshot is a byte copy of the caret line's whole record, so the line is put back as a
    // unit.
    if (line && snapshot) txCopyLineRec(line, snapshot);
    int32_t caretAt;
    txGetUndoPos(nullptr, nullptr, &caretAt);
    if (caretAt >= 0) txSetCaretByOffset(caretAt);
    txInvalidateEdit(window, true);
}

// Kind 13: the lines between the two neighbours are replaced by the saved
// lines.
void undoParagraphs(HWND window, GmHandle snapshot)
{
    if (!snapshot) return;
    GmHandle first = g_paraBefore ? txNextLineRec(g_paraBefore) : txGetFirstLine();
    GmHandle last = g_paraAfter ? txPrevLineRec(g_paraAfter) : txGetLastLine();
    txClearSel();
    txSetCaretField(nullptr, 0);
    if (first && last && txLineIndex(first) <= txLineIndex(last)) txDeleteLines(first, last);
    TxFmtState st;
    // The rebuilt lines continue from the format in force at the end of the line before them, or
    // from the base format at the start of the text.
    if (g_paraBefore) txLineEndFmt(g_paraBefore, &st);
    else txGetFmtState(&st, kTxFmtBase);
    {
        GmLock<char> t(snapshot);
        txBuildLines(t.get(), g_paraBefore, &st);
    }
    txMeasureEditLines(txGetFirstLine(), nullptr, nullptr);
    if (!txGetFirstLine()) {
        GmHandle line = txNewLine("", 0, &st);
        if (line) txInsertLineAfterMeasured(nullptr, line);
    }
    txSetCaret(txGetFirstLine(), 0);
    txRestoreUndoPos();
    txInvalidateEdit(window, true);
}

void undoColours(HWND window, GmHandle snapshot)
{
    GmHandle obj = txGetEditObj();
    if (!obj || !snapshot) return;
    {
        GmLock<char> o(obj);
        GmLock<char> s(snapshot);
        // Restores the leading ObjRec as a whole, not just its colours; bytes of the object behind
        // that record are left alone.
        if (o && s && gmSize(obj) >= static_cast<int32_t>(sizeof(ObjRec)))
            memcpy(o.get(), s.get(), std::min<int32_t>(gmSize(snapshot), sizeof(ObjRec)));
    }
    txInvalidateEdit(window, true);
}

void undoRuler(HWND window, int kind)
{
    RECT before;
    // The frame is taken before and after the tab stops return, and both areas are repainted in
    // case it changed.
    txGetFrameRect(&before);
    if (kind == kTxUndoRulerH) txRestoreTabsH(window);
    else txRestoreTabsV(window);
    txRestoreUndoPos();
    RECT after;
    txGetFrameRect(&after);
    txAddDirtyRect(&before);
    txAddDirtyRect(&after);
    txInvalidateEdit(window, true);
}
}  // namespace

GmHandle txWholeTextSnapshot() { return txGetRichBlock(); }

// Must be called before the change, as it reads the text, selection and caret as they stand. The
// block is used for kind 13 only and passes to this function, which frees it when recording is on
// hold.
int txUndoRecord(int16_t kind, GmHandle block)
{
    if (txIsUndoHeld()) {
        if (kind == kTxUndoPara) gmFree(block);
        return 1;
    }
    const int16_t had = txGetUndoKind();
    if (keepsFirstSnapshot(kind) && had == kind) return 1;
    GmHandle snapshot = nullptr;
    switch (kind) {
    case kTxUndoDelete: case kTxUndoOverwrite: case kTxUndoBackspace: case kTxUndoDelWord: case kTxUndoClear:
    case kTxUndoPaste:
        // Clearing comes first because it resets the stored offsets to -1; after txSaveUndoPos it
        // would wipe the position just saved.
        txClearUndo();
        txSaveUndoPos();
        snapshot = txWholeTextSnapshot();
        break;
    case kTxUndoTyping: case kTxUndoCase: case kTxUndoFormat:
        txClearUndo();
        txSaveUndoPos();
        // The selected text is enough here, since undo finds the changed stretch from offsets, the
        // selection or the span marks.
        snapshot = txGetSelText();
        break;
    case kTxUndoCaretFmt: {
        txClearUndo();
        txSaveUndoPos();
        GmHandle line = txGetCaretLine();
        if (line) snapshot = gmFromBytes(GmLock<char>(line).get(), gmSize(line));
        break;
    }
    case kTxUndoPara:
        // If the step before was also kind 13, this resets the paragraph neighbours, so
        // txSetUndoParaLines has to be called after the recording.
        txClearUndo();
        txSaveUndoPos();
        snapshot = block;
        break;
    case kTxUndoRulerH: case kTxUndoRulerV:
        // The step before is not dropped: the tab stops are saved beside it.
        txSaveTabs();
        txSaveUndoPos();
        break;
    case kTxUndoColours: {
        txClearUndo();
        GmHandle obj = txGetEditObj();
        if (obj && gmSize(obj) >= static_cast<int32_t>(sizeof(ObjRec)))
            snapshot = gmFromBytes(GmLock<char>(obj).get(), sizeof(ObjRec));
        break;
    }
    default:
        break;
    }
    txSetUndoData(snapshot);
    txSetUndoKind(kind);
    // Kinds no operation records are stored, with the button greyed.
    txHostEnableUndo(undoable(kind));
    return 1;
}

// There is one step and no redo: the step is dropped at the end whatever its kind. Returns 0 for a
// kind without a case here.
int txUndo(HWND window)
{
    const int16_t kind = txGetUndoKind();
    GmHandle snapshot = txGetUndoData();
    int done = 1;
    switch (kind) {
    case kTxUndoDelete: case kTxUndoOverwrite: case kTxUndoBackspace: case kTxUndoDelWord: case kTxUndoClear:
    case kTxUndoPaste:
        undoWholeText(window, snapshot);
        break;
    case kTxUndoTyping: undoTyping(window, snapshot); break;
    case kTxUndoCaretFmt: undoCaretFormat(window, snapshot); break;
    case kTxUndoCase: undoCaseChange(window, snapshot); break;
    case kTxUndoFormat:
        txRestoreSpanText(window, snapshot);
        txInvalidateEdit(window, true);
        break;
    case kTxUndoPara: undoParagraphs(window, snapshot); break;
    case kTxUndoRulerH: case kTxUndoRulerV: undoRuler(window, kind); break;
    case kTxUndoNone32: case kTxUndoNone33: break;
    case kTxUndoColours: undoColours(window, snapshot); break;
    default: done = 0; break;
    }
    if (done && txGetEditObj()) txMarkModified(window);
    // Dropped last, because the handlers above still need the snapshot, the offsets and the
    // paragraph neighbours.
    txDropUndo(window, 1);
    return done;
}

int txCanUndo() { return txGetUndoKind() != 0 && !txIsUndoHeld() ? 1 : 0; }
int txIsTypingUndo() { return txGetUndoKind() == kTxUndoTyping ? 1 : 0; }

// On hold the recorded step survives, but the button is still greyed when asked.
int txDropUndo(HWND, int grey)
{
    if (!txIsUndoHeld()) {
        dropBookkeeping(txGetUndoKind());
        txSetUndoData(nullptr);
        txSetUndoKind(0);
        txStoreUndoOffsets(-1, -1, -1);
    }
    if (grey) txHostEnableUndo(false);
    return 1;
}

// Leaves the button alone, as txUndoRecord sets it once the new step is stored.
void txClearUndo() { txDropUndo(txGetEditWnd(), 0); }
void txHoldUndo() { txSetUndoHold(true); }
void txReleaseUndo() { txSetUndoHold(false); }

// An offset of -1 stands for no position; txRestoreUndoPos skips negative ones.
void txSaveUndoPos()
{
    int32_t a = -1, b = -1;
    txGetSelOffsets(&a, &b);
    const int32_t caret = txGetCaretLine() ? txGetCaretAbs() : -1;
    txStoreUndoOffsets(a, b, caret);
}

void txRestoreUndoPos()
{
    int32_t a, b, caret;
    txLoadUndoOffsets(&a, &b, &caret);
    TxPos pa, pb;
    // Both ends must resolve in the present text, otherwise the selection is cleared rather than
    // half restored.
    if (a >= 0 && b >= 0 && txOffsetToPos(a, &pa) && txOffsetToPos(b, &pb)) txSetSel(pa, pb);
    else txClearSel();
    if (caret >= 0) {
        TxPos c;
        if (txOffsetToPos(caret, &c)) txSetCaret(c.line, c.offset);
    }
}

void txGetUndoPos(int32_t* start, int32_t* end, int32_t* caret) { txLoadUndoOffsets(start, end, caret); }

void txSetUndoParaLines(GmHandle before, GmHandle after, int16_t codeKind, int endMovedBack)
{
    g_paraBefore = before;
    g_paraAfter = after;
    g_paraCodeKind = codeKind;
    g_paraEndBack = endMovedBack;
}
