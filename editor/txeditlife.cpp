// Opening, rebuilding and closing the one edit, and parking its state in
// the edit window while the window does not have the focus.
#include "editor/txeditlife.h"
#include "editor/txfind.h"
#include "editor/txime.h"
#include "editor/txedit.h"
#include "editor/txeditdc.h"
#include "editor/txeditpos.h"
#include "editor/txedittext.h"
#include "editor/txhost.h"
#include "editor/txcaret.h"
#include "editor/txclip.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txredraw.h"
#include "editor/txreflow.h"
#include "editor/txtabs.h"
#include "foundation/app.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "richtext/txattr.h"
#include "richtext/txcolumns.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "richtext/txunfit.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The tab table as the edit started: an edit that leaves it so leaves the
// object's own stops as they were (an object without stops of its own gets
// none written back).
GmHandle g_startTabs;

void dropStartTabs()
{
    gmFree(g_startTabs);
    g_startTabs = nullptr;
}

bool tabsUnchanged()
{
    GmHandle now = txGetTabTable();
    if (!now && !g_startTabs) return true;
    if (!now || !g_startTabs || gmSize(now) != gmSize(g_startTabs)) return false;
    GmLock<char> a(now), b(g_startTabs);
    return memcmp(a.get(), b.get(), gmSize(now)) == 0;
}

// Nothing but line-info codes: nothing is left of the text.
bool onlyLineInfo(const char* s)
{
    for (const char* p = s; *p; p += kTxLineInfoLen)
        if (!txIsLineInfo(p)) return false;
    return true;
}

// Step 2 of the start: a text in columns is edited as one column; the
// layout is kept to be restored.
GmHandle oneColumn(HWND window, GmHandle obj, GmHandle* save)
{
    *save = nullptr;
    if (!txIsMultiColumn(obj)) return obj;
    ColumnSettings cs;
    memset(&cs, 0, sizeof cs);
    txGetColumns(obj, &cs);
    *save = gmFromBytes(&cs, sizeof cs);
    if (window) obInvalidate(window, obj);
    GmHandle one = txSingleColumn(obj);
    if (one) obj = one;
    if (window) obInvalidate(window, obj);
    return obj;
}

// Step 3: a fitted text is straightened, with a word to the user.
GmHandle straighten(HWND window, GmHandle obj)
{
    if (!txIsCurved(obj)) return obj;
    msgMessage(window, "The curved text will be straightened for editing.", MB_OK | MB_ICONINFORMATION);
    if (window) obInvalidate(window, obj);
    GmHandle flat = txUnfit(obj);
    if (flat) obj = flat;
    if (window) obInvalidate(window, obj);
    return obj;
}

// Step 7: the text's own stops, else a stop every tab spacing.
void takeTabs(HWND window, GmHandle obj, bool vertical)
{
    GmHandle stops = nullptr;
    int count = 0;
    int32_t spacing = 0;
    {
        GmLock<ObjRec> r(obj);
        TxFormat* f = txFormatOf(r.get());
        if (!f || (f->flags & kTxfTableCell)) return;
        PageRect inner;
        txGetInnerRectLocked(r.get(), &inner);
        // Stops that do not lie whole within the record are not read.
        if (f->tabCount > 0 && !txStopsOf(r.get())) {
            TxFormat copy = *f;
            copy.tabCount = 0;
            stops = txGetTabStops(&inner, &copy, &count, &spacing, vertical);
        } else {
            stops = txGetTabStops(&inner, f, &count, &spacing, vertical);
        }
    }
    RECT frame;
    txGetFrameRect(&frame);
    g_startTabs = stops ? gmDup(stops) : nullptr;
    txSetTabRuler(window, &frame, stops, count, spacing);
    txSetRulerMode(window, txEditFrameGrows());
}

