// Plain-text and line-info helpers.
#include "richtext/txplain.h"
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/txlayout.h"
#include "richtext/txlineinfo.h"
#include "richtext/txmeasure.h"
#include "richtext/txshared.h"
#include "foundation/str.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Gives the byte length of the unit at p, at least 1, so a walk that adds it moves on. A code or
// object keeps its length in its second byte, without the first two bytes: a length byte of 6
// makes a unit of 8.
inline int32_t plainUnitLen(const char* p)
{
    return (at(p) == kTxCodeOpen || at(p) == kTxObjOpen) ? at(p, 1) + 2 : 1;
}
} // namespace

namespace {
GmHandle brokenLines(const char* s);
}

// An empty text passes, bytes from 0x80 up fail, and a byte 26 passes only as the very last one.
bool txIsAsciiText(const char* s)
{
    for (const char* p = s; at(p); ++p) {
        unsigned char b = at(p);
        if (b == 26 && !at(p, 1)) return true;
        if (!((b >= 0x20 && b <= 0x7F) || b == 9 || b == 10 || b == 12 || b == 13)) return false;
    }
    return true;
}

// Replaces byte for byte, so the length and all offsets stay. Bytes of 128 and more are left
// alone, which depends on the unsigned read.
void txSanitizePlain(char* s)
{
    for (char* p = s; at(p); ++p) {
        unsigned char b = at(p);
        if (b == 12) *p = '\r';
        else if (b < 32 && b != 9 && b != 10 && b != 13) *p = ' ';
    }
}

// Works on its own copy, so s is not altered. A text of a lone Ctrl-Z ends up empty and yields
// none.
GmHandle txFromBrokenLines(const char* s)
{
    if (!s || !*s) return nullptr;
    GmHandle clean = gmFromStr(s);
    if (!clean) return nullptr;
    GmHandle out;
    {
        GmLock<char> c(clean);
        // A final Ctrl-Z ends the file, not the text: it is left out, since no
        // control byte may stand in rich text.
        int32_t n = static_cast<int32_t>(strlen(c.get()));
        if (at(c.get(), n - 1) == 26) c.get()[n - 1] = 0;
        // Must follow the cut above: run first, it would turn the Ctrl-Z into a blank that stays
        // in the text.
        txSanitizePlain(c.get());
        out = brokenLines(c.get());
    }
    gmFree(clean);
    return out;
}

namespace {
// Puts a line-info record before each run of bytes up to a line end or the length limit.
// "ab\r\ncd" becomes a record with count 3, "ab\r", a record with count 2 and "cd": the return is
// counted, the line feed dropped.
GmHandle brokenLines(const char* s)
{
    int32_t len = static_cast<int32_t>(strlen(s));
    if (len == 0) return nullptr;
    // Every line holds at most this many bytes, so its count fits.
    const int32_t maxLine = kTxMaxLineBytes - 1;
    // An upper bound for the records: one for each line end, one for each cut at the limit, and
    // some to spare.
    int32_t lines = len / maxLine + 2;
    for (int32_t i = 0; i < len; ++i)
        if (s[i] == '\r' || s[i] == '\n') ++lines;
    GmHandle h = gmReAlloc(nullptr, len + 14 * lines + 1);
    if (!h) return nullptr;
    GmLock<char> o(h);
    char* w = o.get();
    int32_t i = 0;
    while (i < len) {
        int32_t start = i;
        while (i < len && s[i] != '\r' && s[i] != '\n' && i - start < maxLine) ++i;
        if (i < len && s[i] == '\r') ++i;   // the return belongs to its line
        int32_t n = i - start;
        // A line feed with nothing before it gets no record, so "a\n\nb" yields two lines.
        if (n > 0) {
            txPutLineInfo(w, n);
            memset(w + 3 + 2, 0, 6);
            w += kTxLineInfoLen;
            memcpy(w, s + start, n);
            w += n;
        }
        if (i < len && s[i] == '\n') ++i;
    }
    *w = 0;
    return h;
}
} // namespace

// Must follow the same rules as txToVisible, which relies on this count for its size check. Codes
// and bytes 5 and 6 count nothing, an object counts 1, and with addLF "a\r" counts 3.
int32_t txCountVisible(const char* s, bool addLF)
{
    int32_t n = 0;
    for (const char* p = s; at(p); p += plainUnitLen(p)) {
        unsigned char b = at(p);
        if (b == kTxCodeOpen || b == 5 || b == 6) continue;
        ++n;
        if (addLF && b == 13 && at(p, 1) != 10) ++n;
    }
    return n;
}

int32_t txCountVisibleChars(const char* s) { return txCountVisible(s, false); }

char* txToVisible(char* target, int32_t targetSize, const char* s, bool addLF)
{
    if (!target || txCountVisible(s, addLF) + 1 > targetSize) return nullptr;
    char* w = target;
    for (const char* p = s; at(p); p += plainUnitLen(p)) {
        unsigned char b = at(p);
        if (b == kTxCodeOpen || b == 5 || b == 6) continue;
        *w++ = b == kTxObjOpen ? '^' : static_cast<char>(b);
        if (addLF && b == 13 && at(p, 1) != 10) *w++ = '\n';
    }
    *w = 0;
    return target;
}

char* txToVisibleText(char* target, int32_t targetSize, const char* s) { return txToVisible(target, targetSize, s, false); }

