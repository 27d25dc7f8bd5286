// The tab table, its markers on the rulers, caret moves to stops, the Tab
// key, and the stops saved for undo.
#include "editor/txtabs.h"
#include "editor/txanywnd.h"
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txredraw.h"
#include "editor/txreflow.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/mgn.h"
#include "foundation/valdlg.h"
#include "model/obj.h"
#include "richtext/txformat.h"
#include "richtext/txlayout.h"
#include "richtext/txtext.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
std::vector<int32_t> tableCopy()
{
    std::vector<int32_t> out;
    if (const int32_t* t = txLockTabs()) {
        out.assign(t, t + txGetTabCount());
        txUnlockTabs();
    }
    return out;
}

int alongRuler() { return txIsVerticalEdit() ? kTxRulerV : kTxRulerH; }
int acrossRuler() { return txIsVerticalEdit() ? kTxRulerH : kTxRulerV; }

int32_t startEdge(const RECT& f) { return txIsVerticalEdit() ? f.top : f.left; }

// The table shifted by the frame's start edge onto the ruler along the lines.
void showTable(HWND window, const RECT& frame)
{
    std::vector<int32_t> marks = tableCopy();
    for (int32_t& m : marks) m += startEdge(frame);
    txHostSetRulerMarks(window, alongRuler(), marks.data(), static_cast<int>(marks.size()), txGetTabSpacing());
}

// The frame rebuilt into the object and applied, after a ruler or spacing
// change; a fixed frame is re-wrapped and grown to its text.
void rewrap(HWND window, const RECT& frame, bool growWidth)
{
    txBuildEditObj(window);
    txApplyFrameRect(window, &frame);
    if (!txIsFixedFrameEdit()) return;
    txReflowAll();
    if (growWidth) txGrowFrameWidth(window, 0);
    else txGrowFrameHeight(window, 0);
}

void grow(HWND window)
{
    if (txIsVerticalEdit()) txGrowFrameWidth(window, 0);
    else txGrowFrameHeight(window, 0);
}

// One character forward from the offset (codes and double-byte pairs as
// units), through the caret.
int32_t nextCharFrom(GmHandle line, int32_t offset)
{
    txSetCaret(line, offset);
    return txCaretNextChar();
}
}  // namespace

void txRulerFrameH(HWND window, const RECT* frame)
{
    if (!frame) return;
    const int32_t marks[2] = {frame->left, frame->right};
    txHostSetRulerMarks(window, kTxRulerH, marks, 2, 0);
}

void txRulerFrameV(HWND window, const RECT* frame)
{
    if (!frame) return;
    const int32_t marks[2] = {frame->top, frame->bottom};
    txHostSetRulerMarks(window, kTxRulerV, marks, 2, 0);
}

void txSetTabRuler(HWND window, const RECT* frame, GmHandle table, int32_t count, int32_t spacing)
{
    if (txGetTabTable() != table) gmFree(txGetTabTable());
    // A count is believed only as far as the table's bytes reach.
    if (table) count = std::max<int32_t>(0, std::min<int32_t>(count, static_cast<int32_t>(gmSize(table) / 4)));
    txSetTabTable(table);
    txSetTabCount(table ? count : 0);
    txSetTabSpacing(spacing);
    if (!frame) return;
    txRulerFrameV(window, frame);
    txRulerFrameH(window, frame);
    if (table) {
        showTable(window, *frame);
        txHostShowRulerMarks(window, alongRuler(), 1);
    }
    txHostShowRulerMarks(window, acrossRuler(), 0);
    txSetTabRulerOn(1);
}

void txClearTabRuler(HWND window)
{
    if (!txIsTabRulerOn()) return;
    for (int r : {kTxRulerH, kTxRulerV}) {
        txHostSetRulerMarks(window, r, nullptr, 0, 0);
        txHostShowRulerMarks(window, r, 0);
    }
    txSetTabRulerOn(0);
}

