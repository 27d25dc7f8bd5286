/*
 * Turns data texts and arrays of doubles into chart item blocks: a fixed head that starts with the
 * block's length, then the text, values or label. Series items go through newSeries, which writes
 * the head and copies the tail; the text builders count the lines first to fill in n. Slices and
 * bars take another path: buildItems checks the whole text, walks it line by line, makes a
 * short-lived item for each line and appends its bytes to a growing list. A failure part way frees
 * that list, so the caller gets a complete result or none.
 */
#include "graphics/grfitem.h"
#include "foundation/plist.h"
#include <climits>
#include <cstring>

void grfInitSeriesStyle(ChartSeriesStyle* style)
{
    if (!style) return;
    memset(style, 0, sizeof *style);
    style->lineStyle = 0;
    style->penWidth = 20;
    style->symbol = 5;
    style->symbolHalf = 100;
    style->color = 0;
    style->display = kGrfShowSymbols;
}

namespace {
// A new series item: the 36-byte head, then tail bytes.
GmHandle newSeries(int16_t code, int32_t n, const ChartSeriesStyle* style, const void* tail,
                   int32_t tailLen)
{
    // Tested by subtraction, so that adding the head below cannot overflow the 32-bit length.
    if (tailLen < 0 || tailLen > INT32_MAX - kGrfSeriesHead - 4) return nullptr;
    const int32_t len = kGrfSeriesHead + tailLen;
    GmHandle h = gmReAlloc(nullptr, len);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    ChartSeries head = {};
    head.length = len;
    head.code = code;
    head.n = n;
    if (style) head.style = *style;
    else grfInitSeriesStyle(&head.style);
    memcpy(p.get(), &head, sizeof head);
    if (tailLen > 0 && tail) memcpy(p.get() + kGrfSeriesHead, tail, tailLen);
    return h;
}

GmHandle newTextSeries(int16_t code, const char* text, const ChartSeriesStyle* style, bool emptyMakesItem)
{
    const size_t size = text ? strlen(text) : 0;
    // Checked before the narrowing cast; it also leaves room for the NUL and the head.
    if (size > size_t(INT32_MAX / 2)) return nullptr;
    const int32_t textLen = static_cast<int32_t>(size);
    int32_t per = 0, lines = 0;
    // An empty text is not counted, so lines stays 0 and becomes the n of the item.
    if (textLen == 0) {
        if (!emptyMakesItem) return nullptr;
    } else if (grfCountDataText(text, &per, &lines) != 0 || lines == 0) {
        return nullptr;
    }
    // The text with its NUL: the block is zero-filled past textLen.
    return newSeries(code, lines, style, text, textLen + 1);
}
}  // namespace

GmHandle grfNewXYText(const char* text, const ChartSeriesStyle* style)
{
    return newTextSeries(kGrfItemXYText, text, style, true);
}

GmHandle grfNewTSText(const char* text, const ChartSeriesStyle* style)
{
    return newTextSeries(kGrfItemTSText, text, style, false);
}

GmHandle grfNewXYPairs(const double* pairs, int32_t n, const ChartSeriesStyle* style)
{
    // A pair takes 16 bytes. The largest n accepted, 134217723, gives 2147483568 bytes, which with
    // the 36-byte head still fits in 32 bits.
    if (n < 0 || (n > 0 && !pairs) || n > (INT32_MAX - 64) / 16) return nullptr;
    return newSeries(kGrfItemXYPairs, n, style, pairs, n * 16);
}

GmHandle grfNewTSValues(const double* values, int32_t n, const ChartSeriesStyle* style)
{
    if (n < 0 || (n > 0 && !values) || n > (INT32_MAX - 64) / 8) return nullptr;
    return newSeries(kGrfItemTSValues, n, style, values, n * 8);
}

namespace {
const char* skipBreak(const char* p)
{
    // CR LF is one break, so p moves on by 2; a lone CR or LF moves it by 1.
    if (*p == '\r') return p[1] == '\n' ? p + 2 : p + 1;
    if (*p == '\n') return p + 1;
    return p;
}

// One slice or bar of a data line. Its label takes 1 + its length; a line
// without a label reserves 1 + the whole line, zero-filled, so a later edit
// of the line's label fits.
GmHandle newItem(bool slice, const char* line, int32_t len)
{
    double value;
    COLORREF color;
    const char* label;
    int32_t labelLen;
    if (grfParseItemLine(line, len, &value, &color, &label, &labelLen) != kGrfTextOk) return nullptr;
    const int32_t head = slice ? kGrfSliceHead : kGrfBarHead;
    // A label of 5 characters takes head + 6 bytes; a line of 12 characters without a label takes
    // head + 13.
    const int32_t itemLen = head + 1 + (labelLen > 0 ? labelLen : len);
    GmHandle h = gmReAlloc(nullptr, itemLen);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    if (slice) {
        ChartSlice s = {};
        s.length = itemLen;
        s.code = kGrfItemSlice;
        s.color = color;
        s.value = value;
        memcpy(p.get(), &s, sizeof s);
    } else {
        ChartBar b = {};
        b.length = itemLen;
        b.code = kGrfItemBar;
        b.color = color;
        b.value = value;
        memcpy(p.get(), &b, sizeof b);
    }
    if (labelLen > 0) memcpy(p.get() + head, label, labelLen);
    return h;
}

// Every non-empty line makes an item, so a text that passes the check never
// loses the items after an empty line.
GmHandle buildItems(const char* text, bool slice)
{
    int32_t count = 0, bad = 0;
    const int status = slice ? grfCheckItemText(text, &count, &bad) : grfCheckBarText(text, &count, &bad);
    // The limit keeps the number of items within the 16-bit count by which series are indexed.
    if (status != kGrfTextOk || count == 0 || count > SHRT_MAX) return nullptr;
    GmHandle list = nullptr;
    const char* p = text;
    while (*p) {
        const char* line = p;
        while (*p && *p != '\r' && *p != '\n') ++p;
        const int32_t len = static_cast<int32_t>(p - line);
        p = skipBreak(p);
        if (len == 0) continue;
        GmHandle item = newItem(slice, line, len);
        GmHandle grown = nullptr;
        if (item) {
            GmLock<unsigned char> i(item);
            int32_t size;
            // The item's first word is its full length, which is the number of bytes to append.
            memcpy(&size, i.get(), 4);
            grown = plAppend(list, i.get(), size);
        }
        // The item was only a carrier for its bytes, so it goes whether or not the append worked.
        gmFree(item);
        if (!grown) {
            gmFree(list);
            return nullptr;
        }
        list = grown;
    }
    return list;
}
}  // namespace

GmHandle grfBuildSlices(const char* text) { return text ? buildItems(text, true) : nullptr; }

GmHandle grfBuildBars(const char* text) { return text ? buildItems(text, false) : nullptr; }
