// The words of a rich-text line as the spell check takes them: codes and
// leading delimiters skipped, a word running until a delimiter, an object
// code or an attribute code that changes the baseline or breaks the line;
// the attribute codes inside a word are kept aside so a replacement can
// carry them.
#pragma once
#include <cstdint>
#include <string>

const int kSpWordLimit = 127;  // the longest word checked

struct SpWord {
    int32_t start = 0;  // offset of the word's first byte in the line
    int32_t end = 0;    // just after its last character
    int chars = 0;      // its characters, codes not counted
    std::string text;   // the characters (at most kSpWordLimit + 1 kept)
    std::string codes;  // the attribute codes inside it, in order
};

bool spIsDelimiter(unsigned char c);
// The next word of the line's bytes from the offset; false when the line
// holds no more word.
bool spNextWordInLine(const char* bytes, int32_t len, int32_t from, SpWord* out);
