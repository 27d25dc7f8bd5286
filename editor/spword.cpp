// Word scanning over rich-text line bytes.
#include "editor/spword.h"
#include <cstring>
#include "richtext/txcode.h"

bool spIsDelimiter(unsigned char c)
{
    if (c < 32) return true;  // the indent mark, tab, line ends
    return strchr(" \"%*+,-./:;<>?\\^", c) != nullptr;
}

namespace {
// Attribute codes that end a word: sub- and superscript, baseline offset,
// column break, left and right offsets.
bool endsWord(int kind)
{
    switch (kind) {
    case kTxSubOn: case kTxSubOff: case kTxSupOn: case kTxSupOff:
    case kTxOffset: case kTxColBreak: case kTxLeftOffset: case kTxRightOffset: return true;
    default: return false;
    }
}

// The length of the code at i when it lies wholly inside the line, else 0.
int32_t codeAt(const char* b, int32_t len, int32_t i)
{
    if (i + 2 > len) return 0;
    const int32_t n = static_cast<unsigned char>(b[i + 1]) + 2;
    return n >= 5 && i + n <= len ? n : 0;
}
}  // namespace

bool spNextWordInLine(const char* b, int32_t len, int32_t from, SpWord* out)
{
    if (!b || !out || from < 0) return false;
    int32_t i = from;
    // Codes, delimiters and apostrophes before the word.
    while (i < len) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c == kTxEnd) return false;
        if (c == kTxCodeOpen || c == kTxObjOpen) {
            const int32_t n = codeAt(b, len, i);
            if (!n) return false;
            i += n;
            continue;
        }
        if (spIsDelimiter(c) || c == '\'') {
            ++i;
            continue;
        }
        break;
    }
    if (i >= len) return false;
    SpWord w;
    w.start = i;
    std::string pending;  // codes after the last character so far
    while (i < len) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c == kTxCodeOpen) {
            const int32_t n = codeAt(b, len, i);
            if (!n || endsWord(static_cast<unsigned char>(b[i + 2]))) break;
            pending.append(b + i, n);
            i += n;
            continue;
        }
        if (c == kTxEnd || c == kTxObjOpen || spIsDelimiter(c)) break;
        w.codes += pending;
        pending.clear();
        if (w.chars <= kSpWordLimit) w.text += static_cast<char>(c);
        ++w.chars;
        ++i;
        w.end = i;
    }
    *out = w;
    return true;
}
