// Paragraph queries over the line list.
#include "editor/txpara.h"
#include "richtext/txcode.h"
#include <algorithm>
#include <cstring>

namespace {
// Looks at the last byte only. An empty line, or one that cannot be locked, does not end in a
// return.
bool paraEndsInReturn(GmHandle line)
{
    GmLock<TxLine> l(line);
    if (!l) return false;
    const int32_t n = l->info.n;
    return n > 0 && static_cast<unsigned char>(txLineBytes(l.get())[n - 1]) == kTxReturn;
}

// Copies the bytes of the lines from `from` (starting at offset) to the end
// of the paragraph into out; answers how many there are (out may be null).
int32_t copyPara(GmHandle from, int32_t offset, char* out)
{
    // Callers run this twice, first with a null out to size the block and then to fill it. For
    // lines of 10 and 5 bytes and offset 4, the first gives 6 bytes and the second 5, so 11 is
    // answered.
    int32_t sum = 0;
    for (GmHandle h = from; h; h = txNextInPara(h)) {
        GmLock<TxLine> l(h);
        if (!l) break;
        const int32_t n = std::max<int32_t>(0, l->info.n);
        // The offset counts in the starting line only and is clamped to 0..n, so one past the
        // line's end takes nothing from that line.
        const int32_t skip = h == from ? std::max<int32_t>(0, std::min(offset, n)) : 0;
        if (out && n > skip) memcpy(out + sum, txLineBytes(l.get()) + skip, n - skip);
        sum += n - skip;
    }
    return sum;
}
}  // namespace

int txIsParaEnd(GmHandle line)
{
    if (!line) return 0;
    return !txNextLineRec(line) || paraEndsInReturn(line) ? 1 : 0;
}

GmHandle txPrevInPara(GmHandle line)
{
    GmHandle prev = line ? txPrevLineRec(line) : nullptr;
    // The line before belongs to the same paragraph only if it does not itself end one.
    return prev && !txIsParaEnd(prev) ? prev : nullptr;
}

GmHandle txNextInPara(GmHandle line)
{
    return line && !txIsParaEnd(line) ? txNextLineRec(line) : nullptr;
}

GmHandle txParaFirstLine(GmHandle line)
{
    for (GmHandle p = txPrevInPara(line); p; p = txPrevInPara(line)) line = p;
    return line;
}

GmHandle txParaLastLine(GmHandle line)
{
    for (GmHandle n = txNextInPara(line); n; n = txNextInPara(line)) line = n;
    return line;
}

GmHandle txNextPara(GmHandle line)
{
    GmHandle last = txParaLastLine(line);
    return last ? txNextLineRec(last) : nullptr;
}

// Either out pointer may be null. The answer is the last line, and a null line gives null for both
// ends.
GmHandle txParaLines(GmHandle line, GmHandle* first, GmHandle* last)
{
    GmHandle a = txParaFirstLine(line), b = txParaLastLine(line);
    if (first) *first = a;
    if (last) *last = b;
    return b;
}

int txParaRange(GmHandle line, TxPos* start, TxPos* end)
{
    GmHandle first = nullptr, last = nullptr;
    txParaLines(line, &first, &last);
    if (start) *start = TxPos{first, 0};
    // A following line means the range ends at its start, which takes in the hard return; without
    // one the range ends after the last byte of the text.
    GmHandle next = last ? txNextLineRec(last) : nullptr;
    if (next) {
        if (end) *end = TxPos{next, 0};
        return 1;
    }
    if (end) *end = TxPos{last, last ? txLineLen(last) : 0};
    return 0;
}

// Offsets past 0 still count as the start while only attribute codes lie before them. If the
// opening codes take 6 bytes, offsets 0 to 6 answer 1 and offset 7 answers 0.
int txIsParaStart(const TxPos* pos)
{
    if (!pos || !pos->line || txPrevInPara(pos->line)) return 0;
    if (pos->offset <= 0) return 1;
    GmLock<TxLine> l(pos->line);
    if (!l) return 0;
    const char* s = txLineBytes(l.get());
    const int32_t n = l->info.n;
    int32_t at = 0;
    // The attribute codes that open the line; an object code is text.
    while (at < n && static_cast<unsigned char>(s[at]) == kTxCodeOpen) {
        const int32_t len = txCodeLen(s + at);
        // A length of 0 or less would keep the scan from moving on, so it stops here.
        if (len <= 0) break;
        at += len;
    }
    return pos->offset <= at ? 1 : 0;
}

int32_t txParaTextLen(GmHandle line) { return line ? copyPara(line, 0, nullptr) : 0; }

// The caller owns the returned block, which holds the paragraph's raw bytes, codes included, and a
// closing zero. An empty paragraph or a failed allocation gives null.
GmHandle txGetParaText(GmHandle line)
{
    const int32_t n = txParaTextLen(line);
    if (n <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n + 1);
    if (!h) return nullptr;
    GmLock<char> p(h);
    copyPara(line, 0, p.get());
    p.get()[n] = 0;
    return h;
}

// Reuses the caller's block by resizing it to the text plus a closing zero. The next paragraph is
// set first, so a caller walking the text gets it even when this paragraph yields nothing.
int32_t txParaTextFrom(const TxPos* pos, GmHandle* next, GmHandle* block)
{
    if (next) *next = pos && pos->line ? txNextPara(pos->line) : nullptr;
    const int32_t n = pos && pos->line ? copyPara(pos->line, pos->offset, nullptr) : 0;
    GmHandle grown = n > 0 && block ? gmReAlloc(*block, n + 1) : nullptr;
    // With nothing to copy or no memory, the old block is freed and nulled, so stale text cannot
    // be taken for this paragraph's.
    if (!grown) {
        if (block) {
            gmFree(*block);
            *block = nullptr;
        }
        return 0;
    }
    *block = grown;
    GmLock<char> p(grown);
    copyPara(pos->line, pos->offset, p.get());
    p.get()[n] = 0;
    return n;
}
