// Normalising an equation text before it is stored.
#include "formlogic/eqnorm.h"
#include <cstring>
#include <string>

namespace {
bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Works on the untouched source range and builds the result separately, so inserted zeros never
// shift the characters still to be read.
GmHandle eqNormalize(const char* text)
{
    if (!text) return nullptr;
    const char* begin = text;
    const char* end = text + strlen(text);
    while (begin < end && isTrimmed(*begin)) ++begin;
    while (end > begin && isTrimmed(end[-1])) --end;
    if (begin == end) return nullptr;
    std::string out;
    out.reserve(static_cast<size_t>(end - begin) + 8);
    for (const char* p = begin; p < end; ++p) {
        // Testing p > begin first keeps p[-1] from reading before the trimmed text.
        const bool afterDigit = p > begin && isDigit(p[-1]);
        // "2*.5" becomes "2*0.5", while "1.5" and a final "." stay unchanged.
        if (*p == '.' && !afterDigit && p + 1 < end && isDigit(p[1])) out += '0';
        out += *p;
    }
    return gmFromStr(out.c_str());
}
