// Line breaking and the measuring walk of one line.
#include "richtext/txlayout.h"
#include "richtext/txcode.h"
#include "richtext/txdraw.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "richtext/txshared.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Breaks rich text into lines and measures single lines by walking its bytes: printable runs,
// tabs, returns, attribute codes and embedded objects. txLayoutLinesEx strips old layout codes,
// has txBreakLines build a list of line records, then writes the text out again with a line-info
// code before each line. Codes met on the way change the passed TxFmtState, so it has to match the
// point where a walk starts. Where a line offers no break, txHardBreak cuts it and txMeasureLine
// measures the piece. g_lastBaseline hands the baseline to txLastBaseline and lasts until the next
// measurement.
int32_t g_lastBaseline;

// Runs are measured in pieces of at most this many bytes, so a very long
// word costs no more than a line's worth of measuring per line.
enum { kRunPiece = kTxRunPiece };

// End of the character run at p: bytes of 32 and above, a double-byte
// character ending it, at most `limit` bytes.
const char* runEnd(const char* p, int codePage, bool stopAtBlank, int32_t limit, bool* dbcsEnd)
{
    const char* q = p;
    *dbcsEnd = false;
    while (at(q) >= 32 && q - p < limit) {
        if (stopAtBlank && at(q) == ' ') break;
        if (txIsLeadByte(codePage, q)) {
            q += 2;
            *dbcsEnd = true;
            break;
        }
        ++q;
    }
    return q;
}

// The walk of one line without drawing: width without trailing blanks,
// height from the fonts met; codes are applied to the state.
int32_t walkLine(HDC dc, const char* text, int32_t len, TxFmtState* st, int tabCount, const int32_t* stops)
{
    HDC m = txMeasureDCFor(dc);
    TxMeasureFont mf(m, st);
    bool leftish = (st->align & 0x3) == 0;
    int32_t indent = (leftish && st->indentLevel && tabCount) ? txTabAt(st->indentLevel, tabCount, stops) : 0;
    // width is the pen position with blanks included; ink follows it only up to the last visible
    // text, tab or object and is what the caller gets. Both start at the indent, so the returned
    // width contains it.
    int32_t width = indent, ink = indent, lineH = 0, blo = 0;
    const char* p = text;
    const char* end = text + len;
    while (p < end && at(p)) {
        unsigned char b = at(p);
        if (b >= 32) {
            bool dbcs;
            const char* q = runEnd(p, st->codePage, false, static_cast<int32_t>(end - p), &dbcs);
            if (!st->skip) {
                txAccumLineMetrics(m, st, &lineH, &blo);
                int32_t n = static_cast<int32_t>(q - p), trimmed = n;
                while (trimmed > 0 && p[trimmed - 1] == ' ') --trimmed;
                if (trimmed) ink = width + txRunWidth(m, p, trimmed, st->fixedPitch);
                width += txRunWidth(m, p, n, st->fixedPitch);
            }
            p = q;
        } else if (b == kTxIndent || b == kTxTab) {
            if (tabCount) {
                if (b == kTxIndent) st->indentLevel = static_cast<uint8_t>(txLevelAt(width, tabCount, stops));
                width = txNextTab(width, tabCount, stops);
                ink = width;
            }
            ++p;
        } else if (b == kTxReturn) {
            width += txRunWidth(m, "f", 1, 0);
            st->indentLevel = st->indentCompanion = 0;
            st->justify = 0;
            ++p;
        } else if (b == kTxCodeOpen) {
            int32_t off = 0;
            bool changed = false;
            p += txApplyCodeRun(st, p, &off, &changed);
            width += off & 0xFFFF;
            if (changed) mf.reselect(st);
        } else if (b == kTxObjOpen) {
            // Text metrics have to be there before an image is measured: the image adds its excess
            // over the baseline to the line height, and starting from zero the part below the
            // baseline would be lost.
            if (!lineH) txAccumLineMetrics(m, st, &lineH, &blo);
            width += txExtentWidth(txMeasureObjCode(m, p, &lineH, &blo));
            ink = width;
            p += txObjCodeLen(p);
        } else {
            ++p;
        }
    }
    if (!lineH) txAccumLineMetrics(m, st, &lineH, &blo);
    if (st->layoutFlags & 0x2) lineH = txRuledPitchOf(st);
    g_lastBaseline = blo;
    return txPackExtent(std::max(ink, 0), lineH);
}