namespace {
void rulerEdges(HWND window, int ruler, int32_t start, int32_t end)
{
    if (ruler == alongRuler() && txGetTabCount() >= 2) {
        // The table's far edge follows the frame's extent; the stops keep
        // their distance from the start edge.
        if (int32_t* t = txLockTabs()) {
            const int32_t n = txGetTabCount();
            t[0] = 0;
            t[n - 1] = std::max<int32_t>(0, end - start);
            txUnlockTabs();
        }
        std::vector<int32_t> marks = tableCopy();
        for (int32_t& m : marks) m += start;
        txHostSetRulerMarks(window, ruler, marks.data(), static_cast<int>(marks.size()), txGetTabSpacing());
    } else {
        const int32_t marks[2] = {start, end};
        txHostSetRulerMarks(window, ruler, marks, 2, 0);
    }
    txHostInvalidateRulers(window, ruler);
}
}  // namespace

void txRulerEdgesH(HWND window, int32_t start, int32_t end) { rulerEdges(window, kTxRulerH, start, end); }
void txRulerEdgesV(HWND window, int32_t start, int32_t end) { rulerEdges(window, kTxRulerV, start, end); }

void txSetRulerMode(HWND window, bool grows)
{
    txHostSetRulerEdgesMovable(window, kTxRulerH, grows);
    txHostSetRulerEdgesMovable(window, kTxRulerV, grows);
}

int32_t txNextTabStop(int32_t x)
{
    const std::vector<int32_t> t = tableCopy();
    return t.empty() ? x : txNextTab(x, static_cast<int>(t.size()), t.data());
}

int32_t txPrevTabStop(int32_t x)
{
    const std::vector<int32_t> t = tableCopy();
    if (t.empty() || x <= t[0]) return 0;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] <= x && x < t[i + 1]) return t[i];
    return t.back();
}

int txCaretToNextLine(HWND)
{
    GmHandle line = txGetCaretLine();
    GmHandle next = line ? txNextLineRec(line) : nullptr;
    if (!next) return 0;
    txSetCaret(next, 0);
    txSetCaretLine(next);
    return 1;
}

int txCaretNextTab(HWND window)
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    RECT f;
    txGetFrameRect(&f);
    const int32_t start = startEdge(f), extent = txGetFrameExtent();
    const int32_t at = txOffsetX(line, txGetCaretOffset()) - start;
    const int32_t stop = txNextTabStop(at);
    if (stop > extent) {
        txCaretToLineEnd();
    } else if (stop == extent || txIsCaretAtLineEnd()) {
        if (!txCaretToNextLine(window)) txCaretToLineEnd();
    } else {
        // Both orientations land on the first character boundary at or past
        // the stop: the offset under it, one character on when it lies
        // before the stop.
        int32_t off = txHitLine(line, start + stop);
        if (txOffsetX(line, off) < start + stop) off = nextCharFrom(line, off);
        txSetCaret(line, off);
        txSetCaretLine(line);
    }
    txScrollToCaret(window);
    return 1;
}

int txCaretPrevTab(HWND window)
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    RECT f;
    txGetFrameRect(&f);
    const int32_t start = startEdge(f);
    const int32_t at = txOffsetX(line, txGetCaretOffset()) - start;
    const int32_t off = txHitLine(line, start + txPrevTabStop(at));
    txSetCaret(line, off);
    txSetCaretLine(line);
    txScrollToCaret(window);
    return 1;
}

int txTabKey(HWND window) { return txTabKeyShift(window, GetKeyState(VK_SHIFT) < 0); }

int txTabKeyShift(HWND window, bool shift)
{
    // In a table cell Tab and Shift+Tab move to the next or previous cell.
    if (txIsCellEdit()) {
        if (window) PostMessageA(window, kTxMsgEndEdit, shift ? 2 : 1, 0);
        return 1;
    }
    if (shift) {
        txDropUndo(window, true);
        txCaretPrevTab(window);
        return 1;
    }
    if (txIsInsertMode()) {
        txTypeChar(window, kTxTab);
        return 1;
    }
    txDropUndo(window, true);
    txCaretNextTab(window);
    return 1;
}

void txSaveTabs()
{
    txDropSavedTabs();
    const int32_t n = txGetTabCount();
    GmHandle copy = nullptr;
    if (const int32_t* t = txLockTabs()) {
        copy = gmFromBytes(t, 4 * n);
        txUnlockTabs();
    }
    txSetSavedTabs(copy, copy ? n : 0, txGetTabSpacing());
    RECT f;
    txGetFrameRect(&f);
    txSetSavedFrame(&f);
    txSaveUndoPos();
}

