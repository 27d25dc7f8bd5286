// Format changes over an edited span and their undo.
#include "editor/txspan.h"
#include "editor/txtype.h"
#include "richtext/txcode.h"
#include "richtext/txnorm.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Both marks are byte offsets from the start of the text. txApplyFormatSpan sets them and
// txRestoreSpanText reads them to find what to replace. -1 means no span is saved.
int32_t g_spanStart = -1;
int32_t g_spanEnd = -1;

inline unsigned char spanAt(const char* p, int32_t i = 0) { return static_cast<unsigned char>(p[i]); }

// The class numbers 27 to 30 are tested before single kinds, so 28 here accepts what txIsParaKind
// accepts. With pair set, the partner that txPairKind names for a single kind matches too.
bool matches(int kind, int kindOrClass, bool pair)
{
    switch (kindOrClass) {
    case kTxClassSubSup: return txIsSubSupKind(kind);
    case kTxClassPara: return txIsParaKind(kind);
    case kTxClassFont: return txIsFontKind(kind);
    case kTxClassAttr: return txIsAttrKind(kind);
    default: return kind == kindOrClass || (pair && txPairKind(kindOrClass) != 0 && kind == txPairKind(kindOrClass));
    }
}

// Returns a copy, so no lock is held while the caller changes or resizes the line. A line that
// cannot be locked reads as empty.
std::string spanLineBytes(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? std::string(txLineBytes(l.get())) : std::string();
}

// Replaces the line's bytes with a string no longer than the old ones.
void putLineBytes(GmHandle line, const std::string& s)
{
    GmLock<TxLine> l(line);
    char* b = txLineBytes(l.get());
    memcpy(b, s.c_str(), s.size() + 1);
    int16_t n = static_cast<int16_t>(s.size());
    memcpy(&l->info.n, &n, 2);
}

// Room for extra bytes in a line block, so later inserts cannot fail.
bool reserve(GmHandle line, int32_t extra)
{
    // The block holds the TxLine header, the text, the extra bytes and an ending zero: 20 bytes of
    // text and 30 extra need the header plus 51.
    const int32_t need = static_cast<int32_t>(sizeof(TxLine)) + txLineLen(line) + extra + 1;
    return static_cast<int32_t>(gmSize(line)) >= need || gmReAlloc(line, need) != nullptr;
}

// Codes and object codes are stepped over whole, so a parameter byte inside one is not taken for
// the start of another code.
int32_t spanUnitAt(const char* s, int32_t i)
{
    if (spanAt(s, i) == kTxCodeOpen) return txCodeLen(s + i);
    if (spanAt(s, i) == kTxObjOpen) return txObjCodeLen(s + i);
    return 1;
}

} // namespace

// Walks from start up to, but not including, end and deletes each matching code. The end, the
// caret and the selection are shifted along; start needs no shift, because nothing before it is
// deleted. True when a code went.
bool txRemoveSpanCodes(TxPos* start, TxPos* end, int kindOrClass, bool pair, bool refresh)
{
    TxPos caret, selA, selB;
    txGetCaretPos(&caret);
    const bool hasSel = txGetSelection(&selA, &selB);
    TxPos* tracked[] = {end, &caret, &selA, &selB};
    bool removed = false;
    for (GmHandle h = start->line; h; h = txNextLineRec(h)) {
        int32_t i = h == start->line ? start->offset : 0;
        for (;;) {
            // The bytes are read again on each pass, because a deletion moves the rest of the line
            // down to i. The code that followed the deleted one is then tested at the same offset.
            std::string s = spanLineBytes(h);
            if (i >= static_cast<int32_t>(s.size())) break;
            if (h == end->line && i >= end->offset && spanAt(s.c_str(), i) == kTxCodeOpen) break;
            if (h == end->line && i >= end->offset) break;
            const int32_t n = std::max(1, spanUnitAt(s.c_str(), i));
            if (spanAt(s.c_str(), i) == kTxCodeOpen && matches(txCodeKind(s.c_str() + i), kindOrClass, pair)) {
                txLineDelete(h, i, n);
                for (TxPos* p : tracked) {
                    if (p->line != h) continue;
                    // With a 5-byte code deleted at 10, a position at 18 goes to 13, one at 12
                    // inside the code goes to 10, and one at 10 stays.
                    if (p->offset >= i + n) p->offset -= n;
                    else if (p->offset > i) p->offset = i;
                }
                removed = true;
                continue;
            }
            i += n;
        }
        if (h == end->line) break;
    }
    if (removed && refresh) txRefreshLines(start->line, end->line);
    if (caret.line) txSetCaret(caret.line, caret.offset);
    if (hasSel) txSetSelection(&selA, &selB);
    return removed;
}