// Step 8: the lines from the object's text, or one empty line.
bool makeLines(GmHandle obj, const TxFmtState* base)
{
    {
        GmLock<ObjRec> r(obj);
        const char* text = txTextOf(r.get());
        if (text && *text) txBuildLines(text, nullptr, base);
    }
    GmHandle last = txGetLastLine();
    if (!last) {
        GmHandle line = txNewLine(nullptr, 0, base);
        if (!line || !txGrowLine(line, 257)) {
            gmFree(line);
            return false;
        }
        txAppendLine(line);
        return true;
    }
    const int16_t n = txLineLen(last);
    bool endsInReturn;
    {
        GmLock<TxLine> l(last);
        endsInReturn = n > 0 && txLineBytes(l.get())[n - 1] == kTxReturn;
    }
    if (endsInReturn) {
        TxFmtState end;
        txLineEndFmt(last, &end);
        GmHandle line = txNewLine(nullptr, 0, &end);
        if (line) {
            {
                GmLock<TxLine> l(line), p(last);
                l->info.nBLO = p->info.nBLO;
                l->info.H = p->info.H;
                l->info.W = 0;
            }
            txInsertLineAfter(last, line);
        }
    }
    return true;
}

// Step 10: a text laid out on another device is laid out again here.
void refitIfMoved(HWND window, GmHandle obj)
{
    HDC dc = txGetEditDCField();
    if (!dc || txIsVerticalEdit()) return;
    int32_t stored = 0;
    {
        GmLock<ObjRec> r(obj);
        const char* text = txTextOf(r.get());
        if (!text || !*text) return;
        TxFmtState st;
        txGetFmtState(&st, kTxFmtBase);
        HDC m = txGetEditMeasureDC();
        stored = txGetTextExtent(m, text, &st);
        txReleaseEditMeasureDC(m);
    }
    int32_t total = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) total += txLineHeight(h);
    if (stored == total) return;
    txReflowAll();
    RECT lines;
    txGetEditTextRect(&lines);
    txApplyFrameRect(window, &lines);
    txInvalidateEdit(window, true);
    if (!appIsRuntime()) txMarkModified(window);
}

// What a parked copy may bring back: its caret, modes and limits. Blocks
// and drawing objects stay the ones the module holds now, since commands
// may have freed or replaced them while the edit was parked.
void restoreFrom(const TxEditState& parked)
{
    const TxEditState now = txEditStateRec();
    GmHandle copy = gmFromBytes(&parked, sizeof parked);
    if (!copy) return;
    {
        GmLock<TxEditState> c(copy);
        TxEditState* s = c.get();
        s->dc = now.dc;
        s->bkBrush = now.bkBrush;
        s->ime = now.ime;
        s->tabs = now.tabs;
        s->tabCount = now.tabCount;
        s->savedTabs = now.savedTabs;
        s->undo.data = now.undo.data;
        s->undo.kind = now.undo.kind;
        s->columnSave = now.columnSave;
        s->firstLine = now.firstLine;
        s->lastLine = now.lastLine;
    }
    txLoadEditState(copy);
    gmFree(copy);
}

// A parked copy goes back only while it names the edited object and its
// caret, first and last lines are still those of the list.
bool parkedStillFits(const TxEditState& p)
{
    return p.size == static_cast<int32_t>(sizeof(TxEditState)) && p.version == kTxEditStateVersion &&
           p.obj == txGetEditObj() && p.firstLine == txGetFirstLine() && p.lastLine == txGetLastLine() &&
           txLineIndex(p.caretLine) >= 0 && p.caretOffset >= 0 && p.caretOffset <= txLineLen(p.caretLine);
}
}  // namespace

UINT txInitEditor()
{
    txResetEditState(nullptr);
    return static_cast<UINT>(txRegClipFormat());
}

