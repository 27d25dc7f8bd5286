// Splitting a writable text in place into tokens: NULs are written after
// each token and the caller's pointer array receives the token starts.
#include "foundation/str.h"

static bool isBlankOrComma(char c) { return c == ' ' || c == ','; }

int16_t strSplitBlankComma(char* text, char** ptrs, int16_t n)
{
    if (!ptrs || n <= 0) return 0;
    for (int16_t i = 0; i < n; ++i) ptrs[i] = nullptr;
    if (!text) return 0;
    int16_t count = 0;
    char* p = text;
    while (count < n) {
        while (isBlankOrComma(*p)) ++p;
        if (!*p) break;
        ptrs[count++] = p;
        while (*p && !isBlankOrComma(*p)) ++p;
        // Only the separator right after the token is cut, so once n tokens
        // are taken the remainder keeps its own separators.
        if (*p) *p++ = '\0';
    }
    return count;
}