// Returns the bytes inserted and leaves pos alone, so the caller must shift its own positions. 0
// means either no difference or no insertion.
int32_t txInsertDiffCodes(TxPos* pos, const TxFmtState* from, const TxFmtState* to)
{
    const int32_t size = txDiffCodesSize(from, to);
    if (size <= 0) return 0;
    std::vector<char> buf(size + kTxMaxCode);
    const int32_t n = txPutDiffCodes(buf.data(), from, to);
    if (n <= 0 || !txLineInsert(pos->line, pos->offset, buf.data(), n)) return 0;
    txRefreshLines(pos->line, pos->line);
    return n;
}

bool txNormalizeSpanLines(TxPos* start, TxPos* end)
{
    bool changed = false;
    // A span within one line is cut at its end and the halves are normalized apart, with one
    // format state passed through both calls. The end of the span then falls exactly at na, the
    // new length of the first half.
    if (start->line == end->line) {
        std::string s = spanLineBytes(start->line);
        const int32_t cut = std::min<int32_t>(end->offset, static_cast<int32_t>(s.size()));
        std::string a = s.substr(0, cut), b = s.substr(cut);
        TxFmtState st;
        {
            GmLock<TxLine> l(start->line);
            st = l->start;
        }
        int32_t pos = start->offset;
        const int32_t na = txNormalizeAt(&a[0], &st, &pos);
        const int32_t nb = txNormalizeCodes(&b[0], &st);
        std::string out = a.substr(0, na) + b.substr(0, nb);
        changed = out.size() != s.size();
        putLineBytes(start->line, out);
        start->offset = std::max(0, std::min(pos, na));
        end->offset = na;
        return changed;
    }
    // Over several lines just the first and the last are normalized; the lines between keep their
    // bytes.
    TxPos* ends[] = {start, end};
    for (TxPos* p : ends) {
        std::string s = spanLineBytes(p->line);
        TxFmtState st;
        {
            GmLock<TxLine> l(p->line);
            st = l->start;
        }
        int32_t pos = p->offset;
        const int32_t n = txNormalizeAt(&s[0], &st, &pos);
        changed |= n != static_cast<int32_t>(s.size());
        putLineBytes(p->line, s.substr(0, n));
        p->offset = std::max(0, std::min(pos, n));
    }
    return changed;
}

// Normalizes the span, records undo, reserves room, removes the old codes and inserts the new ones
// at both ends. The order matters: what can fail for lack of a block comes before the removal.
GmHandle txApplyFormatSpan(HWND owner, const TxFmtState* before, const TxFmtState* wanted, int kindOrClass)
{
    (void)owner;
    TxPos a, b;
    if (!txGetSelection(&a, &b)) return nullptr;
    // Noted before the selection is set again, so the caret can return to the same end of the
    // span.
    const bool caretAtEnd = txCaretAtSelEnd();
    if (txNormalizeSpanLines(&a, &b)) {
        txSetSelection(&a, &b);
        txSetCaret(caretAtEnd ? b.line : a.line, caretAtEnd ? b.offset : a.offset);
    }
    if (!txRecordUndo(kTxUndoFormat)) return nullptr;
    // Without the span's text for Undo the change is not made.
    if (!txUndoText()) {
        txDropUndo();
        return nullptr;
    }
    TxFmtState after;
    // The format at the span's end is read while the old codes are still there; once they are
    // removed it could no longer be found.
    txStateAt(&b, &after);
    // A weight left to the font (0) draws as 400: the plain off code
    // brings it back.
    if (after.font.lfWeight == 0) after.font.lfWeight = 400;
    // Room for both insertions first: once codes are removed nothing may fail.
    const int32_t n1 = std::max(0, txDiffCodesSize(before, wanted)) + kTxMaxCode;
    const int32_t n2 = std::max(0, txDiffCodesSize(wanted, &after)) + kTxMaxCode;
    // On one line both insertions go into the same block, so it needs n1 + n2 at once.
    if (!reserve(a.line, a.line == b.line ? n1 + n2 : n1) || (a.line != b.line && !reserve(b.line, n2))) {
        txDropUndo();
        return nullptr;
    }
    txRemoveSpanCodes(&a, &b, kindOrClass, true, false);
    txGetSelection(&a, &b);
    g_spanStart = txPosToOffset(&a);
    g_spanEnd = txPosToOffset(&b);
    // With a span at 100 to 120, 4 bytes inserted at the start and 5 at the end, the marks become
    // 100 and 129 and so cover the new codes, while the selection becomes 104 to 124 and leaves
    // them outside.
    const int32_t ins = txInsertDiffCodes(&a, before, wanted);
    a.offset += ins;
    g_spanEnd += ins;
    if (b.line == a.line) b.offset += ins;
    g_spanEnd += txInsertDiffCodes(&b, wanted, &after);
    txRefreshLines(a.line, b.line);
    txSetSelection(&a, &b);
    txSetCaret(caretAtEnd ? b.line : a.line, caretAtEnd ? b.offset : a.offset);
    if (txEditWraps()) return txReflow(a.line, b.line);
    return a.line;
}