// n limits the characters written, not the source bytes read. The NUL comes on top, so target must
// hold n + 1 bytes.
char* txToVisibleN(char* target, const char* s, int32_t n)
{
    char* w = target;
    for (const char* p = s; at(p) && w - target < n; p += plainUnitLen(p)) {
        unsigned char b = at(p);
        if (b == kTxCodeOpen || b == 5 || b == 6) continue;
        *w++ = b == kTxObjOpen ? '^' : static_cast<char>(b);
    }
    *w = 0;
    return target;
}

GmHandle txCrToCrLf(const char* s)
{
    if (!s || !*s) return nullptr;
    int32_t len = static_cast<int32_t>(strlen(s)), extra = 0;
    // At the last byte s[i + 1] is the NUL, so a final return counts too. "a\rb\r\n" has 5 bytes
    // and one bare return, hence a block of 7.
    for (int32_t i = 0; i < len; ++i)
        if (s[i] == '\r' && s[i + 1] != '\n') ++extra;
    GmHandle h = gmReAlloc(nullptr, len + extra + 1);
    if (!h) return nullptr;
    GmLock<char> o(h);
    char* w = o.get();
    for (int32_t i = 0; i < len; ++i) {
        *w++ = s[i];
        if (s[i] == '\r' && s[i + 1] != '\n') *w++ = '\n';
    }
    *w = 0;
    return h;
}

void txMeasureLineCodes(HDC dc, char* s, TxFmtState* st, int tabCount, const int32_t* stops)
{
    char* p = s;
    while (txIsLineInfo(p)) {
        TxLineInfo li;
        memcpy(&li, p, sizeof li);
        char* line = p + kTxLineInfoLen;
        // The count walks units and stops at the NUL, whatever it says.
        const char* stop = line + (li.n > 0 ? li.n : 0);
        const char* q = line;
        while (q < stop && at(q)) q += plainUnitLen(q);
        // May differ from li.n: a unit that starts before stop is taken whole, and a NUL ends the
        // line early. Moving p by n keeps it on a unit boundary.
        int32_t n = static_cast<int32_t>(q - line);
        int32_t ext = txMeasureLine(dc, line, n, st, tabCount, stops);
        li.W = static_cast<uint16_t>(txExtentWidth(ext));
        li.H = static_cast<uint16_t>(txExtentHeight(ext));
        li.nBLO = static_cast<int16_t>(txLastBaseline());
        memcpy(p, &li, sizeof li);
        p = line + n;
        // The soft end is not part of the line's count; left in place, it would end the loop
        // before the next record.
        if (at(p) == kTxSoftEol) ++p;
    }
}

GmHandle txWrapText(HDC dc, int32_t width, const char* s, const TxFormat* fmt)
{
    if (!s || !*s) return nullptr;
    if (width < 240) width = 240;
    GmHandle copy = gmFromStr(s);
    if (!copy) return nullptr;
    GmHandle out = nullptr;
    {
        GmLock<char> text(copy);
        txSanitizePlain(text.get());
        TxFmtState st;
        txInitFmtStateEx(&st, &fmt->font, fmt->align, fmt->lineSpacing, fmt->charSpacing, 0, 0);
        int32_t count = 0;
        GmHandle list = txBreakLines(dc, text.get(), &st, width, 0, nullptr, &count);
        if (list) {
            int32_t len = static_cast<int32_t>(strlen(text.get()));
            out = gmReAlloc(nullptr, len + 2 * count + 2);
            if (out) {
                GmLock<char> o(out);
                GmLock<TxLineRec> recs(list);
                char* w = o.get();
                const char* r = text.get();
                for (int32_t i = 0; i < count; ++i) {
                    // The counts refer to the cleaned copy, so r walks that and not s. Counts of 4
                    // and 3 turn "one two" into "one \ntwo".
                    int32_t n = recs.get()[i].info.n;
                    memcpy(w, r, n);
                    w += n;
                    r += n;
                    if (i + 1 < count) *w++ = '\n';
                }
                *w = 0;
            }
            gmFree(list);
        }
    }
    gmFree(copy);
    return out;
}

// Returns twentieths of the typed number, rounded and without its sign: "12" gives 240, "10.5"
// gives 210, "-8" gives 160. Null, or text that neither test accepts, gives 0.
int32_t txParsePointSize(const char* s)
{
    if (!s) return 0;
    if (strIsInteger(s) == 1) return std::abs(strToLongN(s)) * 20;
    if (strIsNumber(s) == 1) {
        double v = std::fabs(atof(s)) * 20.0;
        return static_cast<int32_t>(std::floor(v + 0.5));
    }
    return 0;
}

GmHandle txWideToAnsi(const wchar_t* ws, int charSet)
{
    if (!ws || !*ws) return nullptr;
    int32_t n = static_cast<int32_t>(wcslen(ws));
    GmHandle h = gmReAlloc(nullptr, 2 * n + 2);
    if (!h) return nullptr;
    int r;
    {
        GmLock<char> o(h);
        r = WideCharToMultiByte(static_cast<UINT>(txCodePageOf(charSet)), 0, ws, n, o.get(), 2 * n + 1, nullptr, nullptr);
    }
    // A result too long for the buffer makes the call return 0 as well; the lock is already gone
    // here, so the block can be freed.
    if (r <= 0) {
        gmFree(h);
        return nullptr;
    }
    return h;
}