int txStartEdit(HWND window, GmHandle obj, int32_t maxChars, int32_t maxExtent)
{
    // One edit at a time: an edit still open is closed first, so nothing of
    // it is lost track of.
    if (txGetEditObj()) txCloseEdit(txGetEditWnd());
    const bool vertical = obj && txIsVertical(obj);
    txReleaseUndo();
    txDropUndo(window, false);
    if (!obj) return 0;
    GmHandle columns = nullptr;
    obj = oneColumn(window, obj, &columns);
    obj = straighten(window, obj);
    dropStartTabs();
    txResetEditState(window);
    txSetColumnSave(columns);
    txSetEditObj(obj);
    txSetSelShowMode(0);
    txPrepareEditDC(window);
    txSetMaxChars(maxChars);
    txSetMaxExtent(maxExtent);
    txSetInsertMode(1);
    txSetOutsideToWnd(1);
    TxFmtState base;
    txObjFmtState(obj, &base);
    txSetFmtState(&base, kTxFmtBase);
    txSetFmtState(&base, kTxFmtCaret);
    takeTabs(window, obj, vertical);
    txResetCaret();
    txClearLineList();
    if (!makeLines(obj, &base)) {
        txCloseEdit(window);
        return 0;
    }
    txSetCaretLine(txGetLastLine());
    txCaretToLineEnd();
    txClearSel();
    txShowEditCaret(window);
    txResetRedraw();
    txClearModified();
    refitIfMoved(window, obj);
    if (window && ((txGetEditFlags() & kTxEfSelectAll) || obIsUntouchedText(obj)))
        PostMessageA(window, WM_COMMAND, kTxCmdSelectAll, 0);
    txHostSetModeCursor(window);
    return 1;
}

int txStartEditNoLimit(HWND window, GmHandle obj, int32_t maxChars) { return txStartEdit(window, obj, maxChars, -1); }

GmHandle txBuildEditObjEx(HWND window, int* hasText)
{
    (void)window;
    if (hasText) *hasText = 0;
    GmHandle obj = txGetEditObj();
    if (!obj) return nullptr;
    // The text and the stops are gathered first, so a record that cannot
    // grow keeps what it had.
    const bool plain = txIsPlainEdit();
    GmHandle text = nullptr;
    int32_t len = 0;
    if (plain) {
        len = txGetPlainLengthLF();
        if (len > 0) {
            text = gmReAlloc(nullptr, len + 1);
            if (!text) return nullptr;
            GmLock<char> t(text);
            txGetPlainTextLF(t.get());
        }
    } else {
        len = txGetRichLength();
        if (len > 0) {
            text = txGetRichBlock();
            if (!text) return nullptr;
        }
    }
    if (text) {
        GmLock<char> t(text);
        txRemoveCodes(t.get(), kTxTempOn);
        txRemoveCodes(t.get(), kTxTempOff);
        txRemoveCodes(t.get(), kTxSkipOn);
        txRemoveCodes(t.get(), kTxSkipOff);
        if (!plain) txFixLineCounts(t.get());
        len = onlyLineInfo(t.get()) ? 0 : txstrlen(t.get());
    }
    std::vector<int32_t> stops;
    {
        GmLock<ObjRec> r(obj);
        TxFormat* f = txFormatOf(r.get());
        if (!f) {
            gmFree(text);
            return nullptr;
        }
        if (tabsUnchanged()) {
            const int32_t* own = txStopsOf(r.get());
            if (own) stops.assign(own, own + f->tabCount);
        } else {
            const int32_t* table = txLockTabs();
            if (table) stops.assign(table, table + txGetTabCount());
            if (table) txUnlockTabs();
        }
    }
    const int32_t textSize = len > 0 ? len + 1 : 0;
    const int32_t tabCount = static_cast<int32_t>(stops.size());
    int32_t need;
    {
        GmLock<ObjRec> r(obj);
        need = r->nameLen + kTxObjFixed + 4 * tabCount + textSize;
    }
    if (static_cast<int32_t>(gmSize(obj)) < need && !gmReAlloc(obj, need)) {
        gmFree(text);
        return nullptr;
    }
    {
        GmLock<ObjRec> r(obj);
        TxFormat* f = txFormatOf(r.get());
        f->tabCount = tabCount;
        f->textLen = textSize;
        char* data = reinterpret_cast<char*>(f) - 8;
        if (tabCount) memcpy(data + kTxDataFixed, stops.data(), 4 * tabCount);
        if (textSize) {
            GmLock<char> t(text);
            memcpy(data + kTxDataFixed + 4 * tabCount, t.get(), textSize);
        }
        if (txIsModified()) r->flags &= ~kObfUntouchedText;
        r->length = need;
    }
    gmFree(text);
    if (hasText) *hasText = textSize > 0;
    return obj;
}