void txRestoreSpanText(HWND owner, GmHandle saved)
{
    if (!saved || g_spanStart < 0 || g_spanEnd < g_spanStart) return;
    std::string text;
    {
        GmLock<char> t(saved);
        if (!t) return;
        text.assign(t.get(), strnlen(t.get(), gmSize(saved)));
    }
    TxPos a, b;
    if (!txOffsetToPos(g_spanStart, &a) || !txOffsetToPos(g_spanEnd, &b)) return;
    // Mended: the span's lines used to be emptied one by one and the whole
    // saved text put back into the first of them, so a span over several
    // lines came back as one long line. The span now goes as one range
    // (its lines joined), and the saved text is inserted as lines again.
    std::string first;
    {
        GmLock<TxLine> l(a.line);
        first.assign(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
    }
    std::string last = first;
    if (b.line != a.line) {
        GmLock<TxLine> l(b.line);
        last.assign(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
    }
    const int32_t cutA = std::min<int32_t>(a.offset, static_cast<int32_t>(first.size()));
    const int32_t cutB = std::min<int32_t>(b.offset, static_cast<int32_t>(last.size()));
    const std::string joined = first.substr(0, cutA) + last.substr(cutB);
    // Room is made before anything is changed, so a failure here leaves the text whole.
    if (!reserve(a.line, static_cast<int32_t>(joined.size()) - static_cast<int32_t>(first.size()))) return;
    txClearSelection();
    if (b.line != a.line) {
        const int32_t ia = txLineIndex(a.line), ic = txLineIndex(txGetCaretLine()), ib = txLineIndex(b.line);
        // The caret must leave the lines that are about to be deleted; it goes to the join.
        if (ic > ia && ic <= ib) txSetCaret(a.line, cutA);
        txDeleteLines(txNextLineRec(a.line), b.line);
    }
    txLineDelete(a.line, cutA, static_cast<int32_t>(first.size()) - cutA);
    // The tail comes from the copy taken earlier, as its own line may be gone by now. With
    // "abcdef" cut at 2 and "uvwxyz" cut at 4 the line becomes "abyz".
    txLineInsert(a.line, cutA, last.data() + cutB, static_cast<int32_t>(last.size()) - cutB);
    txRefreshLines(a.line, a.line);
    // txInsertRich inserts at the caret, so the caret has to stand at the join first.
    txSetCaret(a.line, cutA);
    TxPos start = a, end = a;
    if (!text.empty() && !txInsertRich(owner, text.c_str(), &start, &end)) return;
    txSetSelection(&start, &end);
    TxPos caret;
    if (txUndoCaret() >= 0 && txOffsetToPos(txUndoCaret(), &caret)) txSetCaret(caret.line, caret.offset);
    if (txEditWraps()) txReflow(start.line, end.line);
    txRefreshLines(start.line, end.line);
}

// After this txRestoreSpanText returns at its first test until another format change sets the
// marks.
void txResetSpanMarks() { g_spanStart = g_spanEnd = -1; }

void txGetSpanMarks(int32_t* start, int32_t* end)
{
    if (start) *start = g_spanStart;
    if (end) *end = g_spanEnd;
}
