// Positions, line edits, the selection, states and the undo step of the
// open edit.
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {
TxPos g_selStart;
TxPos g_selEnd;
bool g_caretAtEnd = true;

void setCount(TxLine* l, int32_t n)
{
    int16_t c = static_cast<int16_t>(std::min<int32_t>(n, kTxMaxLineBytes));
    memcpy(&l->info.n, &c, 2);
}

// The bytes between two positions, lines joined.
std::string textBetween(const TxPos& a, const TxPos& b)
{
    std::string out;
    for (GmHandle h = a.line; h; h = txNextLineRec(h)) {
        GmLock<TxLine> l(h);
        const char* s = txLineBytes(l.get());
        int32_t len = txstrlen(s);
        int32_t from = h == a.line ? std::min(a.offset, len) : 0;
        int32_t to = h == b.line ? std::min(b.offset, len) : len;
        if (to > from) out.append(s + from, to - from);
        if (h == b.line) break;
    }
    return out;
}
} // namespace

int32_t txPosToOffset(const TxPos* pos)
{
    int32_t sum = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        if (h == pos->line) return sum + pos->offset;
        sum += txLineLen(h);
    }
    return -1;
}

bool txOffsetToPos(int32_t offset, TxPos* pos)
{
    GmHandle h = txGetFirstLine();
    if (!h) return false;
    for (;;) {
        int32_t len = txLineLen(h);
        GmHandle next = txNextLineRec(h);
        if (offset < len || !next) {
            pos->line = h;
            pos->offset = std::max(0, std::min(offset, len));
            return true;
        }
        offset -= len;
        h = next;
    }
}

bool txLineInsert(GmHandle line, int32_t offset, const char* bytes, int32_t n)
{
    if (n <= 0) return true;
    int32_t len = txLineLen(line);
    offset = std::max(0, std::min(offset, len));
    if (len + n > kTxMaxLineBytes || !txGrowLine(line, len + n)) return false;
    GmLock<TxLine> l(line);
    char* s = txLineBytes(l.get());
    memmove(s + offset + n, s + offset, len - offset + 1);
    memcpy(s + offset, bytes, n);
    setCount(l.get(), len + n);
    return true;
}

void txLineDelete(GmHandle line, int32_t offset, int32_t n)
{
    int32_t len = txLineLen(line);
    if (offset < 0 || offset >= len || n <= 0) return;
    n = std::min(n, len - offset);
    GmLock<TxLine> l(line);
    char* s = txLineBytes(l.get());
    memmove(s + offset, s + offset + n, len - offset - n + 1);
    setCount(l.get(), len - n);
}

void txSetSelection(const TxPos* start, const TxPos* end)
{
    g_selStart = *start;
    g_selEnd = *end;
}

bool txGetSelection(TxPos* start, TxPos* end)
{
    if (!g_selStart.line || !g_selEnd.line) return false;
    if (g_selStart.line == g_selEnd.line && g_selStart.offset == g_selEnd.offset) return false;
    if (start) *start = g_selStart;
    if (end) *end = g_selEnd;
    return true;
}

void txClearSelection() { g_selStart = g_selEnd = TxPos{}; }

bool txCaretAtSelEnd()
{
    TxPos caret;
    txGetCaretPos(&caret);
    g_caretAtEnd = !(caret.line == g_selStart.line && caret.offset == g_selStart.offset);
    return g_caretAtEnd;
}

void txStateAt(const TxPos* pos, TxFmtState* st)
{
    GmLock<TxLine> l(pos->line);
    if (!l) return;
    *st = l->start;
    const char* s = txLineBytes(l.get());
    const int32_t stop = std::min(pos->offset, txstrlen(s));
    for (int32_t i = 0; i < stop;) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int32_t n = 1;
        if (b == kTxCodeOpen) n = txApplyCode(st, s + i, nullptr, nullptr);
        else if (b == kTxObjOpen) n = txObjCodeLen(s + i);
        i += n > 0 ? n : 1;
    }
}

bool txRecordUndo(int kind)
{
    txDropUndo();
    TxPos caret;
    txGetCaretPos(&caret);
    TxPos a, b;
    GmHandle saved = nullptr;
    if (kind == kTxUndoFormat && txGetSelection(&a, &b)) {
        std::string s = textBetween(a, b);
        saved = gmFromBytes(s.c_str(), static_cast<int32_t>(s.size()) + 1);
        if (!saved) return false;
    }
    txSetUndoKind(static_cast<int16_t>(kind));
    txSetUndoData(saved);
    txStoreUndoOffsets(-1, -1, caret.line ? txPosToOffset(&caret) : -1);
    return true;
}

int txUndoKind() { return txGetUndoKind(); }
GmHandle txUndoText() { return txGetUndoData(); }

int32_t txUndoCaret()
{
    int32_t caret;
    txLoadUndoOffsets(nullptr, nullptr, &caret);
    return caret;
}

void txDropUndo()
{
    txSetUndoData(nullptr);
    txSetUndoKind(0);
    txStoreUndoOffsets(-1, -1, -1);
}

void txClearSel() { txClearSelection(); }
bool txHasSelection() { return txGetSelection(nullptr, nullptr); }
bool txCanUndo() { return txGetUndoKind() != 0 && !txIsUndoHeld(); }
void txHoldUndo() { txSetUndoHold(true); }
void txReleaseUndo() { txSetUndoHold(false); }

void txDropUndo(HWND, bool grey)
{
    if (!txIsUndoHeld()) txDropUndo();
    if (grey) txHostEnableUndo(false);
}
