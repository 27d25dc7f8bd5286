// Reading dates by style. Texts are read only within their first few
// characters (and never past their NUL); anything unreadable answers false
// with the three values 0.
#include "foundation/dt.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool fail(int16_t* year, int16_t* month, int16_t* day)
{
    *year = *month = *day = 0;
    return false;
}

bool finishDate(int32_t y, int32_t m, int32_t d, int16_t* year, int16_t* month, int16_t* day)
{
    if (y < -32768 || y > 32767) return fail(year, month, day);
    y = dtFullYear(static_cast<int16_t>(y));
    if (!dtIsValid(y, m, d)) return fail(year, month, day);
    *year = static_cast<int16_t>(y);
    *month = static_cast<int16_t>(m);
    *day = static_cast<int16_t>(d);
    return true;
}

// The number in characters [from, to) of a text known to be that long.
int32_t field(const char* text, int from, int to)
{
    char buf[12];
    int n = to - from;
    if (n < 0) n = 0;
    if (n > 10) n = 10;
    memcpy(buf, text + from, static_cast<size_t>(n));
    buf[n] = '\0';
    return atoi(buf);
}
}  // namespace

bool dtParseDate(const char* text, int16_t* style, int16_t* year, int16_t* month, int16_t* day)
{
    int16_t y0, m0, d0;
    if (!year) year = &y0;
    if (!month) month = &m0;
    if (!day) day = &d0;
    if (!text || !style) return fail(year, month, day);
    switch (*style) {
    case 1: return dtParseMonthName(text, year, month, day);
    case 102: {
        char buf[kDtTextMax];
        strncpy(buf, text, sizeof buf - 1);
        buf[sizeof buf - 1] = '\0';
        int y, m, d;
        if (sscanf(buf, "%04d-%02d-%02d", &y, &m, &d) != 3) return fail(year, month, day);
        if (m != 0) m -= 1;
        return finishDate(y, m, d, year, month, day);
    }
    case 2:
    case 3:
    case 25:
    case 26: {
        // One character past the longest form is enough to tell a text that
        // is too long.
        size_t len = strnlen(text, 11);
        bool longForm = *style == 25 || *style == 26;
        if (len != 8 && !(longForm && len == 10)) return fail(year, month, day);
        if (longForm && len == 8) *style = *style == 25 ? 2 : 3;
        bool monthFirst = *style == 2 || *style == 25;
        int32_t first = field(text, 0, 2), second = field(text, 3, 5);
        int32_t y = field(text, 6, static_cast<int>(len));
        int32_t m = (monthFirst ? first : second) - 1, d = monthFirst ? second : first;
        return finishDate(y, m, d, year, month, day);
    }
    default: return fail(year, month, day);
    }
}

bool dtParseDateStyle(const char* text, int16_t style, int16_t* year, int16_t* month,
                      int16_t* day)
{
    return dtParseDate(text, &style, year, month, day);
}

bool dtParseRec(DateRec* out, const char* text, int16_t style)
{
    if (!out) return false;
    return dtParseDateStyle(text, style, &out->year, &out->month, &out->day);
}

bool dtConvertDate(const char* text, int16_t fromStyle, char* out, int16_t toStyle)
{
    int16_t y, m, d;
    if (!dtParseDateStyle(text, fromStyle, &y, &m, &d)) {
        if (out) out[0] = '\0';
        return false;
    }
    dtFormatDate(out, toStyle, y, m, d);
    return true;
}
