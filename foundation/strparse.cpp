// Lines, tokens, separators, quoted tokens and bracket matching, in place.
#include "foundation/str.h"
#include <cstring>

namespace {
// Cuts words, separated pieces, lines, quoted tokens and bracketed parts out of a writable text.
// Results point into the caller's buffer, which must outlive them. Only strTokenQ keeps its place
// between calls, in this one pointer: a scan starts with the text and goes on with a null text, so
// two scans cannot be interleaved.
char* g_tokenPos = nullptr;   // strTokenQ's scan position
}

int16_t strSplitWords(char* text, char** ptrs, int16_t n) { return strSplitBlankComma(text, ptrs, n); }

int16_t strSplitChar(char* text, char delim, char** ptrs, int16_t n)
{
    if (!ptrs || n <= 0) return 0;
    // Slots are cleared before the text is checked, so unused ones are null even when there is no
    // text.
    for (int16_t i = 0; i < n; ++i) ptrs[i] = nullptr;
    if (!text || !delim) return 0;
    int16_t count = 0;
    char* p = text;
    // A run of delimiters counts as one, so "a;;b" cut at ';' gives two pieces. After n pieces the
    // rest stays uncut.
    while (count < n) {
        while (*p == delim) ++p;
        if (!*p) break;
        ptrs[count++] = p;
        while (*p && *p != delim) ++p;
        if (*p) *p++ = '\0';
    }
    return count;
}

int16_t strSplitSep(char* text, const char* sep, char** ptrs, int16_t n)
{
    if (!ptrs || n <= 0) return 0;
    for (int16_t i = 0; i < n; ++i) ptrs[i] = nullptr;
    if (!text || !sep || !*sep) return 0;
    size_t k = strlen(sep);
    int16_t count = 0;
    char* p = text;
    while (count < n) {
        while (strncmp(p, sep, k) == 0) p += k;
        while (*p == ' ') ++p;
        if (!*p) break;
        ptrs[count++] = p;
        // The search starts at the piece itself, so the piece keeps blanks that stand before the
        // next separator.
        char* next = strstr(p, sep);
        if (!next) break;
        *next = '\0';
        p = next + k;
    }
    return count;
}

// Answers the next line's start, or null when nothing follows. CR LF counts as one line end: for
// "ab\r\ncd" the length is 2, the length with its end 4, and the answer points at "cd".
char* strNextLine(char* text, int32_t* length, int32_t* withEnd)
{
    int32_t n = 0;
    if (text)
        while (text[n] && text[n] != '\r' && text[n] != '\n') ++n;
    int32_t w = n;
    if (text && text[w] == '\r') ++w;
    if (text && text[w] == '\n') ++w;
    if (length) *length = n;
    if (withEnd) *withEnd = w;
    if (!text || !text[w]) return nullptr;
    return text + w;
}

char* strRemoveBlankLines(char* text)
{
    if (!text) return text;
    char* out = text;
    char* p = text;
    while (*p) {
        int32_t n = 0, w = 0;
        strNextLine(p, &n, &w);
        bool last = !p[w];
        if (n > 0) {
            int32_t keep = w;
            if (last && keep > n && p[keep - 1] == '\n') --keep;   // a final LF goes
            // out never runs ahead of p, but the two ranges can overlap, which memmove allows.
            memmove(out, p, static_cast<size_t>(keep));
            out += keep;
        }
        p += w;
    }
    *out = '\0';
    return text;
}

char* strTokenQ(char* text, char quote, char delim)
{
    if (text) g_tokenPos = text;
    char* p = g_tokenPos;
    if (!p) return nullptr;
    if (quote) {
        char* open = strchr(p, quote);
        char* close = open ? strchr(open + 1, quote) : nullptr;
        // Both marks are needed. If one is missing the scan ends, and later calls with a null text
        // also answer null.
        if (!close) {
            g_tokenPos = nullptr;
            return nullptr;
        }
        *close = '\0';
        g_tokenPos = close + 1;
        return open + 1;
    }
    strTrimChar(p, delim);
    if (!*p) {
        g_tokenPos = nullptr;
        return nullptr;
    }
    char* end = delim ? strchr(p, delim) : nullptr;
    if (end) {
        *end = '\0';
        g_tokenPos = end + 1;
    } else {
        // Stays on the final NUL, so the next call finds nothing left and ends the scan.
        g_tokenPos = p + strlen(p);
    }
    return p;
}

char* strFirstToken(char* text, int16_t* rest)
{
    if (rest) *rest = 0;
    if (!text) return nullptr;
    char* p = text;
    while (*p == ' ' || *p == ',') ++p;
    if (!*p) return nullptr;
    char* start = p;
    while (*p && *p != ' ' && *p != ',') ++p;
    if (*p) {
        *p = '\0';
        // An offset from text, not from the token: "ab cd" gives 3. It stays 0 when nothing
        // follows the separator.
        if (p[1] && rest) *rest = static_cast<int16_t>(p + 1 - text);
    }
    return start;
}

// Expects text to start behind the opening bracket, so the match is where the depth falls below
// zero: in "a(b)c)d" that is the second ')'.
char* strFindClose(char* text, char open, char close)
{
    if (!text) return nullptr;
    int depth = 0;
    for (char* p = text; *p; ++p) {
        if (*p == open) ++depth;
        else if (*p == close && --depth < 0) return p;
    }
    return nullptr;
}

char* strSplitElse(char* text)
{
    if (!text) return nullptr;
    size_t n = strlen(text);
    if (n == 0 || text[n - 1] != ')') return nullptr;
    // The last '(' must open the else part, so a value with its own bracket, as in "a (else
    // f(x))", is not recognised.
    char* open = strrchr(text, '(');
    if (!open || strncmp(open + 1, "else ", 5) != 0) return nullptr;
    text[n - 1] = '\0';
    *open = '\0';
    // Skips the six characters of "(else ".
    char* value = open + 6;
    strTrimChar(text, ' ');
    strTrimChar(value, ' ');
    // The trim moves the value's text to its start.
    return value;
}
