// Bracketed names as typed or read from files: "[Section]" and "Section"
// name the same list.
#include "foundation/str.h"
#include <cstring>

int strUnbracket(char* text)
{
    if (!text) return 1;
    strTrimBlankCRLF(text, ' ');
    if (text[0] != '[') return 1;
    size_t n = strlen(text);
    if (n > 1 && text[n - 1] == ']') --n;
    memmove(text, text + 1, n - 1);
    text[n - 1] = 0;
    return 1;
}
