// Turning a value into display text by its number format code.
#include "formlogic/numfmt.h"
#include "foundation/str.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Room for the widest fixed-point text: 309 integer digits, their
// separators, 24 decimals, sign, parentheses and symbols.
enum { kWork = 512 };

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

int decimalsOf(int32_t code)
{
    int d = (code >> 8) & 0xFF;
    if ((code & 0xFF) == 0) d = 2;
    return d > kFmtMaxDecimals ? kFmtMaxDecimals : d;
}

// Fixed point with d decimals. Small values are first rounded to ten places
// so that the noise of the double's representation does not decide the last
// digit shown.
void writeFixed(char* out, double v, int d)
{
    if (v < 1e13 && d <= 4) {
        char ten[kWork];
        snprintf(ten, sizeof ten, "%.10f", v);
        v = strtod(ten, nullptr);
    }
    snprintf(out, kWork, "%.*f", d, v);
}

// Scientific: one digit, d decimals, "E", the exponent's sign and at least
// two exponent digits.
void writeScientific(char* out, double v, int d)
{
    char raw[kWork];
    snprintf(raw, sizeof raw, "%.*E", d, v);
    char* e = strchr(raw, 'E');
    if (!e) {
        strcpy(out, raw);
        return;
    }
    const int exponent = atoi(e + 1);
    *e = '\0';
    snprintf(out, kWork, "%sE%c%02d", raw, exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
}

// Rounded integer: half away from zero into 32 bits, or the whole digits of
// a value too large for them.
void writeInteger(char* out, double v)
{
    if (std::fabs(v) >= 2147483647.0) {
        snprintf(out, kWork, "%.0f", std::fabs(v));
        if (v < 0) strInsertAt(out, "-", 0, kWork);
        return;
    }
    snprintf(out, kWork, "%ld", static_cast<long>(std::round(v)));
}

// Hexadecimal of the low 32 bits of the rounded value (two's complement for
// a negative one), whatever its size.
void writeHex(char* out, double v)
{
    const double r = std::round(v);
    uint32_t low;
    if (std::fabs(r) < 9223372036854775808.0) {
        low = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(r)));
    } else {
        low = static_cast<uint32_t>(std::fmod(std::fabs(r), 4294967296.0));
        if (r < 0) low = 0u - low;
    }
    snprintf(out, kWork, "%lx", static_cast<unsigned long>(low));
}

bool isGroupedKind(int kind)
{
    return kind == kFmtGrouped || kind == kFmtGroupedRN || kind == kFmtSwapped ||
           kind == kFmtParenthesised;
}

// The decimals a kind writes with.
int shownDecimals(int kind, int d)
{
    if (isGroupedKind(kind)) return d == 0 ? 2 : d;
    if (kind >= kFmtInteger && kind <= kFmtGroupedInteger) return d;
    return 2;
}

void writeNumber(char* out, double v, int kind, int d)
{
    switch (kind) {
    case kFmtInteger: writeInteger(out, v); break;
    case kFmtHex: writeHex(out, v); break;
    case kFmtGroupedInteger:
        writeInteger(out, v);
        fmtGroupThousands(out, kWork);
        break;
    case kFmtFixed: writeFixed(out, v, d); break;
    case kFmtScientific: writeScientific(out, v, d); break;
    case kFmtGrouped:
    case kFmtGroupedRN:
    case kFmtSwapped:
    case kFmtParenthesised:
        writeFixed(out, v, shownDecimals(kind, d));
        fmtGroupThousands(out, kWork);
        if (kind == kFmtSwapped) fmtSwapPointComma(out);
        if (kind == kFmtParenthesised && v < 0) {
            strInsertAt(out, "(", 0, kWork);
            strInsertAt(out, ")", static_cast<int32_t>(strlen(out)), kWork);
        }
        break;
    default: writeFixed(out, v, 2); break;
    }
}

void withSymbols(char* out, const char* number, int32_t code)
{
    const char prefix = fmtSymbolChar((code >> 24) & 0xFF);
    const char suffix = fmtSymbolChar((code >> 16) & 0xFF);
    size_t n = 0;
    if (prefix) out[n++] = prefix;
    const size_t len = strlen(number);
    memcpy(out + n, number, len);
    n += len;
    if (suffix) out[n++] = suffix;
    out[n] = '\0';
}
}  // namespace

bool fmtFormatNumber(char* out, double value, int32_t code)
{
    const int kind = code & 0xFF;
    const int d = decimalsOf(code);
    char number[kWork];
    if (std::isnan(value)) strcpy(number, "nan");
    else if (std::isinf(value)) strcpy(number, value < 0 ? "-inf" : "inf");
    else writeNumber(number, value, kind, d);
    char whole[kWork + 4];
    withSymbols(whole, number, code);
    if (strlen(whole) >= kFmtTextMax) {
        writeScientific(number, value, shownDecimals(kind, d));
        withSymbols(whole, number, code);
    }
    strCopyN(out, whole, kFmtTextMax - 1);
    return true;
}

int32_t fmtKindDecimals(int32_t code)
{
    if ((code & 0xFF) == 0) return 0x200;
    return code & 0xFFFF;
}

char fmtSymbolChar(int32_t symbol)
{
    static const char kSymbols[] = "$#*~%";
    return symbol >= 1 && symbol <= 5 ? kSymbols[symbol - 1] : '\0';
}

char* fmtGroupThousands(char* text, int32_t capacity)
{
    if (!text) return text;
    char* start = text;
    if (*start == '+' || *start == '-') ++start;
    char* dot = strchr(start, '.');
    int32_t end = static_cast<int32_t>((dot ? dot : start + strlen(start)) - text);
    const int32_t first = static_cast<int32_t>(start - text);
    if (end - first <= 3) return text;
    for (int32_t at = end - 3; at > first; at -= 3) {
        if (!isAsciiDigit(text[at - 1]) || !isAsciiDigit(text[at]) || !isAsciiDigit(text[at + 1]) ||
            !isAsciiDigit(text[at + 2]))
            break;
        const size_t before = strlen(text);
        strInsertAt(text, ",", at, capacity);
        if (strlen(text) == before) break;   // no room left
    }
    return text;
}

char* fmtSwapPointComma(char* text)
{
    for (char* p = text; p && *p; ++p) {
        if (*p == ',') *p = '.';
        else if (*p == '.') *p = ',';
    }
    return text;
}
