// Re-breaking paragraphs of the edited text into lines.
#include "editor/txreflow.h"
#include "editor/txcaret.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txpara.h"
#include "editor/txsel.h"
#include "richtext/txlayout.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The line breaker's items for a text: each a start format, a line-info code
// and (through its count) the bytes it takes. Empty without memory, or when
// the items do not account for every byte (nothing may be lost).
std::vector<TxLineRec> breakText(const char* text, int32_t width, TxFmtState* st, int tabCount, const int32_t* tabs)
{
    std::vector<TxLineRec> out;
    // An empty result is how failure is told to the callers, and it covers null or empty text and
    // a width of zero or less.
    if (!text || !*text || width <= 0) return out;
    TxMeasureDC m;
    if (!m.get()) return out;
    // The breaker works on a copy, so the caller's format moves on only when the items are
    // accepted.
    TxFmtState run = *st;
    int32_t count = 0;
    GmHandle list = txBreakLines(m.get(), text, &run, width, tabCount, tabs, &count);
    if (!list) return out;
    int64_t sum = 0;
    {
        GmLock<TxLineRec> recs(list);
        // The block must be large enough for the count it reports before that many records are
        // copied out of it.
        if (recs && count > 0 && gmSize(list) >= count * sizeof(TxLineRec)) out.assign(recs.get(), recs.get() + count);
    }
    gmFree(list);
    for (const TxLineRec& r : out) sum += r.info.n > 0 ? r.info.n : 0;
    // An item that takes no bytes spoils the sum on purpose. For 12 bytes, items of 7 and 5 pass
    // and 7 and 4 fail, and 12 and 0 fail as well although they add up.
    for (const TxLineRec& r : out)
        if (r.info.n <= 0) sum = -1;
    if (sum != txstrlen(text)) out.clear();
    else *st = run;
    return out;
}

// A new unlinked line holding the item's code, start format and bytes.
GmHandle itemLine(const TxLineRec& r, const char* bytes)
{
    // txNewLine is handed one buffer with the line-info code first and the text bytes right behind
    // it.
    std::vector<char> buf(kTxLineInfoLen + r.info.n);
    memcpy(buf.data(), &r.info, kTxLineInfoLen);
    memcpy(buf.data() + kTxLineInfoLen, bytes, r.info.n);
    return txNewLine(buf.data(), static_cast<int32_t>(buf.size()), &r.start);
}

void freeChain(GmHandle first)
{
    for (GmHandle h = first; h;) {
        // The link is read before the line that holds it is freed.
        GmHandle next = txNextLineRec(h);
        gmFree(h);
        h = next;
    }
}

// Breaks into a chain after prev (links of prev's own chain only); the first
// and last new lines, or false with nothing made.
bool breakInto(GmHandle prev, const char* text, int32_t width, TxFmtState* fmt, int tabCount, const int32_t* tabs,
               GmHandle* first, GmHandle* last)
{
    TxFmtState st = *fmt;
    std::vector<TxLineRec> items = breakText(text, width, &st, tabCount, tabs);
    if (items.empty()) return false;
    GmHandle head = nullptr, tail = nullptr;
    int32_t at = 0;
    for (const TxLineRec& r : items) {
        GmHandle line = itemLine(r, text + at);
        if (!line) {
            // The new lines are not yet linked to prev, so freeing them from the head leaves the
            // existing chain as it was.
            freeChain(head);
            return false;
        }
        if (tail) txLinkLines(tail, line);
        else head = line;
        tail = line;
        at += r.info.n;
    }
    // Joined only after every line has been made; the caller's format is also updated no earlier
    // than this.
    if (prev) txLinkLines(prev, head);
    *first = head;
    *last = tail;
    *fmt = st;
    return true;
}

// Caret and selection as offsets from the start of the text while lines are
// rebuilt.
struct KeepCaret {
    // The member initializer runs before the constructor body, so the caret offset is read before
    // the selection is turned into offsets.
    int32_t caret = txGetCaretAbs();
    KeepCaret() { txSelToOffsets(); }
    ~KeepCaret()
    {
        // The selection is restored before the caret, and a negative caret offset is not put back.
        // Both happen when the guard goes out of scope, after the lines have been rebuilt.
        txSelFromOffsets();
        if (caret >= 0) txSetCaretByOffset(caret);
    }
};
}  // namespace