GmHandle txBuildEditObj(HWND window) { return txBuildEditObjEx(window, nullptr); }

GmHandle txEndEdit(HWND window, int)
{
    GmHandle obj = txBuildEditObj(window);
    txCloseEdit(window);
    return obj;
}

namespace {
// Steps 2 and 3 of closing: lines, undo, tabs and find gone, the owned
// blocks freed and the hooks cleared.
void closeSteps(HWND window)
{
    txClearSel();
    txOnKillFocus(window);
    txResetCaret();
    txFreeLines();
    txReleaseUndo();
    txDropUndo(window, true);
    txClearTabRuler(window);
    txFreeTabs(window);
    txDropSavedTabs();
    dropStartTabs();
    txFindClose();
    txSetUndoData(nullptr);
    gmFree(txGetColumnSave());
    txSetColumnSave(nullptr);
    txImeClear();
    if (TxMsgCallback cb = txGetMsgCallback()) cb(window, 0, 0, nullptr);
    txSetPrevProc(txGetEditWnd(), nullptr);
    txSetMsgCallback(nullptr, nullptr);
    txSetEndCallback(nullptr, nullptr);
}
}  // namespace

void txCloseEdit(HWND window)
{
    txImeComplete(window);
    txImeEnd();
    closeSteps(window);
    txResetEditState(window);
    txHostSetEditSave(window, nullptr);
}

int txReloadEdit(HWND window, GmHandle obj, int32_t maxChars)
{
    GmHandle rebuilt = txBuildEditObj(window);
    GmHandle saved = txSaveEditState();
    obFreeTree(rebuilt);
    closeSteps(window);
    txDropUndo();
    txStartEditNoLimit(window, obj, maxChars);
    txRestoreEditHooks(saved);
    return 1;
}

void txParkEditState(HWND window)
{
    if (txIsParkingOff() || !window) return;
    GmHandle copy = txSaveEditState();
    if (copy) txHostSetEditSave(window, copy);
}

void txOnKillFocus(HWND window)
{
    txDestroyCaret(window);
    txReleaseEditDC(window);
    txParkEditState(window);
}

namespace {
void restoreParked(HWND window)
{
    GmHandle parked = txHostGetEditSave(window);
    txHostSelectMapping(window);
    if (parked) {
        bool fits = false;
        TxEditState p;
        {
            GmLock<TxEditState> s(parked);
            if (s && gmSize(parked) >= sizeof(TxEditState)) {
                p = *s.get();
                fits = parkedStillFits(p);
            }
        }
        if (fits) {
            restoreFrom(p);
        } else if (txGetEditObj()) {
            // Commands changed the edit while it was parked: the state as it
            // is now stands, the caret at the end of the text.
            txSetCaretLine(txGetLastLine());
            txCaretToLineEnd();
        }
        txHostSetEditSave(window, nullptr);
    }
    if (txGetEditObj()) txPrepareEditDC(window);
}
}  // namespace

void txOnSetFocus(HWND window)
{
    restoreParked(window);
    if (txGetEditObj()) txShowEditCaret(window);
}

void txActivateEdit(HWND window, bool on)
{
    if (on) {
        restoreParked(window);
        return;
    }
    txReleaseEditDC(window);
    txParkEditState(window);
}