void txDropSavedTabs()
{
    gmFree(txGetSavedTabs(nullptr, nullptr));
    txSetSavedTabs(nullptr, 0, 0);
}

namespace {
// Both frames are repainted: the whole window when they differ, since the
// old one may lie outside the new.
void invalidateFrames(HWND window, const RECT& a, const RECT& b)
{
    if (EqualRect(&a, &b)) txInvalidateEdit(window, true);
    else if (window) InvalidateRect(window, nullptr, TRUE);
}

void restoreTabs(HWND window, bool applyFrame)
{
    RECT before, saved;
    txGetFrameRect(&before);
    txGetSavedFrame(&saved);
    int32_t count = 0, spacing = 0;
    GmHandle table = txGetSavedTabs(&count, &spacing);
    // The saved table becomes the edit's.
    txSetSavedTabs(nullptr, 0, 0);
    txClearTabRuler(window);
    txSetTabRuler(window, &saved, table, count, spacing);
    if (applyFrame) rewrap(window, saved, txIsVerticalEdit());
    txRestoreUndoPos();
    invalidateFrames(window, saved, before);
}
}  // namespace

void txRestoreTabsH(HWND window) { restoreTabs(window, true); }

void txRestoreTabsV(HWND window)
{
    if (txIsVerticalEdit()) {
        RECT saved;
        txGetSavedFrame(&saved);
        restoreTabs(window, !IsRectEmpty(&saved));
        return;
    }
    RECT before, saved;
    txGetFrameRect(&before);
    txGetSavedFrame(&saved);
    txRulerFrameV(window, &saved);
    txApplyFrameRect(window, &saved);
    txDropSavedTabs();
    txRestoreUndoPos();
    invalidateFrames(window, saved, before);
}

// ---- markers moved on the rulers ----
namespace {
// The ruler's markers; empty when there are fewer than two (no frame).
std::vector<int32_t> rulerMarks(HWND window, int ruler)
{
    const int n = txHostGetRulerMarks(window, ruler, nullptr, 0, nullptr);
    std::vector<int32_t> marks(n > 0 ? n : 0);
    if (n >= 2) txHostGetRulerMarks(window, ruler, marks.data(), n, nullptr);
    if (marks.size() < 2) marks.clear();
    return marks;
}

// A refused ruler change: the recorded step goes, and the rulers show the
// frame and table as they still are.
int tabsRefuse(HWND window)
{
    txDropSavedTabs();
    txDropUndo(window, true);
    RECT f;
    txGetFrameRect(&f);
    txRulerFrameH(window, &f);
    txRulerFrameV(window, &f);
    if (txGetTabTable()) showTable(window, f);
    return 0;
}

// The markers of the ruler along the lines become the table and the frame's
// edges along the lines. The new table and the re-wrapped lines are made
// before anything is given up, so without memory (a table or a line that
// cannot be made) table, frame and text stay as they were: 0.
int takeAlong(HWND window, const std::vector<int32_t>& marks, bool vertical)
{
    const int32_t n = static_cast<int32_t>(marks.size());
    GmHandle table = gmReAlloc(nullptr, 4 * n);
    if (!table) return 0;
    {
        GmLock<int32_t> t(table);
        for (int32_t i = 0; i < n; ++i) t.get()[i] = marks[i] - marks[0];
    }
    RECT before, frame;
    txGetFrameRect(&before);
    frame = before;
    if (vertical) {
        frame.top = marks.front();
        frame.bottom = marks.back();
    } else {
        frame.left = marks.front();
        frame.right = marks.back();
    }
    GmHandle oldTable = txGetTabTable();
    const int32_t oldCount = txGetTabCount();
    txSetTabTable(table);
    txSetTabCount(n);
    if (txIsFixedFrameEdit()) {
        txSetFrameRect(&frame);
        const int ok = txReflowAll();
        txSetFrameRect(&before);
        if (!ok) {
            txSetTabTable(oldTable);
            txSetTabCount(oldCount);
            gmFree(table);
            return 0;
        }
    }
    gmFree(oldTable);
    // Lines that are not re-wrapped still measure their tabs by the new stops.
    if (!txIsFixedFrameEdit()) txMeasureEditLines(txGetFirstLine(), nullptr, nullptr);
    txInvalidateEdit(window, true);
    txBuildEditObj(window);
    txApplyFrameRect(window, &frame);
    if (txIsFixedFrameEdit()) grow(window);
    return 1;
}
}  // namespace

