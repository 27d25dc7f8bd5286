// Numbers in text: syntax checks, leading-number conversions, lists of short
// integers and column letters. The checks work on character ranges, so the
// caller's text is never written to.
#include "foundation/str.h"
#include <cstdlib>
#include <cstring>

namespace {
// Checks whether text is an integer, a decimal or an exponent number, reads leading integers and
// doubles, and writes column letters. The checks stack: the exponent check cuts at its mark and
// gives both halves to the decimal check, which gives the parts around its dot to the integer
// check. The conversions do not run those checks; they read a bounded prefix and stop at the first
// character that does not fit. The list of shorts cuts up a copy and converts each token with
// strToIntN.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* findIn(const char* b, const char* e, char c)
{
    for (; b < e; ++b)
        if (*b == c) return b;
    return nullptr;
}

// The integer check on [b, e): -1 empty, 0 refused, 1 accepted (a lone sign
// is accepted).
int integerRange(const char* b, const char* e)
{
    if (b == e) return -1;
    if (*b == '+' || *b == '-') ++b;
    for (; b < e; ++b)
        if (!isDigit(*b)) return 0;
    return 1;
}

int decimalRange(const char* b, const char* e)
{
    if (b == e) return -1;
    if (findIn(b, e, ' ')) return 0;
    const char* dot = findIn(b, e, '.');
    if (!dot) return integerRange(b, e);
    // The part before the dot may be missing, as in ".5". A lone sign passes the integer check, so
    // "-.5" is accepted too.
    if (dot > b && integerRange(b, dot) != 1) return 0;
    const char* after = dot + 1;
    // The integer check would take a sign here, so "1.-5" has to be refused before the fraction
    // reaches it.
    if (after < e && (*after == '+' || *after == '-')) return 0;
    // An empty fraction gives -1, not 0, so "5." is accepted. A second dot is a non-digit and
    // refuses.
    return integerRange(after, e) == 0 ? 0 : 1;
}

int32_t clampToInt32(int64_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The leading integer of at most `limit` characters of s.
int32_t leadingInteger(const char* s, int32_t limit)
{
    if (!s) return 0;
    // The limit counts blanks and the sign as well as digits, and strnlen stops there, so a longer
    // text is read only up to it.
    const char* end = s + strnlen(s, limit);
    while (s < end && isSpace(*s)) ++s;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) negative = *s++ == '-';
    int64_t v = 0;
    // Once v passes 2^32 further digits are dropped. It peaks near 4.3e10, far from 64-bit
    // overflow, and still clamps to the int32 limit.
    for (; s < end && isDigit(*s); ++s)
        if (v <= INT64_C(0x100000000)) v = v * 10 + (*s - '0');  // past the range: stays past it
    return clampToInt32(negative ? -v : v);
}

// Counts in base 26 without a zero digit, hence the decrement before each division. For 28: v
// becomes 27 and gives B, then 1 becomes 0 and gives A, and the reversal makes "AB". INT32_MAX
// needs seven letters, so out must hold 8 chars. Zero and negative numbers give an empty text.
int columnLetters(char* out, int32_t number, char first)
{
    int n = 0;
    if (number > 0) {
        uint32_t v = static_cast<uint32_t>(number);
        while (v > 0) {
            --v;
            out[n++] = static_cast<char>(first + v % 26);
            v /= 26;
        }
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            char t = out[i];
            out[i] = out[j];
            out[j] = t;
        }
    }
    out[n] = '\0';
    return n;
}
}  // namespace

int strIsInteger(const char* s)
{
    if (!s || !*s) return -1;
    return integerRange(s, s + strlen(s));
}

int strIsDecimal(const char* s)
{
    if (!s || !*s) return -1;
    return decimalRange(s, s + strlen(s));
}

int strIsNumber(const char* s)
{
    if (!s || !*s) return -1;
    const char* end = s + strlen(s);
    if (findIn(s, end, ' ')) return 0;
    const char* mark = findIn(s, end, 'E');
    if (!mark) mark = findIn(s, end, 'e');
    if (!mark) return decimalRange(s, end);
    if (mark == s) return 0;
    if (decimalRange(s, mark) != 1) return 0;
    // The exponent must answer exactly 1, so an empty one, as in "1E", is refused. It goes through
    // the decimal check, so "1E2.5" is accepted.
    return decimalRange(mark + 1, end) == 1 ? 1 : 0;
}

int strIsGrouped(const char* s)
{
    // No text counts as grouped, where the other checks answer -1.
    if (!s || !*s) return 1;
    const char* end = s + strlen(s);
    if (!findIn(s, end, ',')) return 1;
    const char* dot = findIn(s, end, '.');
    // Commas belong to the integer part only; one in the fraction refuses.
    if (dot && findIn(dot, end, ',')) return 0;
    const char* intEnd = dot ? dot : end;
    int count = 0;
    // Walks left from the last integer character, counting commas too, so each comma must stand at
    // a multiple of four: in "1,234" it is the 4th, in "12,34" the 3rd, which refuses. The first
    // character is not looked at.
    for (const char* p = intEnd - 1; p > s; --p) {
        ++count;
        if (*p == ',' && count % 4 != 0) return 0;
    }
    return 1;
}

char* strUngroup(char* s)
{
    if (s && strIsGrouped(s) == 1) strRemoveChar(s, ',');
    return s;
}

int32_t strToIntN(const char* s) { return leadingInteger(s, 20); }

int32_t strToLongN(const char* s) { return leadingInteger(s, 31); }

double strToDoubleN(const char* s)
{
    if (!s) return 0;
    char buf[32];
    strCopyN(buf, s, 31);
    const char* p = buf;
    while (isSpace(*p)) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    for (; isDigit(*p); ++p) ++digits;
    if (*p == '.')
        for (++p; isDigit(*p); ++p) ++digits;
    // Without a digit, as in "-" or ".", the answer is 0.
    if (digits == 0) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        // The exponent is kept only when a digit follows it, so "2e" is cut to "2".
        if (isDigit(*q)) {
            while (isDigit(*q)) ++q;
            p = q;
        }
    }
    // Only the syntax above reaches strtod (no "inf", "nan" or hex forms).
    buf[p - buf] = '\0';
    return strtod(start, nullptr);
}

bool strParseShorts(const char* text, const char* delims, int16_t* out, int16_t n)
{
    if (!text || !*text || !delims || !*delims) return false;
    GmHandle copy = gmFromStr(text);
    if (!copy) return false;
    int16_t found = 0;
    {
        GmLock<char> c(copy);
        char* p = c.get();
        // Values are stored as they are found, so out may be partly filled when the answer is
        // false.
        while (found < n) {
            while (*p && strchr(delims, *p)) ++p;
            if (!*p) break;
            char* token = p;
            while (*p && !strchr(delims, *p)) ++p;
            if (*p) *p++ = '\0';
            int32_t v = strToIntN(token);
            // Out-of-range values are clamped, not wrapped: 40000 is stored as 32767.
            out[found++] = static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : (v < INT16_MIN ? INT16_MIN : v));
        }
    }
    // The inner block has ended the lock by now; the free must stay after it.
    gmFree(copy);
    return found == n;
}

int strColumnLetters(char* out, int32_t number) { return columnLetters(out, number, 'A'); }

int strColumnLettersLower(char* out, int32_t number) { return columnLetters(out, number, 'a'); }

int strPageNumberStyle2(char* out, int32_t) { out[0] = '\0'; return 0; }

int strPageNumberStyle3(char* out, int32_t) { out[0] = '\0'; return 0; }
