// The text of the edit's lines: replacing, appending and inserting bytes,
// the text between positions and of runs of lines, lines made from rich
// text and their measurement.
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txlineunit.h"
#include "foundation/refdc.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txnorm.h"
#include <algorithm>
#include <cstring>

namespace {
void lineTextSetCount(TxLine* l, int32_t n)
{
    const int16_t c = static_cast<int16_t>(std::max(0, std::min<int32_t>(n, kTxMaxLineBytes)));
    memcpy(&l->info.n, &c, 2);
}

// Byte count of a line's valid text: the length the rich-text check gives
// its bytes (none when they fail it).
int32_t validCount(GmHandle line)
{
    GmLock<TxLine> l(line);
    if (!l) return 0;
    char* s = txLineBytes(l.get());
    const int32_t room = static_cast<int32_t>(gmSize(line)) - static_cast<int32_t>(sizeof(TxLine));
    int32_t n = txCheckText(s, room);
    if (n < 0) {
        // Nothing of a line that fails the check is kept.
        n = 0;
        s[0] = 0;
    }
    n = std::min<int32_t>(n, kTxMaxLineBytes);
    lineTextSetCount(l.get(), n);
    return n;
}

// The end of the next line of raw text at p: to a hard return (taken), a
// soft line end (left), a line-info code, the end or the longest count a
// line may have; *skip tells how many bytes follow the line before the next
// one starts.
int32_t rawLineEnd(const char* p, int32_t* skip)
{
    int32_t at = 0;
    *skip = 0;
    for (;;) {
        const unsigned char b = txByteAt(p, at);
        if (!b) return at;
        if (b == kTxReturn) return at + 1;
        if (b == kTxSoftEol) {
            *skip = 1;
            return at;
        }
        if (at > 0 && txIsLineInfo(p + at)) return at;
        const int32_t u = txUnitLen(p + at);
        // Counts are 16-bit: a run with no line end is cut where the line
        // breaker cuts it, never wrapped.
        if (at + u > kTxLineSplit) return at;
        at += u;
    }
}
}  // namespace

void txSetLineText(GmHandle line, const char* text)
{
    if (!gmIsLive(line)) return;
    const char* t = text ? text : "";
    const int32_t n = txUnitFloor(t, std::min<int32_t>(txstrlen(t), kTxMaxLineBytes));
    if (!txGrowLine(line, n)) return;
    {
        GmLock<TxLine> l(line);
        memmove(txLineBytes(l.get()), t, n);
        txLineBytes(l.get())[n] = 0;
        lineTextSetCount(l.get(), n);
    }
    txMeasureEditLine(line, nullptr);
}

bool txAppendLineText(GmHandle line, const char* bytes, int32_t n)
{
    if (!gmIsLive(line) || !bytes || n <= 0) return false;
    const int32_t len = txLineLen(line);
    if (len + n > kTxMaxLineBytes || !txGrowLine(line, len + n)) return false;
    GmLock<TxLine> l(line);
    char* s = txLineBytes(l.get());
    memcpy(s + len, bytes, n);
    s[len + n] = 0;
    lineTextSetCount(l.get(), len + n);
    return true;
}

int32_t txInsertLineText(GmHandle line, int32_t offset, const char* text)
{
    if (!gmIsLive(line) || !text) return 0;
    const int32_t n = txstrlen(text);
    const int32_t len = txLineLen(line);
    if (n <= 0 || len + n > kTxMaxLineBytes || !txGrowLine(line, len + n)) return 0;
    offset = std::max(0, std::min(offset, len));
    GmLock<TxLine> l(line);
    char* s = txLineBytes(l.get());
    memmove(s + offset + n, s + offset, len - offset + 1);
    memcpy(s + offset, text, n);
    lineTextSetCount(l.get(), len + n);
    return n;
}

int32_t txRangeLen(TxPos a, TxPos b)
{
    if (!a.line || !b.line) return 0;
    if (a.line == b.line) return std::max(0, std::min<int32_t>(b.offset, txLineLen(b.line)) - a.offset);
    const int32_t ia = txLineIndex(a.line), ib = txLineIndex(b.line);
    if (ia < 0 || ib < 0 || ib < ia) return 0;
    int32_t n = std::max(0, txLineLen(a.line) - a.offset);
    for (GmHandle h = txNextLineRec(a.line); h && h != b.line; h = txNextLineRec(h)) n += txLineLen(h);
    return n + std::max(0, std::min<int32_t>(b.offset, txLineLen(b.line)));
}