// Adds one record to a list kept as a single growing block. On failure *list still holds the old
// block, which the caller has to free.
bool appendLine(GmHandle* list, int32_t* count, const TxFmtState* start, int32_t n, int32_t blo, int32_t w, int32_t h)
{
    GmHandle grown = gmReAlloc(*list, (*count + 1) * static_cast<int32_t>(sizeof(TxLineRec)));
    if (!grown) return false;
    *list = grown;
    GmLock<TxLineRec> recs(*list);
    TxLineRec& r = recs.get()[*count];
    memset(&r, 0, sizeof r);
    r.start = *start;
    // txPutLineInfo caps the count at 32767 and leaves baseline, width and height alone, so these
    // follow separately. Width and height are clamped to 16 bits: -5 becomes 0 and 70000 becomes
    // 65535.
    txPutLineInfo(reinterpret_cast<char*>(&r.info), n);
    r.info.nBLO = static_cast<int16_t>(blo);
    r.info.W = static_cast<uint16_t>(std::min<int32_t>(std::max<int32_t>(w, 0), 65535));
    r.info.H = static_cast<uint16_t>(std::min<int32_t>(std::max<int32_t>(h, 0), 65535));
    ++*count;
    return true;
}

} // namespace

// Turns a level into a position. With stops 100, 200, 300 the levels 0 and 1 give 100 and 200,
// while level 2 or a negative one falls back to 100.
int32_t txTabAt(int level, int count, const int32_t* stops)
{
    if (count <= 0 || !stops) return 0;
    if (level < 0 || level > count - 2) return stops[0];
    return stops[level];
}

// Finds the level whose stop is the first one beyond x, limited to count - 2. With stops 100, 200,
// 300 both x = 120 and x = 250 give 1. Level 0 means no indent to the callers.
int txLevelAt(int32_t x, int count, const int32_t* stops)
{
    if (count <= 0 || !stops || x < stops[0]) return 0;
    if (count >= 2 && x >= stops[count - 2]) return count - 2;
    for (int i = 0; i < count - 1; ++i)
        if (x < stops[i]) return i;
    return count > 1 ? count - 2 : 0;
}

// The next stop strictly beyond x, so a tab standing on a stop moves on: with stops 100, 200, 300,
// x = 100 gives 200. From the last stop on a tab advances by one unit, 300 giving 301.
int32_t txNextTab(int32_t x, int count, const int32_t* stops)
{
    if (count <= 0 || !stops) return x;
    if (x < stops[0]) return stops[0];
    if (x >= stops[count - 1]) return x + 1;
    for (int i = 0; i < count; ++i)
        if (stops[i] > x) return stops[i];
    return x + 1;
}

namespace {
int32_t ruledPitch(LONG fontHeight, int extraTenths)
{
    // lfHeight may be negative, which in GDI asks for a character height instead of a cell height,
    // so only its size counts: -16 gives 16 + 5 = 21 plus the extra.
    int32_t h = std::abs(fontHeight);
    return h + h / 3 + txSpacingUnits(extraTenths);
}
}  // namespace

int32_t txRuledPitch(const TxFormat* fmt, int extraTenths) { return ruledPitch(fmt->font.lfHeight, extraTenths); }

int32_t txRuledPitchOf(const TxFmtState* st) { return ruledPitch(st->font.lfHeight, st->lineExtra); }

int32_t txLeftIndent(const TxFmtState* st, int tabCount, const int32_t* stops)
{
    bool leftish = (st->align & 0x3) == 0;
    return (leftish && st->indentLevel && tabCount) ? txTabAt(st->indentLevel, tabCount, stops) : 0;
}

