// Trimming blanks and inserting into a fixed buffer, for the equation
// scanner and the number formats.
#include "foundation/str.h"
#include <cstring>

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

char* strTrimBlanks(char* s)
{
    if (!s) return s;
    size_t n = strlen(s);
    while (n > 0 && isBlank(s[n - 1])) --n;
    s[n] = '\0';
    size_t lead = 0;
    while (lead < n && isBlank(s[lead])) ++lead;
    if (lead) memmove(s, s + lead, n - lead + 1);
    return s;
}

char* strInsertAt(char* text, const char* insert, int32_t position, int32_t capacity)
{
    if (!text || !insert || position < 0 || capacity <= 0) return text;
    size_t length = strnlen(text, static_cast<size_t>(capacity));
    if (length >= static_cast<size_t>(capacity)) return text;   // no NUL inside the buffer
    if (static_cast<size_t>(position) > length) return text;
    size_t n = strlen(insert);
    if (length + n + 1 > static_cast<size_t>(capacity)) return text;
    memmove(text + position + n, text + position, length - position + 1);
    memcpy(text + position, insert, n);
    return text;
}
