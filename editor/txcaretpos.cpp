// The caret's place in the line list: its line, its offset in the line and
// the steps that move it by characters, to line ends and to text offsets.
#include "editor/txcaret.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txlineunit.h"
#include <algorithm>
#include <string>

namespace {
// Copies the bytes out, so callers can keep scanning after the lock is gone. A handle that does
// not lock, or a negative length, gives an empty string.
std::string caretPosLineBytes(GmHandle line)
{
    GmLock<TxLine> l(line);
    if (!l) return std::string();
    return std::string(txLineBytes(l.get()), static_cast<size_t>(std::max<int16_t>(0, l->info.n)));
}

bool endsWithReturn(const std::string& s) { return !s.empty() && s.back() == static_cast<char>(kTxReturn); }

// Length of the unit at the offset: a code, a double-byte character in the
// code page in force there, or one byte.
int32_t unitAt(GmHandle line, const std::string& s, int32_t at)
{
    // The offset must lie inside the line. The result is at least 1, because txCaretPrevChar adds
    // it up in a loop that would otherwise never end.
    const char* p = s.c_str() + at;
    const unsigned char b = txByteAt(p);
    if (b == kTxCodeOpen || b == kTxObjOpen) return std::max<int32_t>(1, txUnitLen(p));
    // A high byte can be half of a pair only when another byte follows in the line. The format
    // state is fetched just for these bytes, since the code page depends on the offset.
    if (b >= 0x80 && txIsDbcsAware() && at + 1 < static_cast<int32_t>(s.size())) {
        TxFmtState st;
        txFmtStateAt(line, at, &st);
        if (txIsLeadByte(st.codePage, p)) return 2;
    }
    return 1;
}
}  // namespace

// Length of the run of codes at the line's start whose kinds lie between kTxAlign and
// kTxJustifyOff. The first other code or text byte ends it.
int32_t txParaCodesLen(GmHandle line)
{
    const std::string s = caretPosLineBytes(line);
    int32_t at = 0;
    while (at < static_cast<int32_t>(s.size()) && txByteAt(s.c_str(), at) == kTxCodeOpen) {
        const int kind = txCodeKind(s.c_str() + at);
        if (kind < kTxAlign || kind > kTxJustifyOff) break;
        const int32_t n = txCodeLen(s.c_str() + at);
        // A code without a length would keep the loop at the same offset forever.
        if (n <= 0) break;
        at += n;
    }
    return std::min<int32_t>(at, static_cast<int32_t>(s.size()));
}

int txSetCaretLine(GmHandle line)
{
    // No line given: an empty one is made in the base format and measured. If that fails, 0 is
    // returned and the caret has not been touched.
    if (!line) {
        TxFmtState base;
        txGetFmtState(&base, kTxFmtBase);
        line = txNewLine(nullptr, 0, &base);
        if (!line || !txGrowLine(line, 81)) {
            gmFree(line);
            return 0;
        }
        txMeasureEditLine(line, &base);
    }
    // The offset survives only when the line is already the caret's; a different line starts at 0.
    // Callers that set the offset beforehand rely on this.
    txSetCaret(line, line == txGetCaretLine() ? txGetCaretOffset() : 0);
    if (txIsVerticalEdit()) txUpdateCaretLineX();
    else txUpdateCaretLineY();
    return 1;
}

int32_t txSetCaretOffset(int32_t offset)
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    // Negative offsets also go to the line end, and so does the length itself: in a six-byte line
    // ending in a return, offset 6 becomes 5.
    if (offset < 0 || offset >= txLineLen(line)) return txCaretToLineEnd();
    // Offset 0 means the first place after the paragraph codes, so typed text does not land before
    // them.
    if (offset == 0) offset = txParaCodesLen(line);
    txSetCaret(line, offset);
    return offset;
}

void txSetCaretAt(const TxPos* pos)
{
    if (!pos) return;
    // The line goes first, because txSetCaretOffset works on whatever line the caret is in. With a
    // null line the offset is ignored.
    txSetCaretLine(pos->line);
    if (pos->line) txSetCaretOffset(pos->offset);
}

void txGetEndPos(TxPos* out)
{
    if (!out) return;
    out->line = txGetLastLine();
    out->offset = out->line ? txLineLen(out->line) : 0;
}

void txResetCaret() { txSetCaret(nullptr, 0); }

int32_t txCaretToLineEnd()
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    const std::string s = caretPosLineBytes(line);
    // Stops before a hard return, where txCaretPastLineEnd uses the full length.
    const int32_t n = static_cast<int32_t>(s.size()) - (endsWithReturn(s) ? 1 : 0);
    txSetCaret(line, n);
    return n;
}