// Compacts the text in place. The write position never passes the read position, so nothing unread
// is overwritten. Returns the new length without the terminator.
int32_t txStripLayout(char* s)
{
    char* w = s;
    const char* r = s;
    while (at(r)) {
        unsigned char b = at(r);
        // The byte after the opener counts the whole code except two bytes: a line-info code
        // stores 11 and is 13 bytes long. Codes are kept or dropped as a whole, so payload bytes
        // are not taken for text.
        int32_t n = (b == kTxCodeOpen || b == kTxObjOpen) ? at(r, 1) + 2 : 1;
        bool drop = b == kTxSoftEol ||
                    (b == kTxCodeOpen && (at(r, 2) == kTxLineInfo || at(r, 2) == kTxColBreak || at(r, 2) == kTxPageBreak));
        if (!drop) {
            memmove(w, r, n);
            w += n;
        }
        r += n;
    }
    *w = 0;
    return static_cast<int32_t>(w - s);
}

int32_t txMeasureLine(HDC dc, const char* text, int32_t len, TxFmtState* st, int tabCount, const int32_t* stops)
{
    return walkLine(dc, text, len, st, tabCount, stops);
}

int32_t txMeasureLineEx(HDC dc, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st, int tabCount,
                        const int32_t* stops, bool draw)
{
    if (draw) return txDrawLineAt(dc, x, y, text, len, st, tabCount, stops);
    return walkLine(dc, text, len, st, tabCount, stops);
}

int32_t txLastBaseline() { return g_lastBaseline; }

int32_t txBulletSize(HDC dc)
{
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(dc, &tm);
    return txPackExtent(2 * tm.tmAveCharWidth, tm.tmAscent - tm.tmInternalLeading);
}

// The payload need not be aligned, hence the copies. mx counts twice, my once: w = 100 with mx = 5
// gives 110, h = 50 with my = 5 gives 55.
void txImageExtent(const char* payload, int32_t* width, int32_t* height)
{
    int32_t mx, my, w, h;
    memcpy(&mx, payload + 8, 4);
    memcpy(&my, payload + 12, 4);
    memcpy(&w, payload + 16, 4);
    memcpy(&h, payload + 20, 4);
    if (width) *width = w + 2 * mx;
    if (height) *height = h + my;
}

int32_t txMeasureObjCode(HDC measure, const char* code, int32_t* lineHeight, int32_t* baseline)
{
    if (at(code) != kTxObjOpen) return 0;
    switch (at(code, 2)) {
    case kTxObjSymbol: return txBulletSize(measure);
    case kTxObjImage: {
        if (at(code, 1) < 3 + 28) return 0;
        int32_t w, h, ih;
        txImageExtent(code + 3, &w, &h);
        memcpy(&ih, code + 3 + 20, 4);
        // The excess raises both values by the same amount, so the part below the baseline stays.
        // Height 13 with baseline 10 and an image of 30 becomes height 33 with baseline 30.
        if (lineHeight && baseline && ih > *baseline) {
            *lineHeight += ih - *baseline;
            *baseline = ih;
        }
        return txPackExtent(w, h);
    }
    default: return 0;
    }
}