int txOnRulerH(HWND window)
{
    if (!txGetEditObj()) return 0;
    txUndoRecord(kTxUndoRulerH, nullptr);
    const std::vector<int32_t> marks = rulerMarks(window, kTxRulerH);
    if (marks.empty()) return tabsRefuse(window);
    if (txIsVerticalEdit()) {
        // Across the columns the ruler holds the frame's left and right only.
        RECT frame;
        txGetFrameRect(&frame);
        frame.left = marks.front();
        frame.right = marks.back();
        txInvalidateEdit(window, true);
        txApplyFrameRect(window, &frame);
    } else if (!takeAlong(window, marks, false)) {
        return tabsRefuse(window);
    }
    txInvalidateEdit(window, true);
    txMarkModified(window);
    return 1;
}

int txOnRulerV(HWND window)
{
    if (!txGetEditObj()) return 0;
    txUndoRecord(kTxUndoRulerV, nullptr);
    const std::vector<int32_t> marks = rulerMarks(window, kTxRulerV);
    if (marks.empty()) return tabsRefuse(window);
    if (txIsVerticalEdit()) {
        // Along the columns the ruler holds the table, as the horizontal
        // ruler does for horizontal text.
        if (!takeAlong(window, marks, true)) return tabsRefuse(window);
    } else {
        RECT frame;
        txGetFrameRect(&frame);
        frame.top = marks.front();
        frame.bottom = marks.back();
        txInvalidateEdit(window, true);
        // The text keeps its room: a frame pulled up over it goes down again.
        const int32_t need = txLinesHeight(txGetFirstLine());
        if (frame.bottom - frame.top < need) {
            frame.bottom = frame.top + need;
            txRulerFrameV(window, &frame);
        }
        txApplyFrameRect(window, &frame);
    }
    txInvalidateEdit(window, true);
    txMarkModified(window);
    return 1;
}

bool txTabSpacingOk(double units) { return units >= 0.1 - 1e-9 && units <= 2.0 + 1e-9; }

int txTabSpacingDlg(HWND window)
{
    GmHandle obj = txGetEditObj();
    if (!obj) return 0;
    double value = 0, step = 0.1, lowest = 0.1, highest = 2.0;
    char unitName[16] = "";
    dcPushMapping();
    txHostSelectMapping(window);
    value = unFromPageX(txGetTabSpacing() > 0 ? txGetTabSpacing() : 720);
    unUnitName(unitName, unGetUnit());
    dcPopMapping();
    const int answer = dlgEditValue(window, "Tab Spacing", unitName, kValDouble, &step, &lowest, &highest, &value);
    if (!answer) return 0;
    // The dialog's spin bar keeps to the limits but a typed value may not:
    // outside them nothing changes.
    if (!txTabSpacingOk(value)) {
        msgBeep();
        return 0;
    }
    dcPushMapping();
    txHostSelectMapping(window);
    const int32_t spacing = std::max<int32_t>(1, unToPageX(value));
    dcPopMapping();
    RECT f;
    txGetFrameRect(&f);
    const PageRect frame = {f.left, f.top, f.right, f.bottom};
    int count = 0;
    GmHandle table = txDefaultTabStops(&frame, spacing, &count, txIsVerticalEdit());
    if (!table) return 0;
    {
        GmLock<ObjRec> r(obj);
        if (TxFormat* fmt = txFormatOf(r.get())) fmt->tabSpacing = spacing;
    }
    txSetTabRuler(window, &f, table, count, spacing);
    if (txIsFixedFrameEdit()) {
        txReflowAll();
        grow(window);
    } else {
        txMeasureEditLines(txGetFirstLine(), nullptr, nullptr);
        const int32_t widest = txMaxLineWidth();
        if (!txIsVerticalEdit() && widest > f.right - f.left) {
            RECT wider = f;
            wider.right = f.left + widest;
            txApplyFrameRect(window, &wider);
        }
    }
    txInvalidateEdit(window, true);
    txMarkModified(window);
    return answer;
}
