// Byte-level editing of the caret line: inserting and overwriting at the
// caret, replacing its text, measuring and tidying it, and trimming style
// codes left dangling at the end of the text.
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txlineunit.h"
#include "richtext/txnorm.h"
#include <algorithm>
#include <cstring>

namespace {
void setCount(TxLine* l, int32_t n)
{
    // The count is limited before it is narrowed to 16 bits, so a large value cannot wrap round to
    // a negative one.
    const int16_t c = static_cast<int16_t>(std::max(0, std::min<int32_t>(n, kTxMaxLineBytes)));
    memcpy(&l->info.n, &c, 2);
}

// Removes n bytes at the offset of the line.
void cut(GmHandle line, int32_t at, int32_t n)
{
    GmLock<TxLine> l(line);
    // A range that does not lie wholly inside the line changes nothing.
    if (!l || at < 0 || n <= 0 || at + n > l->info.n) return;
    char* s = txLineBytes(l.get());
    // The extra byte carries the terminating zero along. Cutting 3 bytes at offset 4 of a 10-byte
    // line moves 10 - 4 - 3 + 1 = 4 bytes, and the count becomes 7.
    memmove(s + at, s + at + n, l->info.n - at - n + 1);
    setCount(l.get(), l->info.n - n);
}

// Tidies the line's codes keeping up to two offsets on their characters.
void normalizeLine(GmHandle line, int32_t* a, int32_t* b)
{
    GmLock<TxLine> l(line);
    if (!l) return;
    // The tidying works on a copy of the start format, so the line's own start state is not
    // touched by it.
    TxFmtState st = l->start;
    char* s = txLineBytes(l.get());
    int32_t n;
    // Two offsets are followed in one pass. A single offset is followed when it is above 0; an
    // offset of 0 stays 0 whatever is removed after it, so plain tidying is enough.
    if (a && b) n = txNormalizeSpan(s, &st, a, b);
    else if (a && *a > 0) n = txNormalizeAt(s, &st, a);
    else n = txNormalizeCodes(s, &st);
    setCount(l.get(), n);
}
}  // namespace

int16_t txGetCaretLineLen() { return txLineLen(txGetCaretLine()); }

void txSetCaretLineLen(int16_t n)
{
    GmLock<TxLine> l(txGetCaretLine());
    // The line's room also holds its header and the terminating zero, so both are taken off to
    // find the most text bytes the line can count.
    if (l) setCount(l.get(), std::min<int32_t>(n, txLineRoom(txGetCaretLine()) - kTxLineInfoLen - 1));
}

// The caller must pair this with txUnlockCaretLine, which unlocks whatever line is the caret line
// at that moment; the caret must therefore stay on the same line in between.
TxLine* txLockCaretLine() { return static_cast<TxLine*>(gmLock(txGetCaretLine())); }

char* txLockCaretText()
{
    TxLine* l = txLockCaretLine();
    return l ? txLineBytes(l) : nullptr;
}

void txUnlockCaretLine() { gmUnlock(txGetCaretLine()); }
bool txGrowCaretLine(int32_t length) { return txGrowLine(txGetCaretLine(), length) != nullptr; }

int32_t txInsertAtCaret(const char* bytes, int32_t n)
{
    GmHandle line = txGetCaretLine();
    if (!line || !bytes || n <= 0) return 0;
    const int32_t len = txLineLen(line);
    // The insertion is all or nothing: the answer is n or 0. Growing comes before locking, so the
    // pointer taken below belongs to the block as it is after growing.
    if (len + n > kTxMaxLineBytes || !txGrowLine(line, len + n)) return 0;
    const int32_t at = std::max(0, std::min(txGetCaretOffset(), len));
    GmLock<TxLine> l(line);
    char* s = txLineBytes(l.get());
    // The tail moves with its terminating zero. With a length of 5, the caret at 2 and 3 new
    // bytes, 5 - 2 + 1 = 4 bytes move from offset 2 to 5, and the count becomes 8. The caret
    // itself does not move; callers advance it, as txInsertBullet does.
    memmove(s + at + n, s + at, len - at + 1);
    memcpy(s + at, bytes, n);
    setCount(l.get(), len + n);
    return n;
}

int32_t txInsertCharAtCaret(char byte)
{
    txInsertAtCaret(&byte, 1);
    // The answer is the line's length and not the number of bytes added, so a refused insertion
    // shows as an unchanged length.
    return txGetCaretLineLen();
}

int32_t txInsertDbcsAtCaret(const char* two)
{
    txInsertAtCaret(two, 2);
    return txGetCaretLineLen();
}

namespace {
// Steps 1 and 2 of overwriting: past a run of attribute codes at the caret;
// answers the offset to overwrite at, or -1 where the bytes are inserted (the
// line end or the hard return).
int32_t overwriteAt()
{
    GmHandle line = txGetCaretLine();
    int32_t at = txGetCaretOffset();
    {
        GmLock<TxLine> l(line);
        if (!l) return -1;
        const char* s = txLineBytes(l.get());
        // Attribute codes at the caret are stepped over so that overwriting replaces a character
        // and leaves the formatting in place.
        if (at >= 0 && at < l->info.n && txByteAt(s, at) == kTxCodeOpen) at = txSkipCodes(s, at);
        at = std::min<int32_t>(at, l->info.n);
        // The caret moves along with the offset because the insertions that may follow work at the
        // caret, not at an offset passed to them.
        if (at != txGetCaretOffset()) txSetCaret(line, at);
        // A hard return is never overwritten: the new bytes go in before it, which keeps the
        // paragraph end.
        if (at >= l->info.n || txByteAt(s, at) == kTxReturn) return -1;
    }
    return at;
}

// An object code at the offset gives way to a plain byte.
bool dropObjectAt(GmHandle line, int32_t at)
{
    int32_t n = 0;
    {
        GmLock<TxLine> l(line);
        const char* s = txLineBytes(l.get());
        if (txByteAt(s, at) != kTxObjOpen) return false;
        n = txObjCodeLen(s + at);
    }
    // The cut takes its own lock, so it runs after the block above has released the line. The
    // caller then inserts at the caret, which overwriteAt has left at this same offset.
    cut(line, at, n);
    return true;
}
}  // namespace

