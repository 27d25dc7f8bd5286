// The line records of the open edit and the list they form: making,
// growing, linking, unlinking and freeing lines.
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txlineunit.h"
#include "editor/txredraw.h"
#include <algorithm>
#include <cstring>

namespace {
const int32_t kHead = static_cast<int32_t>(sizeof(TxLine));

// Rounds up to a whole multiple of kTxLineStep: 179 becomes 192, and 192 stays 192.
int32_t roundStep(int32_t n) { return (n + kTxLineStep - 1) / kTxLineStep * kTxLineStep; }

void editSetCount(TxLine* l, int32_t n)
{
    // Clamped to 0..kTxMaxLineBytes before narrowing, so the 16-bit count cannot wrap. The bytes
    // are copied because the packed record may place the field at an unaligned address.
    const int16_t c = static_cast<int16_t>(std::max(0, std::min<int32_t>(n, kTxMaxLineBytes)));
    memcpy(&l->info.n, &c, 2);
}

GmHandle linkOf(GmHandle line, bool next)
{
    GmLock<TxLine> l(line);
    if (!l) return nullptr;
    return next ? l->next : l->prev;
}

void setLink(GmHandle line, bool next, GmHandle to)
{
    GmLock<TxLine> l(line);
    if (!l) return;
    (next ? l->next : l->prev) = to;
}
}  // namespace

int32_t txLineRoom(GmHandle line)
{
    const int32_t size = static_cast<int32_t>(gmSize(line));
    const int32_t at = static_cast<int32_t>(offsetof(TxLine, info));
    // Counted from the line-info code, not from the text: a 192-byte block has 192 - 165 = 27
    // bytes, which hold the 13-byte code, 13 text bytes and the NUL.
    return size > at ? size - at : 0;
}

GmHandle txNewLine(const char* text, int32_t length, const TxFmtState* fmt)
{
    if (length < 0 || !text) length = 0;
    const bool coded = length >= kTxLineInfoLen && txIsLineInfo(text);
    // Only bytes before the NUL are taken, cut at a unit boundary, less a
    // final soft line end.
    const char* body = coded ? text + kTxLineInfoLen : text;
    int32_t n = coded ? length - kTxLineInfoLen : length;
    if (n > 0) n = txUnitFloor(body, std::min<int32_t>(n, kTxMaxLineBytes));
    if (n > 0 && txByteAt(body, n - 1) == kTxSoftEol) --n;
    // An empty line needs 178 + 0 + 1 = 179 bytes and gets 192, so the first 13 typed bytes fit
    // without growing the block.
    GmHandle h = gmReAlloc(nullptr, roundStep(kHead + n + 1));
    if (!h) return nullptr;
    GmLock<TxLine> l(h);
    if (fmt) l->start = *fmt;
    if (coded) memcpy(&l->info, text, kTxLineInfoLen);
    else txPutLineInfo(txLineText(l.get()), 0);
    // The count follows the bytes the line holds, whatever the code said.
    editSetCount(l.get(), n);
    if (n) memcpy(txLineBytes(l.get()), body, n);
    txLineBytes(l.get())[n] = 0;
    return h;
}

GmHandle txGrowLine(GmHandle line, int32_t textLength)
{
    if (!gmIsLive(line) || textLength < 0) return nullptr;
    const int32_t need = kHead + textLength + 1;
    const int32_t size = static_cast<int32_t>(gmSize(line));
    if (size >= need) return line;
    // Only the shortfall is rounded: for 40 text bytes need is 219, a 192-byte block is 27 short,
    // and it grows by 32 to 224. Blocks made by txNewLine thus stay multiples of 32.
    return gmReAlloc(line, size + roundStep(need - size));
}

GmHandle txPrevLineRec(GmHandle line) { return linkOf(line, false); }
GmHandle txNextLineRec(GmHandle line) { return linkOf(line, true); }

int16_t txLineLen(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? l->info.n : 0;
}

int32_t txLineWidth(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? l->info.W : 0;
}

int32_t txLineHeight(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? l->info.H : 0;
}

int16_t txLineBaseline(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? l->info.nBLO : 0;
}

int txLineFmt(GmHandle line, TxFmtState* out)
{
    GmLock<TxLine> l(line);
    if (!l || !out) return 0;
    *out = l->start;
    return 1;
}

int txLineEndFmt(GmHandle line, TxFmtState* out)
{
    if (!line || !out) return 0;
    // The line's own byte count is the offset, so every code in the line is applied.
    txFmtStateAt(line, txLineLen(line), out);
    return 1;
}

void txFmtStateAt(GmHandle line, int32_t offset, TxFmtState* out)
{
    GmLock<TxLine> l(line);
    if (!l || !out) return;
    *out = l->start;
    const char* s = txLineBytes(l.get());
    // The offset is capped at the line's count. A unit that starts before the stop is applied
    // whole, even when the offset falls inside it.
    const int32_t stop = std::min<int32_t>(offset, l->info.n);
    for (int32_t i = 0; i < stop && txByteAt(s, i);) {
        const int32_t u = txUnitLen(s + i);
        if (txByteAt(s, i) == kTxCodeOpen) txApplyCode(out, s + i, nullptr, nullptr);
        // Stepping at least one byte keeps the loop moving when txUnitLen answers 0.
        i += u > 0 ? u : 1;
    }
}