// Cuts a line that has no usable break. It walks from start with the state of that point, stops
// before the first character, code or object that would reach width, and leaves the codes it
// passed applied to the state.
const char* txHardBreak(HDC dc, const char* start, int32_t len, TxFmtState* st, int32_t width, int tabCount,
                        const int32_t* stops)
{
    HDC m = txMeasureDCFor(dc);
    TxMeasureFont mf(m, st);
    int32_t x = (st->indentLevel && tabCount) ? txTabAt(st->indentLevel, tabCount, stops) : 0;
    const char* p = start;
    const char* end = start + len;
    const char* cut = nullptr;
    while (!cut && p < end && at(p)) {
        unsigned char b = at(p);
        if (b >= 32) {
            bool dbcs;
            const char* q = runEnd(p, st->codePage, false, static_cast<int32_t>(std::min<ptrdiff_t>(end - p, kRunPiece)), &dbcs);
            int32_t n = static_cast<int32_t>(q - p);
            // Text has to end before width, not on it. With width 100, x 40 and a pitch of 10 the
            // room is 59 and five bytes fit; a sixth would end at 100.
            int32_t room = width - x - 1;
            int fit = 0;
            if (room >= 0) {
                if (st->fixedPitch > 0) {
                    fit = std::min<int32_t>(n, room / st->fixedPitch);
                } else {
                    SIZE sz;
                    if (!GetTextExtentExPointA(m, p, n, room, &fit, nullptr, &sz)) fit = 0;
                }
            }
            if (fit < n) {
                // Never inside a double-byte character.
                const char* c = p;
                while (c < p + fit) c += txIsLeadByte(st->codePage, c) ? 2 : 1;
                if (c > p + fit) c -= 2;
                cut = c;
                break;
            }
            x += txRunWidth(m, p, n, st->fixedPitch);
            p = q;
        } else if (b == kTxCodeOpen) {
            int32_t off = 0;
            bool changed = false;
            // The codes are tried on a copy: if their offset carries x to width, the cut falls
            // before them and the caller's state must not contain them.
            TxFmtState probe = *st;
            int32_t n = txApplyCodeRun(&probe, p, &off, &changed);
            if (x + (off & 0xFFFF) >= width && (off & 0xFFFF)) {
                cut = p;
                break;
            }
            *st = probe;
            x += off & 0xFFFF;
            if (changed) mf.reselect(st);
            p += n;
        } else if (b == kTxObjOpen) {
            int32_t w = txExtentWidth(txMeasureObjCode(m, p, nullptr, nullptr));
            if (x + w >= width) {
                cut = p;
                break;
            }
            x += w;
            p += txObjCodeLen(p);
        } else {
            ++p;
        }
    }
    // A cut that leaves only leading codes would give a line without content. The line then takes
    // its codes and one character or object, even when that is wider than width.
    if (!cut || cut == start || txSkipCodes(start, 0) >= cut - start) {
        // Every line holds at least one character.
        int32_t q = txSkipCodes(start, 0);
        if (at(start + q) == kTxObjOpen) q += txObjCodeLen(start + q);
        else if (at(start + q)) q += txIsLeadByte(st->codePage, start + q) ? 2 : 1;
        cut = start + std::min<int32_t>(q, len);
        if (cut == start && len > 0) cut = start + std::min<int32_t>(txCodeLen(start) ? txCodeLen(start) : 1, len);
    }
    return cut;
}