int32_t txOverwriteCharAtCaret(char byte)
{
    const int32_t at = overwriteAt();
    if (at < 0) return txInsertCharAtCaret(byte);
    GmHandle line = txGetCaretLine();
    if (dropObjectAt(line, at)) return txInsertCharAtCaret(byte);
    {
        GmLock<TxLine> l(line);
        txLineBytes(l.get())[at] = byte;
    }
    return txGetCaretLineLen();
}

int32_t txOverwriteDbcsAtCaret(const char* two)
{
    const int32_t at = overwriteAt();
    if (at < 0) return txInsertDbcsAtCaret(two);
    GmHandle line = txGetCaretLine();
    if (dropObjectAt(line, at)) return txInsertDbcsAtCaret(two);
    TxFmtState st;
    txGetFmtState(&st, kTxFmtCaret);
    bool lead;
    {
        GmLock<TxLine> l(line);
        const char* s = txLineBytes(l.get());
        // The pair is written in place when a double-byte character already stands here, judged by
        // the caret format's code page, and its second byte is inside the line.
        lead = at + 1 < l->info.n && txIsLeadByte(st.codePage, s + at);
        if (lead) memcpy(txLineBytes(l.get()) + at, two, 2);
    }
    if (lead) return txGetCaretLineLen();
    // A single-byte character gives way to two bytes, so it is cut and the pair inserted: a
    // 10-byte line goes to 9 and then to 11.
    cut(line, at, 1);
    return txInsertDbcsAtCaret(two);
}

int32_t txReplaceCaretText(const char* text)
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    const char* t = text ? text : "";
    // Null text has become an empty string above and so empties the line. Text over the limit is
    // shortened to fit rather than refused.
    const int32_t n = txUnitFloor(t, std::min<int32_t>(txstrlen(t), kTxMaxLineBytes));
    if (!txGrowLine(line, n)) return 0;
    GmLock<TxLine> l(line);
    memmove(txLineBytes(l.get()), t, n);
    txLineBytes(l.get())[n] = 0;
    setCount(l.get(), n);
    return n;
}

void txMeasureCaretLine() { txMeasureEditLine(txGetCaretLine(), nullptr); }

void txNormalizeCaretLine()
{
    GmHandle line = txGetCaretLine();
    int32_t at = txGetCaretOffset();
    normalizeLine(line, &at, nullptr);
    if (line) txSetCaret(line, at);
}

void txNormalizeLineAt(TxPos* pos)
{
    if (!pos) return;
    normalizeLine(pos->line, &pos->offset, nullptr);
}

void txNormalizeBetween(TxPos* a, TxPos* b)
{
    if (!a || !b) return;
    // Both offsets on one line must go through the same pass. With two passes, bytes moved by the
    // second would leave the offset followed by the first out of date.
    if (a->line == b->line) {
        normalizeLine(a->line, &a->offset, &b->offset);
        return;
    }
    normalizeLine(a->line, &a->offset, nullptr);
    normalizeLine(b->line, &b->offset, nullptr);
}

void txTrimTrailingCodes()
{
    GmHandle line = txGetCaretLine();
    // Trimming applies just when the caret stands at the very end of the last line; elsewhere the
    // codes still have text after them or are not at the caret.
    if (!line || line != txGetLastLine() || txGetCaretOffset() < txLineLen(line)) return;
    int32_t cutAt = -1, len;
    {
        GmLock<TxLine> l(line);
        const char* s = txLineBytes(l.get());
        len = l->info.n;
        // The start of the run of non-link attribute codes that ends the text.
        for (int32_t i = 0; i < len && txByteAt(s, i);) {
            const int32_t u = txUnitLen(s + i);
            const bool plainCode = txByteAt(s, i) == kTxCodeOpen && !txIsLinkKind(txCodeKind(s + i));
            // A character or a link code ends the run found so far. For "ab", a 5-byte code, "c"
            // and another 5-byte code, cutAt is 2 at the first code, -1 at the "c" and 8 at the
            // last code, so the line is cut from 13 bytes to 8.
            if (!plainCode) cutAt = -1;
            else if (cutAt < 0) cutAt = i;
            // A unit length of 0 still advances by one byte, so the loop always ends.
            i += u > 0 ? u : 1;
        }
    }
    if (cutAt < 0) return;
    cut(line, cutAt, len - cutAt);
    {
        GmLock<TxLine> l(line);
        txLineBytes(l.get())[cutAt] = 0;
    }
    // The caret stood behind the bytes just removed and is brought back to the new end.
    txSetCaret(line, cutAt);
}

void txCaretLineFmt(TxFmtState* out) { txLineFmt(txGetCaretLine(), out); }
int32_t txGetCaretLineWidth() { return txLineWidth(txGetCaretLine()); }
