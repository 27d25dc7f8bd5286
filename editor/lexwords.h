// A lexicon's words in memory, kept case-folded, and the rules that say
// whether a word is known. Texts are code page 1252.
//
// Lexicon file layout (main lexicons ".qzl" and personal ".TLX" alike):
//   bytes 0..      the line "QZLEX 1", ended by LF (a CR before it is allowed)
//   then           one word a line, ended by LF; a CR before the LF is dropped
// Empty lines, lines holding a NUL and lines longer than kLexWordMax bytes
// are skipped. The last line may lack its LF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

extern const char kLexHeader[];  // "QZLEX 1"
// The largest lexicon file read, in bytes.
const size_t kLexFileMax = 64u * 1024u * 1024u;

unsigned char lexLower(unsigned char c);
unsigned char lexUpper(unsigned char c);
bool lexIsLetter(unsigned char c);
std::string lexFold(const std::string& word);
std::string lexUpperCase(const std::string& word);
// The word with its first letter made a capital.
std::string lexCapitalised(const std::string& word);
// The input's capitals copied onto a suggestion: all capitals when the input
// has two or more letters and all are capitals, else a first capital.
std::string lexCopyCapitals(const std::string& input, const std::string& word);

class LexWordSet {
public:
    // Adds one word; false when it is empty or longer than kLexWordMax.
    bool add(const std::string& word);
    // A lower-case entry accepts its lower, Capitalised and ALL CAPS forms;
    // an entry with capitals needs them (ALL CAPS also passes).
    bool knows(const std::string& word) const;
    bool hasFolded(const std::string& folded) const;
    size_t size() const { return count_; }
    // Every entry as written, for suggestions.
    const std::vector<std::string>& entries() const { return all_; }

private:
    std::unordered_set<std::string> lower_;
    std::unordered_map<std::string, std::vector<std::string>> capitals_;
    std::vector<std::string> all_;
    size_t count_ = 0;
};

// True for a word with no letter (digits and punctuation only pass).
bool lexNoLetters(const std::string& word);

// Reads lexicon bytes into the set: false when the first line is not the
// header (a foreign or damaged file). Lines that break the rules above are
// skipped.
bool lexParse(const uint8_t* bytes, size_t size, LexWordSet& into);
// Reads a lexicon file: kLexKnown's 0 on success, kLexErrFile or
// kLexErrFormat.
int16_t lexReadFile(const char* path, LexWordSet& into);