int txCopyLineRec(GmHandle target, GmHandle source)
{
    if (!gmIsLive(target) || !gmIsLive(source) || target == source) return 0;
    const uint32_t size = gmSize(source);
    // The target is grown before either line is locked, and a failure returns before anything has
    // been copied.
    if (gmSize(target) < size && !gmReAlloc(target, static_cast<int32_t>(size))) return 0;
    GmLock<TxLine> t(target);
    GmLock<TxLine> s(source);
    // The copy below overwrites the whole head, links included, so the target's own neighbours are
    // kept aside and put back.
    const GmHandle prev = t->prev, next = t->next;
    memcpy(t.get(), s.get(), size);
    t->prev = prev;
    t->next = next;
    return 1;
}

void txLinkLines(GmHandle a, GmHandle b)
{
    setLink(a, true, b);
    setLink(b, false, a);
}

void txInsertLineAfter(GmHandle prev, GmHandle line)
{
    if (!line) return;
    // The follower is read before any link changes, since prev's next is about to point at the new
    // line. In an empty list both prev and next are null, and the line becomes first and last.
    GmHandle next = prev ? txNextLineRec(prev) : txGetFirstLine();
    setLink(line, false, prev);
    setLink(line, true, next);
    if (prev) setLink(prev, true, line);
    else txSetFirstLine(line);
    if (next) setLink(next, false, line);
    else txSetLastLine(line);
}

void txInsertLineAfterMeasured(GmHandle prev, GmHandle line)
{
    txInsertLineAfter(prev, line);
    // Measuring starts one line earlier, so the format that runs out of prev carries into the new
    // line. At the head there is no such line and it starts with the line itself.
    txMeasureEditLines(prev ? prev : line, nullptr, line);
}

void txAppendLine(GmHandle line) { txInsertLineAfterMeasured(txGetLastLine(), line); }

void txSetLineList(GmHandle first)
{
    txSetFirstLine(first);
    GmHandle last = first;
    // The chain must already be linked through next and end in null; its final line becomes the
    // list's last, and a null first empties both ends.
    for (GmHandle h = first; h; h = txNextLineRec(h)) last = h;
    txSetLastLine(last);
}

void txDeleteLine(GmHandle line)
{
    if (!gmIsLive(line)) return;
    // Both neighbours are read while the record still exists. The links, list ends and caret are
    // then moved off the line before its block is freed, so none of them keeps a dead handle.
    GmHandle prev = txPrevLineRec(line), next = txNextLineRec(line);
    if (prev) setLink(prev, true, next);
    if (next) setLink(next, false, prev);
    if (txGetFirstLine() == line) txSetFirstLine(next);
    if (txGetLastLine() == line) txSetLastLine(prev);
    if (txGetCaretLine() == line) txSetCaretField(nullptr, 0);
    gmFree(line);
}

void txDeleteLines(GmHandle first, GmHandle last)
{
    for (GmHandle h = first; h;) {
        // The follower is fetched before the line is deleted. A null last, or one that is never
        // met, deletes through to the end of the list.
        GmHandle next = h == last ? nullptr : txNextLineRec(h);
        txDeleteLine(h);
        h = next;
    }
}

void txFreeLineChain(GmHandle first, GmHandle last)
{
    // Unlike txDeleteLines this mends no links and moves no list ends, which saves work when a
    // whole chain goes. The caller has to reset whatever still points at the chain, as txFreeLines
    // does with txClearLineList.
    for (GmHandle h = first; h;) {
        GmHandle next = h == last ? nullptr : txNextLineRec(h);
        if (txGetCaretLine() == h) txSetCaretField(nullptr, 0);
        gmFree(h);
        h = next;
    }
}

// The redraw bookkeeping counts lines of this list: it goes with them.
void txFreeLines()
{
    txFreeLineChain(txGetFirstLine(), nullptr);
    txClearLineList();
    txResetRedraw();
}

void txClearLineList()
{
    txSetFirstLine(nullptr);
    txSetLastLine(nullptr);
}

int32_t txLineIndex(GmHandle line)
{
    if (!line) return -1;
    int32_t i = 0;
    // A walk from the head, so the cost grows with the list; a line that is not in the list gives
    // -1, which also serves as a membership test.
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h), ++i)
        if (h == line) return i;
    return -1;
}

int32_t txCaretLineIndex() { return txLineIndex(txGetCaretLine()); }

GmHandle txLineAt(int32_t index)
{
    if (index < 0) return nullptr;
    GmHandle h = txGetFirstLine();
    while (h && index-- > 0) h = txNextLineRec(h);
    // An index past the last line runs off the chain and gives null.
    return h;
}

void txSetCaret(GmHandle line, int32_t offset) { txSetCaretField(line, offset); }

void txGetCaretPos(TxPos* out)
{
    if (!out) return;
    out->line = txGetCaretLine();
    out->offset = out->line ? txGetCaretOffset() : 0;
}
