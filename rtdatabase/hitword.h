// Word matching inside rich text (richtext/txcode.h), the word delimiter set
// the text conditions adjust to their search text, and the search of one
// record image for a text.
//
// Words: a delimiter or an object code (29 ... 30) ends a word; attribute
// codes (27 ... 28) are stepped over and split nothing. The default
// delimiters are blank, CR, LF, tab, the rich-text bytes 5 and 6 and
//   , . : ; ? < > + % ^ * \ /
// While a text condition runs, the characters of its search text stop being
// delimiters (the blank never does), so "3.5" or "a/b" match as one word.
// Words are compared by their first kHitWordMax characters.
//
// Every text handed to the matchers must have passed txCheckText against
// the bytes that hold it, so that stepping over a code never leaves it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

enum { kHitWordMax = 256, kHitFindWords = 10 };
// Match modes: whole word, word beginning, anywhere, whole value.
enum : int16_t { kHitWord = 0, kHitPrefix = 1, kHitAnywhere = 2, kHitWhole = 3 };

// ---- delimiter set (module state)
bool hitIsDelim(unsigned char c);
// The default set with the characters of the text taken out (blank kept).
void hitDelimsFor(const char* text);
void hitDefaultDelims();
// Adjusts the set to a search text for its life and puts back the set that
// was in force on every way out, early returns included.
class HitDelimScope {
public:
    explicit HitDelimScope(const char* text);   // null: the default set
    ~HitDelimScope();
    HitDelimScope(const HitDelimScope&) = delete;
    HitDelimScope& operator=(const HitDelimScope&) = delete;
private:
    bool saved_[256];
};

// The first whole word equal to the word (case-sensitive / ignoring case),
// or the first word that begins with it: 1 with the word's start and end
// offsets (end = start + bytes the word takes), 0 for none.
int txMatchWord(const char* text, const char* word, int32_t* start, int32_t* end);
int txMatchWordI(const char* text, const char* word, int32_t* start, int32_t* end);
int txMatchPrefix(const char* text, const char* word, int32_t* start, int32_t* end);
int txMatchPrefixI(const char* text, const char* word, int32_t* start, int32_t* end);

// A checked rich text against a search text in modes 0 to 2 under the
// delimiter set in force; mode 0 with a blank in the search text runs as
// mode 2, any other mode as mode 0. An empty text or search never matches.
bool hitTextMatches(const char* text, const char* search, bool matchCase, int16_t mode);

// The text of a value block in file layout (`length` bytes readable): kind
// 300 plain text, kinds 40 and 90 the rich text of the text object. Null for
// other kinds and for text that is not ended inside the block or breaks the
// code rules; *plain tells kind 300.
const char* hitValueText(const uint8_t* block, int32_t length, bool* plain);

// Calls visit(block, length) for every field of a record image in order;
// false (nothing visited) when the image is damaged. Nothing is allocated.
bool hitEachField(const uint8_t* image, uint32_t held, bool (*visit)(const uint8_t*, int32_t, void*), void* data);
// Field n of an image with its length, null when it has none or is damaged.
const uint8_t* hitFieldAt(const uint8_t* image, uint32_t held, int32_t n, int32_t* length);

// The words of a search text prepared once for many images: hyphens trimmed
// from both ends, then split at blanks and commas (at most 10 words); mode 2
// keeps the text whole.
struct HitWords {
    HitWords() = default;
    HitWords(const HitWords&) = delete;
    HitWords& operator=(const HitWords&) = delete;
    std::string text;
    char* words[kHitFindWords] = {};
    int16_t count = 0;
    int16_t mode = 0;
};
void hitPrepareWords(HitWords* out, const char* text, int16_t mode);
// The number of the first text field (kind 300 longer than 4 bytes, text
// objects 40 and 90) of the image in which the text matches: mode 2 the
// whole text anywhere, otherwise every word as a whole word; -1 for none.
// The default delimiter set is in force while it looks.
int32_t rcdFindText(GmHandle image, const char* text, bool matchCase, int16_t mode);
int32_t rcdFindTextIn(const uint8_t* image, uint32_t held, const HitWords* words, bool matchCase);
