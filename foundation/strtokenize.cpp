// The runtime's tokenizer and case-blind search (record import, export and
// search of the database tools).
#include "foundation/str.h"
#include <cstring>

namespace {
// Cuts a text into tokens in place and searches text with a to z folded to capitals. A scan starts
// with the text, goes on with null and keeps its place in this shared pointer, so only one can run
// at a time.
char* g_cursor = nullptr;

char foldAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

char* strTokenize(char* text, const char* delimiters)
{
    if (text) g_cursor = text;
    if (!g_cursor || !delimiters) return nullptr;
    // Only blanks are skipped ahead of a token. Other delimiters in a row give empty tokens:
    // "a,,b" yields "a", "" and "b".
    if (strchr(delimiters, ' '))
        while (*g_cursor == ' ') ++g_cursor;
    if (!*g_cursor) {
        g_cursor = nullptr;
        return nullptr;
    }
    char* token = g_cursor;
    char* p = token;
    while (*p && !strchr(delimiters, *p)) ++p;
    if (*p) {
        *p = 0;
        g_cursor = p + 1;
    } else {
        g_cursor = p;
    }
    return token;
}

int32_t strFindNoCase(const char* text, const char* pattern)
{
    if (!text || !pattern || !*pattern) return -1;
    const size_t n = strlen(pattern);
    for (const char* s = text; *s; ++s) {
        size_t i = 0;
        while (i < n && s[i] && foldAZ(s[i]) == foldAZ(pattern[i])) ++i;
        if (i == n) return static_cast<int32_t>(s - text);
    }
    return -1;
}
