// Attribute codes in the edit's lines: finding a kind forwards and
// backwards across lines, and removing codes with the caret and the
// selection kept on their characters.
#include "editor/txedit.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txlineunit.h"
#include <cstring>

namespace {
// The offset of the first code of the kind at or after `from`, -1 none.
int32_t findIn(GmHandle line, int32_t from, int kind)
{
    GmLock<TxLine> l(line);
    if (!l) return -1;
    const char* s = txLineBytes(l.get());
    const int32_t len = l->info.n;
    // The walk starts at 0 even when `from` is larger, because unit boundaries are only known from
    // the line's start. Stepping by units keeps a byte inside one code from being taken for the
    // start of another.
    for (int32_t i = 0; i < len && txByteAt(s, i);) {
        if (i >= from && txByteAt(s, i) == kTxCodeOpen && txCodeKind(s + i) == kind) return i;
        const int32_t u = txUnitLen(s + i);
        // A unit length of 0 or less still moves on by one byte, so the loop ends.
        i += u > 0 ? u : 1;
    }
    return -1;
}

// The offset of the last code of the kind that starts before `before`.
int32_t findBackIn(GmHandle line, int32_t before, int kind)
{
    GmLock<TxLine> l(line);
    if (!l) return -1;
    const char* s = txLineBytes(l.get());
    const int32_t len = l->info.n;
    int32_t found = -1;
    // Units can only be stepped forwards, so this runs from the line's start and keeps the last
    // hit. With codes of the kind at 2 and 9 and `before` 9, the answer is 2.
    for (int32_t i = 0; i < len && i < before && txByteAt(s, i);) {
        if (txByteAt(s, i) == kTxCodeOpen && txCodeKind(s + i) == kind) found = i;
        const int32_t u = txUnitLen(s + i);
        i += u > 0 ? u : 1;
    }
    return found;
}

// An offset on the line past a removed stretch [at, at + n) moves back.
void shift(TxPos* p, GmHandle line, int32_t at, int32_t n)
{
    if (p->line != line || p->offset <= at) return;
    // With 4 bytes removed at 10, offset 12 lay inside them and becomes 10, while 20 becomes 16.
    p->offset = p->offset >= at + n ? p->offset - n : at;
}
}  // namespace

int txFindCodeFwd(TxPos* pos, int kind)
{
    if (!pos || !pos->line) return 0;
    int32_t from = pos->offset;
    // The starting offset counts for the first line only. A code exactly at the position is a hit,
    // so a caller looking for the next one must step past it first.
    for (GmHandle h = pos->line; h; h = txNextLineRec(h), from = 0) {
        const int32_t at = findIn(h, from, kind);
        if (at >= 0) {
            *pos = TxPos{h, at};
            return 1;
        }
    }
    return 0;
}

int txFindCodeBack(TxPos* pos, int kind)
{
    if (!pos || !pos->line) return 0;
    int32_t before = pos->offset;
    for (GmHandle h = pos->line; h;) {
        const int32_t at = findBackIn(h, before, kind);
        if (at >= 0) {
            *pos = TxPos{h, at};
            return 1;
        }
        h = txPrevLineRec(h);
        // An earlier line is searched over its whole length. On the starting line a code exactly
        // at the position is not a hit, unlike in the forward search.
        before = h ? txLineLen(h) : 0;
    }
    return 0;
}

// The offset is clamped to the line's byte count. The pointer reaches into the locked line, so it
// is good only until the matching txUnlockPos.
char* txLockPos(TxPos pos)
{
    TxLine* l = static_cast<TxLine*>(gmLock(pos.line));
    if (!l) return nullptr;
    const int32_t off = pos.offset < 0 ? 0 : (pos.offset > l->info.n ? l->info.n : pos.offset);
    return txLineBytes(l) + off;
}

void txUnlockPos(TxPos pos) { gmUnlock(pos.line); }

// Acts only on a whole code that starts at the position; a plain byte, an offset outside the line
// or a code running past the count changes nothing. The line is not measured again here, which is
// left to the caller.
void txRemoveCodeAt(TxPos pos)
{
    int32_t n = 0;
    {
        GmLock<TxLine> l(pos.line);
        if (!l || pos.offset < 0 || pos.offset >= l->info.n) return;
        char* s = txLineBytes(l.get());
        const unsigned char b = txByteAt(s, pos.offset);
        if (b != kTxCodeOpen && b != kTxObjOpen) return;
        n = txUnitLen(s + pos.offset);
        const int32_t len = l->info.n;
        if (n <= 0 || pos.offset + n > len) return;
        // The extra byte carries the closing NUL along: with 20 bytes and a code of 4 at 10, 7
        // bytes move.
        memmove(s + pos.offset, s + pos.offset + n, len - pos.offset - n + 1);
        const int16_t c = static_cast<int16_t>(len - n);
        memcpy(&l->info.n, &c, 2);
    }
    // Caret and selection hold byte offsets, so they must follow the removed bytes or they would
    // point at other characters.
    TxPos caret;
    txGetCaretPos(&caret);
    shift(&caret, pos.line, pos.offset, n);
    if (caret.line) txSetCaret(caret.line, caret.offset);
    TxPos a, b;
    if (txGetSelection(&a, &b)) {
        shift(&a, pos.line, pos.offset, n);
        shift(&b, pos.line, pos.offset, n);
        txSetSelection(&a, &b);
    }
}

int32_t txRemoveCodesInLine(GmHandle line, int kind)
{
    int32_t first = -1;
    for (int32_t at = findIn(line, 0, kind); at >= 0; at = findIn(line, at, kind)) {
        if (first < 0) first = at;
        txRemoveCodeAt(TxPos{line, at});
    }
    // Later removals lie at or after this offset, so it still marks where the first code stood.
    return first;
}

// `first` is written only when a code was found. A null `to` means up to the last line.
int txRemoveCodeKindInLines(GmHandle from, GmHandle to, int kind, TxPos* first)
{
    int any = 0;
    for (GmHandle h = from; h; h = txNextLineRec(h)) {
        const int32_t at = txRemoveCodesInLine(h, kind);
        if (at >= 0 && !any) {
            any = 1;
            if (first) *first = TxPos{h, at};
        }
        // Tested after the work, so the line `to` is included.
        if (h == to) break;
    }
    return any;
}