GmHandle txReflowPara(TxPos* para, int32_t width, TxFmtState* fmt, bool firstChange, bool force)
{
    GmHandle from = para ? para->line : nullptr;
    if (!from) return nullptr;
    std::vector<GmHandle> old;
    // The line passed in is gathered first, so old is never empty. Starting from the middle of a
    // paragraph reflows only the part from that line on. The caller's position then moves to the
    // next paragraph, whatever the outcome.
    for (GmHandle h = from; h; h = txNextInPara(h)) old.push_back(h);
    *para = TxPos{txNextLineRec(old.back()), 0};
    // A paragraph with no text gathers nothing and is not reflowed.
    GmHandle text = txGetParaText(from);
    if (!text) return nullptr;
    TxFmtState st;
    if (fmt) st = *fmt;
    else txLineFmt(from, &st);
    std::vector<TxLineRec> items;
    {
        GmLock<char> t(text);
        TxTabsLock tabs;
        items = breakText(t.get(), width, &st, tabs.count(), tabs.stops());
    }
    // Without force, a first line that keeps its byte count is taken to mean that the breaks still
    // hold, and later lines are not compared. The format still moves past the paragraph, so a
    // caller can go on with the next one.
    if (items.empty() || (!force && items[0].info.n == txLineLen(from))) {
        gmFree(text);
        if (fmt && !items.empty()) *fmt = st;
        return nullptr;
    }
    // Everything is grown or made first, so a failure leaves the lines as
    // they were (a grown line only has more room).
    const size_t kept = std::min(items.size(), old.size());
    // Existing lines are reused as far as they go: 5 items over 3 lines rewrite 3 and make 2,
    // while 2 items over 3 lines rewrite 2 and delete the third.
    std::vector<GmHandle> made;
    bool ok = true;
    {
        GmLock<char> t(text);
        int32_t at = 0;
        for (size_t i = 0; i < items.size() && ok; ++i) {
            if (i < kept) ok = txGrowLine(old[i], items[i].info.n) != nullptr;
            else {
                GmHandle line = itemLine(items[i], t.get() + at);
                ok = line != nullptr;
                if (ok) made.push_back(line);
            }
            at += items[i].info.n;
        }
        if (!ok) {
            // The new lines are not linked to anything yet, so each is freed by itself.
            for (GmHandle h : made) gmFree(h);
            gmFree(text);
            return nullptr;
        }
        GmHandle changed = nullptr;
        at = 0;
        for (size_t i = 0; i < kept; ++i) {
            GmLock<TxLine> l(old[i]);
            // A change is judged by the byte count alone; a line rewritten with the same count is
            // not reported.
            if (!changed && l->info.n != items[i].info.n) changed = old[i];
            l->start = items[i].start;
            memcpy(&l->info, &items[i].info, kTxLineInfoLen);
            memcpy(txLineBytes(l.get()), t.get() + at, items[i].info.n);
            // The closing zero matters because txRefreshLines finds a line's length with txstrlen.
            txLineBytes(l.get())[items[i].info.n] = 0;
            at += items[i].info.n;
        }
        GmHandle prev = old[kept - 1];
        for (GmHandle line : made) {
            txInsertLineAfter(prev, line);
            if (!changed) changed = line;
            prev = line;
        }
        if (old.size() > kept) {
            txDeleteLines(old[kept], old.back());
            // When lines only fell away, the last one kept is reported as the place of the change.
            if (!changed) changed = old[kept - 1];
        }
        gmFree(text);
        if (fmt) *fmt = st;
        // With firstChange the answer can be null although the lines were rewritten: every count
        // stayed the same and no line came or went.
        return firstChange ? changed : from;
    }
}

GmHandle txReflowAt(GmHandle line, bool force)
{
    if (!line) return nullptr;
    // Created before the reflow, so its destructor restores the caret and selection once the lines
    // are final.
    KeepCaret keep;
    TxPos p = {line, 0};
    return txReflowPara(&p, txGetFrameExtent(), nullptr, true, force);
}

GmHandle txReflowRangeKeep(GmHandle first, GmHandle* last)
{
    if (!first) return nullptr;
    // The paragraph after the range is looked up before any line changes. It is not rebuilt
    // itself, so its handle stays good as the stop mark.
    GmHandle end = txNextPara(last && *last ? *last : first);
    TxFmtState st;
    txLineFmt(first, &st);
    const int32_t width = txGetFrameExtent();
    TxPos p = {first, 0};
    while (p.line && p.line != end) {
        GmHandle at = p.line;
        // The same format is passed through all the paragraphs, so each starts with what the one
        // before it ended with.
        if (!txReflowPara(&p, width, &st, false, true)) {
            // Not reflowed: the format still moves on over the paragraph.
            GmHandle lastLine = txParaLastLine(at);
            txLineEndFmt(lastLine, &st);
        }
    }
    // The caller's last line may have been deleted by the reflow, so it is found again from the
    // stop mark. The first line is always reused, and its handle stays valid.
    if (last) *last = end ? txPrevLineRec(end) : txGetLastLine();
    return first;
}