// Walks ahead until the line overflows, then goes back to the last break noted. Breaks are noted
// after blanks, tabs and double-byte characters; a return or soft line end closes the line at
// once. The state is saved with each break, because codes applied beyond it must be taken back
// before the next line begins.
GmHandle txBreakLines(HDC dc, const char* text, TxFmtState* st, int32_t width, int tabCount, const int32_t* stops,
                      int32_t* count)
{
    *count = 0;
    if (!text || !at(text)) return nullptr;
    HDC m = txMeasureDCFor(dc);
    GmHandle list = nullptr;
    const char* p = text;
    TxMeasureFont mf(m, st);
    for (;;) {
        const char* lineStart = p;
        TxFmtState atStart = *st, atBreak = *st;
        const char* brk = nullptr;
        int32_t brkW = 0, brkH = 0, brkB = 0, lineH = 0, blo = 0;
        const char* wordStart = nullptr;
        int32_t wordX = 0;
        bool blankInWord = false;
        int32_t indent = (st->indentLevel && tabCount) ? txTabAt(st->indentLevel, tabCount, stops) : 0;
        int32_t x = indent;
        bool ended = false, overflow = false, mustEnd = false;
        const char* q = p;
        for (;;) {
            // A line's byte count is 16-bit: a line never grows to 32767 bytes.
            if (q - lineStart >= kTxLineSplit) {
                overflow = true;
                if (!brk) {
                    brk = q;
                    brkW = x;
                    brkH = lineH;
                    brkB = blo;
                    atBreak = *st;
                }
                break;
            }
            unsigned char b = at(q);
            if (b >= 32) {
                if (!wordStart) {
                    wordStart = q;
                    wordX = x;
                    blankInWord = false;
                }
                bool dbcs;
                const char* r = runEnd(q, st->codePage, true, kRunPiece, &dbcs);
                if (r > q && !st->skip) {
                    txAccumLineMetrics(m, st, &lineH, &blo);
                    // Once a blank has been passed, the text is measured again from the word's
                    // start: for "ab cd" x becomes wordX plus the width of all five bytes, which
                    // brings in the blank that x had left out.
                    if (blankInWord)
                        x = wordX + txRunWidth(m, wordStart, static_cast<int32_t>(r - wordStart), st->fixedPitch);
                    else
                        x += txRunWidth(m, q, static_cast<int32_t>(r - q), st->fixedPitch);
                    if (x >= width) {
                        overflow = true;
                        // q moves past the piece that did not fit, so that txHardBreak gets it
                        // within its length and can find the cut inside it.
                        q = r;
                        break;
                    }
                }
                q = r;
                if (dbcs) {
                    brk = q;
                    brkW = x;
                    brkH = lineH;
                    brkB = blo;
                    atBreak = *st;
                }
                if (at(q) == ' ') {
                    // The width is taken before the blanks and the break lies behind them:
                    // trailing blanks stay on this line, cannot overflow it and do not count in
                    // its width.
                    brkW = x;
                    brkH = lineH;
                    brkB = blo;
                    while (at(q) == ' ') ++q;
                    brk = q;
                    atBreak = *st;
                    blankInWord = true;
                }
                continue;
            }
            // Blanks before a code or an embedded object lie inside the line:
            // they count, as the measuring walk counts them.
            if (wordStart && blankInWord && (b == kTxCodeOpen || b == kTxObjOpen) && !st->skip)
                x = wordX + txRunWidth(m, wordStart, static_cast<int32_t>(q - wordStart), st->fixedPitch);
            wordStart = nullptr;
            if (b == 0) {
                ended = true;
                break;
            }
            if (b == kTxIndent || b == kTxTab) {
                if (!tabCount) {
                    ++q;
                    continue;
                }
                brkW = x;
                brkH = lineH;
                brkB = blo;
                int32_t before = x;
                x = txNextTab(x, tabCount, stops);
                if (x < width) {
                    if (b == kTxIndent) st->indentLevel = static_cast<uint8_t>(txLevelAt(before, tabCount, stops));
                    ++q;
                    brk = q;
                    atBreak = *st;
                    continue;
                }
                // A tab that does not fit starts the next line. As the first byte of a line it
                // stays here, since a break at the line's start would not count as one.
                brk = q == lineStart ? q + 1 : q;
                atBreak = *st;
                overflow = true;
                break;
            }
            if (b == kTxReturn || b == kTxSoftEol) {
                // The indent is cleared before the state is saved as atBreak, so the next line
                // starts without it; after a soft line end the indent goes on.
                if (b == kTxReturn) st->indentLevel = st->indentCompanion = 0;
                brkW = x;
                brkH = lineH;
                brkB = blo;
                brk = q + 1;
                atBreak = *st;
                mustEnd = true;
                break;
            }
            if (b == kTxCodeOpen) {
                int32_t off = 0;
                bool changed = false;
                q += txApplyCodeRun(st, q, &off, &changed);
                x += off & 0xFFFF;
                if (changed) mf.reselect(st);
                if (x >= width) {
                    overflow = true;
                    break;
                }
                continue;
            }
            if (b == kTxObjOpen) {
                if (!st->skip) {
                    if (!lineH) txAccumLineMetrics(m, st, &lineH, &blo);
                    x += txExtentWidth(txMeasureObjCode(m, q, &lineH, &blo));
                }
                q += txObjCodeLen(q);
                if (x >= width) {
                    overflow = true;
                    break;
                }
                continue;
            }
            ++q;
        }
        if (!lineH) txAccumLineMetrics(m, st, &lineH, &blo);

        const char* lineEnd;
        int32_t w, h, base;
        bool last = false;
        if (ended && !overflow) {
            lineEnd = q;
            w = x;
            h = lineH;
            base = blo;
            last = true;
        } else if (brk && (mustEnd || brk > lineStart)) {
            lineEnd = brk;
            w = brkW;
            h = brkH;
            base = brkB;
            *st = atBreak;
            mf.reselect(st);
        } else {
            *st = atStart;
            lineEnd = txHardBreak(dc, lineStart, static_cast<int32_t>(q - lineStart), st, width, tabCount, stops);
            // The cut gives a new length, so width, height and baseline are measured afresh.
            // txLastBaseline has to be read right after, before another measurement replaces the
            // value.
            int32_t ext = txMeasureLine(dc, lineStart, static_cast<int32_t>(lineEnd - lineStart), st, tabCount, stops);
            w = txExtentWidth(ext);
            h = txExtentHeight(ext);
            base = txLastBaseline();
            mf.reselect(st);
        }
        int32_t n = static_cast<int32_t>(lineEnd - lineStart);
        if (n <= 0) break;
        // A break noted before any text leaves height and baseline at 0, as on a line holding just
        // a return; the current font fills them in.
        if (!h || !base) {
            int32_t h2 = 0, b2 = 0;
            txAccumLineMetrics(m, st, &h2, &b2);
            if (!h) h = h2;
            if (!base) base = b2;
        }
        if (st->layoutFlags & 0x2) h = txRuledPitchOf(st);
        // The indent is taken off because the record's width excludes it. Without memory the whole
        // list goes and the caller sees a count of 0.
        if (!appendLine(&list, count, &atStart, n, base, w - indent, h)) {
            gmFree(list);
            *count = 0;
            return nullptr;
        }
        p = lineEnd;
        if (last || !at(p)) break;
    }
    return list;
}