int32_t txCaretPastLineEnd()
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    const int32_t n = txLineLen(line);
    txSetCaret(line, n);
    return n;
}

bool txIsCaretAtLineEnd()
{
    GmHandle line = txGetCaretLine();
    return line && txGetCaretOffset() >= txLineLen(line);
}

bool txIsCaretAtTextEnd()
{
    GmHandle line = txGetCaretLine();
    if (!line || line != txGetLastLine()) return false;
    const std::string s = caretPosLineBytes(line);
    const int32_t end = static_cast<int32_t>(s.size()) - (endsWithReturn(s) ? 1 : 0);
    return txGetCaretOffset() >= end;
}

// Any offset within the first line's paragraph codes counts as the start.
bool txIsCaretAtTextStart()
{
    GmHandle line = txGetCaretLine();
    return line && line == txGetFirstLine() && txGetCaretOffset() <= txParaCodesLen(line);
}

int32_t txCaretNextChar()
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    const std::string s = caretPosLineBytes(line);
    int32_t at = std::max(0, txGetCaretOffset());
    // At the end of the line the offset is returned unchanged; crossing to the next line is left
    // to the caller.
    if (at >= static_cast<int32_t>(s.size())) return at;
    at = std::min<int32_t>(at + unitAt(line, s, at), static_cast<int32_t>(s.size()));
    txSetCaret(line, at);
    return at;
}

int32_t txCaretPrevChar()
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    int32_t at = txGetCaretOffset();
    // From a line's start the step goes into the previous line, and the walk below then backs over
    // its last unit, such as the return. On the first line it beeps and stays.
    if (at <= 0) {
        GmHandle prev = txPrevLineRec(line);
        if (!prev) {
            MessageBeep(0);
            txSetCaret(line, 0);
            return 0;
        }
        line = prev;
        at = txLineLen(line);
        txSetCaret(line, at);
        txSetCaretLine(line);
    }
    const std::string s = caretPosLineBytes(line);
    at = std::min<int32_t>(at, static_cast<int32_t>(s.size()));
    // The start of the unit that ends at (or holds) the offset.
    int32_t walk = 0, last = 0;
    // Units can only be told apart going forward, so the walk begins at the line's start. With
    // units of 1, 2 and 1 bytes, offset 3 gives 1, and so does offset 2 inside the pair.
    while (walk < at) {
        last = walk;
        walk += unitAt(line, s, walk);
    }
    txSetCaret(line, last);
    return last;
}

// Bytes of all lines before the caret's plus its offset, codes included; -1 when the caret has no
// line or its line is not in the list.
int32_t txGetCaretAbs()
{
    TxPos caret;
    txGetCaretPos(&caret);
    if (!caret.line) return -1;
    int32_t sum = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        if (h == caret.line) return sum + caret.offset;
        sum += txLineLen(h);
    }
    return -1;
}

// Moves the position forward by *count bytes and leaves in *count what lay beyond the text. From
// the start of lines of 5 and 3 bytes, a count of 10 uses 5, then 3, and ends at offset 3 of the
// second line with 2 left over.
void txAbsToPos(TxPos* pos, int32_t* count)
{
    if (!pos || !count || !pos->line) return;
    GmHandle line = pos->line;
    int32_t off = std::max(0, pos->offset);
    int32_t n = std::max(0, *count);
    for (;;) {
        const std::string s = caretPosLineBytes(line);
        const int32_t len = static_cast<int32_t>(s.size());
        off = std::min(off, len);
        const int32_t room = len - off;
        if (n < room) {
            off += n;
            n = 0;
            break;
        }
        GmHandle next = txNextLineRec(line);
        // The count ends exactly at the line's end. After a hard return that is the next line's
        // start, or before the return when no line follows; without one the position stays at this
        // line's end.
        if (n == room) {
            n = 0;
            if (endsWithReturn(s)) {
                if (next) {
                    line = next;
                    off = 0;
                } else {
                    off = len - 1;
                }
            } else {
                off = len;
            }
            break;
        }
        n -= room;
        if (!next) {
            off = len;
            break;
        }
        line = next;
        off = 0;
    }
    pos->line = line;
    pos->offset = off;
    *count = n;
}

void txSetCaretByOffset(int32_t offset)
{
    TxPos p = {txGetFirstLine(), 0};
    if (!p.line) return;
    int32_t n = offset;
    txAbsToPos(&p, &n);
    // The offset is set first, so txSetCaretLine finds the line current and keeps it. Offset 0
    // stays ahead of any paragraph codes here, unlike in txSetCaretOffset.
    txSetCaret(p.line, p.offset);
    txSetCaretLine(p.line);
}
