// Older names of positions, line edits, the selection, states and the undo
// step of the open edit.
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include <algorithm>
#include <cstring>

namespace {
// Clamps the count to kTxMaxLineBytes before narrowing it to 16 bits, then copies its two bytes
// into the line info. The byte after the text isn't counted.
void editPosSetCount(TxLine* l, int32_t n)
{
    int16_t c = static_cast<int16_t>(std::min<int32_t>(n, kTxMaxLineBytes));
    memcpy(&l->info.n, &c, 2);
}
} // namespace

bool txLineInsert(GmHandle line, int32_t offset, const char* bytes, int32_t n)
{
    if (n <= 0) return true;
    int32_t len = txLineLen(line);
    offset = std::max(0, std::min(offset, len));
    // The length limit is tested first, so an oversized insert fails before the block is touched.
    // The lock follows the growth, so the pointer belongs to the grown block.
    if (len + n > kTxMaxLineBytes || !txGrowLine(line, len + n)) return false;
    GmLock<TxLine> l(line);
    char* s = txLineBytes(l.get());
    // The extra byte carries along what follows the text. With length 5, offset 2 and n 3, four
    // bytes move from 2 to 5 and the count becomes 8.
    memmove(s + offset + n, s + offset, len - offset + 1);
    memcpy(s + offset, bytes, n);
    editPosSetCount(l.get(), len + n);
    return true;
}

void txLineDelete(GmHandle line, int32_t offset, int32_t n)
{
    int32_t len = txLineLen(line);
    if (offset < 0 || offset >= len || n <= 0) return;
    // A count running past the end is cut to what is left: length 8, offset 6, n 5 deletes 2
    // bytes.
    n = std::min(n, len - offset);
    GmLock<TxLine> l(line);
    char* s = txLineBytes(l.get());
    memmove(s + offset, s + offset + n, len - offset - n + 1);
    editPosSetCount(l.get(), len - n);
}

void txSetSelection(const TxPos* start, const TxPos* end)
{
    if (start && end) txSetSel(*start, *end);
}

bool txGetSelection(TxPos* start, TxPos* end) { return txGetSelRange(start, end) != 0; }

void txClearSelection() { txClearSel(); }

// Besides answering, this passes the side it found to txSetCaretAtSelStart, so it isn't a pure
// query. With no selection it answers true and leaves that setting alone.
bool txCaretAtSelEnd()
{
    TxPos caret, a;
    txGetCaretPos(&caret);
    if (!txGetSelRange(&a, nullptr)) return true;
    const bool atStart = caret.line == a.line && caret.offset == a.offset;
    txSetCaretAtSelStart(atStart);
    return !atStart;
}

void txStateAt(const TxPos* pos, TxFmtState* st) { txFmtStateAtPos(pos, st); }

bool txRecordUndo(int kind) { return txUndoRecord(static_cast<int16_t>(kind), nullptr) != 0; }
int txUndoKind() { return txGetUndoKind(); }
GmHandle txUndoText() { return txGetUndoData(); }

int32_t txUndoCaret()
{
    int32_t caret;
    txGetUndoPos(nullptr, nullptr, &caret);
    return caret;
}

void txDropUndo() { txClearUndo(); }