// Returns a new text: an optional tab-array code, then for each line its line-info code and its
// bytes. The caller's text is changed by the stripping, even when the call fails later.
GmHandle txLayoutLinesEx(HDC dc, int32_t width, char* text, const void* fmt, int lineSpacing, int charSpacing,
                         int tabCount, const int32_t* stops, bool withTabCode)
{
    if (!text) return nullptr;
    int32_t len = txStripLayout(text);
    if (len == 0) return nullptr;
    bool endsWithReturn = at(text, len - 1) == kTxReturn;
    if (width < 80) width = 80;
    TxFmtState st;
    txInitFmtStateEx(&st, fmt, 0, lineSpacing, charSpacing, 0, 0);
    int32_t count = 0;
    GmHandle list = txBreakLines(dc, text, &st, width, tabCount, stops, &count);
    if (!list) return nullptr;
    char tabCode[kTxMaxCode];
    int32_t tabLen = 0;
    if (withTabCode && tabCount > 0) {
        int16_t payload[126];
        int n = std::min(tabCount, 125);
        payload[0] = static_cast<int16_t>(n);
        for (int i = 0; i < n; ++i) payload[i + 1] = static_cast<int16_t>(stops[i]);
        tabLen = txPutCode(tabCode, kTxTabArray, payload);
    }
    // One line-info code more than there are lines is reserved for the empty line after a final
    // return, and one byte for the terminator: 20 bytes of text in 2 lines without tab code need
    // 20 + 39 + 1 = 60.
    GmHandle out = gmReAlloc(nullptr, tabLen + len + kTxLineInfoLen * (count + 1) + 1);
    if (!out) {
        gmFree(list);
        return nullptr;
    }
    {
        GmLock<char> o(out);
        GmLock<TxLineRec> recs(list);
        char* w = o.get();
        memcpy(w, tabCode, tabLen);
        w += tabLen;
        const char* r = text;
        const TxLineInfo* lastInfo = nullptr;
        for (int32_t i = 0; i < count; ++i) {
            const TxLineInfo& li = recs.get()[i].info;
            memcpy(w, &li, kTxLineInfoLen);
            w += kTxLineInfoLen;
            memcpy(w, r, li.n);
            w += li.n;
            r += li.n;
            lastInfo = &li;
        }
        if (endsWithReturn && lastInfo) {
            // A text ending in a return gets an empty last line, with the height and baseline of
            // the line before.
            TxLineInfo extra = *lastInfo;
            extra.n = 0;
            extra.W = 0;
            memcpy(w, &extra, kTxLineInfoLen);
            w += kTxLineInfoLen;
        }
        *w = 0;
    }
    gmFree(list);
    return out;
}