GmHandle txReflowRange(GmHandle first, GmHandle last)
{
    if (!first) return nullptr;
    KeepCaret keep;
    GmHandle to = last;
    return txReflowRangeKeep(first, &to);
}

GmHandle txBreakIntoLines(GmHandle* prev, const char* text, int32_t width, TxFmtState* fmt, int tabCount,
                          const int32_t* tabs)
{
    TxFmtState local;
    if (!fmt) {
        memset(&local, 0, sizeof local);
        fmt = &local;
    }
    GmHandle first = nullptr, last = nullptr;
    // The answer is the last new line, not the first. Since prev moves on to it as well, repeated
    // calls add one text after another; a null format starts from all zeros.
    if (!breakInto(prev ? *prev : nullptr, text, width, fmt, tabCount, tabs, &first, &last)) return nullptr;
    if (prev) *prev = last;
    return last;
}

int txReflowAll()
{
    GmHandle first = txGetFirstLine();
    if (!first) return 1;
    TxFmtState st;
    txLineFmt(first, &st);
    // Without a fixed frame the lines keep their breaks and are only measured again.
    if (!txIsFixedFrameEdit()) {
        txMeasureEditLines(first, &st, nullptr);
        return 1;
    }
    KeepCaret keep;
    const int32_t width = txGetFrameExtent();
    // The new chain is built beside the old one, which is freed only when every paragraph has been
    // broken. A failure, also one from a width of zero or less, answers 0 with the text unchanged.
    GmHandle newFirst = nullptr, newLast = nullptr, emptyLast = nullptr;
    {
        TxTabsLock tabs;
        for (GmHandle p = first; p;) {
            GmHandle next = txNextPara(p);
            if (txParaTextLen(p) <= 0) {
                // An empty last line ends the walk and follows the new lines.
                if (newFirst) emptyLast = p;
                break;
            }
            GmHandle text = txGetParaText(p);
            bool ok = text != nullptr;
            GmHandle a = nullptr, b = nullptr;
            if (ok) {
                GmLock<char> t(text);
                // Passing newLast links each paragraph behind the one before, and st carries the
                // format across.
                ok = breakInto(newLast, t.get(), width, &st, tabs.count(), tabs.stops(), &a, &b);
            }
            gmFree(text);
            if (!ok) {
                // Without memory the old lines stay.
                freeChain(newFirst);
                return 0;
            }
            if (!newFirst) newFirst = a;
            newLast = b;
            p = next;
        }
    }
    // Nothing new means the very first paragraph is empty: that line stays, and whatever follows
    // it is deleted.
    if (!newFirst) {
        if (GmHandle second = txNextLineRec(first)) txDeleteLines(second, txGetLastLine());
        return 1;
    }
    // The empty last line is linked behind the new lines below, so the old chain is freed only up
    // to the line before it.
    GmHandle oldLast = emptyLast ? txPrevLineRec(emptyLast) : txGetLastLine();
    txFreeLineChain(first, oldLast);
    if (emptyLast) txLinkLines(newLast, emptyLast);
    txSetLineList(newFirst);
    return 1;
}

void txRefreshLines(GmHandle from, GmHandle to)
{
    for (GmHandle h = from; h; h = txNextLineRec(h)) {
        {
            GmLock<TxLine> l(h);
            // The length is counted afresh up to the closing zero and capped at kTxMaxLineBytes
            // before it is stored in 16 bits. Measuring comes after the loop because it needs the
            // new counts.
            const int32_t n = std::min<int32_t>(txstrlen(txLineBytes(l.get())), kTxMaxLineBytes);
            l->info.n = static_cast<int16_t>(n);
        }
        if (h == to) break;
    }
    txMeasureEditLines(from, nullptr, to);
}

GmHandle txReflow(GmHandle from, GmHandle to) { return txReflowRange(from, to); }
bool txEditWraps() { return txIsFixedFrameEdit(); }

void txSetEditWraps(bool on)
{
    // The two flags are set and cleared together, and the other edit flags are left as they are.
    const int32_t both = kTxEfMultiLine | kTxEfFixedWidth;
    txSetEditFlags(on ? (txGetEditFlags() | both) : (txGetEditFlags() & ~both));
}

int32_t txEditWidth() { return txGetFrameExtent(); }

void txSetEditWidth(int32_t width)
{
    RECT f;
    txGetFrameRect(&f);
    // Width means the extent along a line, which runs downwards in a vertical edit: with top 500
    // and width 2000 the bottom becomes 2500. A negative width counts as 0, and the top left
    // corner stays.
    width = std::max<int32_t>(0, width);
    if (txIsVerticalEdit()) f.bottom = f.top + width;
    else f.right = f.left + width;
    txSetFrameRect(&f);
}