GmHandle txGetRangeText(TxPos a, TxPos b)
{
    const int32_t n = txRangeLen(a, b);
    if (n <= 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, n + 1);
    if (!out) return nullptr;
    {
        GmLock<char> o(out);
        int32_t w = 0;
        for (GmHandle h = a.line; h && w < n; h = txNextLineRec(h)) {
            GmLock<TxLine> l(h);
            const int32_t len = l->info.n;
            const int32_t from = h == a.line ? std::max(0, std::min(a.offset, len)) : 0;
            const int32_t to = h == b.line ? std::min(b.offset, len) : len;
            const int32_t k = std::min(to - from, n - w);
            if (k > 0) memcpy(o.get() + w, txLineBytes(l.get()) + from, k);
            if (k > 0) w += k;
            if (h == b.line) break;
        }
        o.get()[w] = 0;
        TxFmtState st;
        txFmtStateAt(a.line, a.offset, &st);
        txNormalizeCodes(o.get(), &st);
    }
    return out;
}

int32_t txLinesTextLen(GmHandle from, GmHandle to)
{
    if (!from || txLineLen(from) <= 0) return 0;
    int32_t n = 0;
    for (GmHandle h = from; h; h = txNextLineRec(h)) {
        n += txLineLen(h) + kTxLineInfoLen;
        if (h == to) break;
    }
    return n;
}

GmHandle txGetLinesText(GmHandle from, GmHandle to)
{
    const int32_t n = txLinesTextLen(from, to);
    if (n <= 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, n + 1);
    if (!out) return nullptr;
    GmLock<char> o(out);
    char* w = o.get();
    for (GmHandle h = from; h; h = txNextLineRec(h)) {
        GmLock<TxLine> l(h);
        const int32_t k = kTxLineInfoLen + l->info.n;
        memcpy(w, txLineText(l.get()), k);
        w += k;
        if (h == to) break;
    }
    *w = 0;
    return out;
}

GmHandle txBuildLines(const char* text, GmHandle prev, const TxFmtState* fmt)
{
    if (!text || !*text) return prev;
    // Line-info counts come from files: the text is checked first, and each
    // line is cut to the bytes before the NUL and recounted below.
    const int32_t total = txCheckText(text);
    if (total <= 0) return prev;
    GmHandle first = nullptr, last = prev;
    for (int32_t at = 0; at < total;) {
        const char* p = text + at;
        int32_t take, skip = 0;
        if (txIsLineInfo(p)) {
            int16_t n;
            memcpy(&n, p + 3, 2);
            const int32_t left = total - at - kTxLineInfoLen;
            take = kTxLineInfoLen + txUnitFloor(p + kTxLineInfoLen, std::max(0, std::min<int32_t>(n, left)));
            if (txByteAt(p, take) == kTxSoftEol) skip = 1;
        } else {
            take = rawLineEnd(p, &skip);
        }
        if (take <= 0 && skip == 0) break;
        GmHandle line = txNewLine(p, take, nullptr);
        if (!line) break;
        validCount(line);
        txInsertLineAfter(last, line);
        if (!first) first = line;
        last = line;
        at += take + skip;
    }
    if (!first) return prev;
    txMeasureEditLines(first, fmt, last);
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) validCount(h);
    return last;
}

HDC txGetEditMeasureDC() { return txGetMeasureDC(nullptr, txUseRefDC()); }
void txReleaseEditMeasureDC(HDC dc) { txReleaseMeasureDC(nullptr, dc, txUseRefDC()); }

void txMeasureEditLines(GmHandle first, const TxFmtState* fmt, GmHandle last)
{
    if (!first) return;
    HDC dc = txGetEditMeasureDC();
    if (!dc) return;
    TxFmtState st;
    if (fmt) st = *fmt;
    else txLineFmt(first, &st);
    const int tabCount = txGetTabCount();
    const int32_t* tabs = txLockTabs();
    for (GmHandle h = first; h; h = txNextLineRec(h)) {
        GmLock<TxLine> l(h);
        l->start = st;
        const int32_t ext = txMeasureLine(dc, txLineBytes(l.get()), l->info.n, &st, tabs ? tabCount : 0, tabs);
        l->info.W = static_cast<uint16_t>(txExtentWidth(ext));
        l->info.H = static_cast<uint16_t>(txExtentHeight(ext));
        l->info.nBLO = static_cast<int16_t>(txLastBaseline());
        if (h == last) break;
    }
    if (tabs) txUnlockTabs();
    txReleaseEditMeasureDC(dc);
}

void txMeasureEditLine(GmHandle line, const TxFmtState* fmt) { txMeasureEditLines(line, fmt, line); }