GmHandle txLayoutLines(HDC dc, int32_t width, char* text, const void* fmt, int lineSpacing, int charSpacing, int)
{
    if (!text) return nullptr;
    int32_t stops[125];
    int count = 0;
    if (txCodeKind(text) == kTxTabArray) {
        int16_t n;
        memcpy(&n, text + 3, 2);
        count = std::max<int>(0, std::min<int>(n, 125));
        for (int i = 0; i < count; ++i) {
            uint16_t v;
            memcpy(&v, text + 5 + 2 * i, 2);
            stops[i] = v;
        }
        // The code leaves the text once its stops are read. txLayoutLinesEx puts a new one in
        // front, so keeping the old one would double it.
        txDeleteCode(text, 0);
    }
    return txLayoutLinesEx(dc, width, text, fmt, lineSpacing, charSpacing, count, stops, count > 0);
}

void txMeasureLines(HDC dc, const char* text, TxFmtState* st, int tabCount, const int32_t* stops, int32_t* width,
                    int32_t* height)
{
    int32_t w = 0, h = 0;
    for (const char* p = text && at(text) ? text : nullptr; p;) {
        int32_t n1, n2;
        const char* next = txNextLine(p, &n1, &n2);
        if (txIsLineInfo(p)) {
            TxLineInfo li;
            memcpy(&li, p, sizeof li);
            // The codes of a stored line still have to reach the state, or a later line without
            // line info would be measured in the wrong format.
            txApplyCodesTo(dc, p + kTxLineInfoLen, n2 - kTxLineInfoLen, st, tabCount, stops);
            w = std::max<int32_t>(w, li.W);
            h += li.H;
        } else {
            int32_t ext = txMeasureLine(dc, p, n2, st, tabCount, stops);
            w = std::max(w, txExtentWidth(ext));
            h += txExtentHeight(ext);
        }
        p = next;
    }
    if (st->layoutFlags & 0x4) std::swap(w, h);
    if (width) *width = w;
    if (height) *height = h;
}

// Returns the summed line heights, measured without tab stops. With bit 0x4 set txMeasureLines has
// swapped its results, so the sum is in w: lines of 100 by 20 and 80 by 20 give 40 either way.
int32_t txGetTextExtent(HDC dc, const char* text, TxFmtState* st)
{
    int32_t w, h;
    txMeasureLines(dc, text, st, 0, nullptr, &w, &h);
    return (st->layoutFlags & 0x4) ? w : h;
}

// Finds the first line whose lower edge lies beyond height, or null when the text ends at or above
// it. With two lines of 20, a height of 19 gives the first, 20 the second and 40 null.
const char* txLineAtHeight(HDC dc, const char* text, TxFmtState* st, int tabCount, const int32_t* stops,
                           int32_t height)
{
    int32_t sum = 0;
    for (const char* p = text && at(text) ? text : nullptr; p;) {
        int32_t n1, n2;
        const char* next = txNextLine(p, &n1, &n2);
        if (txIsLineInfo(p)) {
            TxLineInfo li;
            memcpy(&li, p, sizeof li);
            sum += li.H;
        } else {
            sum += txExtentHeight(txMeasureLine(dc, p, n2, st, tabCount, stops));
        }
        if (sum > height) return p;
        p = next;
    }
    return nullptr;
}

const char* txApplyLeadCodes(const char* text, TxFmtState* st, int32_t* count)
{
    int32_t n = txApplyCodeRun(st, text, nullptr, nullptr);
    if (count) *count = n;
    return text + n;
}
