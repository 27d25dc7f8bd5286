// Suggestions for a misspelled word: the words within two edits (letters
// put in, taken out, changed or two neighbours swapped) and the word split in
// two known words, ranked by distance, then a first letter the same as the
// input's, then the smaller length difference, then the alphabet.
#pragma once
#include <string>
#include <vector>
#include "editor/lexwords.h"

const int kLexSuggestMax = 16;
const int kLexSuggestDistance = 2;

// The edit distance with neighbour swaps, or limit + 1 once it is above the
// limit.
int lexDistance(const std::string& a, const std::string& b, int limit);
// The ranked suggestions from the sets (at most kLexSuggestMax), the input's
// capitals copied.
std::vector<std::string> lexSuggestions(const std::string& word, const std::vector<const LexWordSet*>& sets);
// Writes the words as NUL-ended texts followed by an empty one, never past
// size bytes (words that would not fit are left off); the count written.
int lexPackWords(const std::vector<std::string>& words, char* out, int size);
