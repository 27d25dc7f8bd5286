// Case folding in code page 1252, the known-word rules and the lexicon
// reader.
#include "editor/lexwords.h"
#include <windows.h>
#include <cstring>
#include "editor/lexapi.h"

// Holds the word rules the rest of the speller builds on: case mapping by byte, a set that decides
// which capital forms of an entry pass, and the reader that fills such a set from a file. Folding
// gives the lookup key, while the spelling as written is kept to judge capitals and to serve
// suggestions. The mapping is fixed in code, so results do not hang on the system's locale.
// Reading goes from file to bytes to parser, and the parser adds line by line.
const char kLexHeader[] = "QZLEX 1";

// Code page 1252 pairs its accented capitals 0xC0..0xDE (but the sign 0xD7)
// with 0xE0..0xFE, and has four more pairs in the 0x80 row.
unsigned char lexLower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

// The exact reverse of lexLower. The sign 0xF7 is left out as 0xD7 is there, and 0xFF falls
// outside the range because its capital is 0x9F, not 0xDF.
unsigned char lexUpper(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

// A letter is a byte that changes under either mapping; 0xDF, the sharp s, has no capital in this
// code page and must be named by itself.
bool lexIsLetter(unsigned char c) { return lexLower(c) != c || lexUpper(c) != c || c == 0xDF; }

std::string lexFold(const std::string& word)
{
    std::string s(word);
    for (char& c : s) c = static_cast<char>(lexLower(static_cast<unsigned char>(c)));
    return s;
}

std::string lexUpperCase(const std::string& word)
{
    std::string s(word);
    for (char& c : s) c = static_cast<char>(lexUpper(static_cast<unsigned char>(c)));
    return s;
}

std::string lexCapitalised(const std::string& word)
{
    std::string s(word);
    if (!s.empty()) s[0] = static_cast<char>(lexUpper(static_cast<unsigned char>(s[0])));
    return s;
}

std::string lexCopyCapitals(const std::string& input, const std::string& word)
{
    int letters = 0, capitals = 0;
    for (char c : input) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!lexIsLetter(u)) continue;
        ++letters;
        if (lexLower(u) != u) ++capitals;
    }
    // A single capital says nothing about the rest of the word, so two letters are needed. "HTE"
    // turns "the" into "THE" and "Hte" into "The"; "hTe" leaves it as stored, and so does "3D",
    // whose first byte is no capital.
    if (letters >= 2 && capitals == letters) return lexUpperCase(word);
    const unsigned char first = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
    if (lexLower(first) != first) return lexCapitalised(word);
    return word;
}

// An empty word counts as having no letters.
bool lexNoLetters(const std::string& word)
{
    for (char c : word)
        if (lexIsLetter(static_cast<unsigned char>(c))) return false;
    return true;
}

// Splits entries by whether they hold capitals: plain ones go to lower_, the others under their
// folded key in capitals_, which may hold several forms, such as "Polish" and "POLISH". A repeat
// answers true but is not stored again, so all_ and count_ stay in step.
bool LexWordSet::add(const std::string& word)
{
    if (word.empty() || word.size() > static_cast<size_t>(kLexWordMax)) return false;
    const std::string folded = lexFold(word);
    if (folded == word) {
        if (!lower_.insert(folded).second) return true;
    } else {
        std::vector<std::string>& forms = capitals_[folded];
        for (const std::string& f : forms)
            if (f == word) return true;
        forms.push_back(word);
    }
    all_.push_back(word);
    ++count_;
    return true;
}

bool LexWordSet::hasFolded(const std::string& folded) const
{
    return lower_.count(folded) != 0 || capitals_.count(folded) != 0;
}

// With the entry "paris", the forms "paris", "Paris" and "PARIS" pass but "pARIS" does not. With
// only "Paris" stored, "paris" fails.
bool LexWordSet::knows(const std::string& word) const
{
    if (word.empty() || word.size() > static_cast<size_t>(kLexWordMax)) return false;
    const std::string folded = lexFold(word);
    const std::string upper = lexUpperCase(word);
    if (lower_.count(folded) && (word == folded || word == lexCapitalised(folded) || word == upper)) return true;
    auto it = capitals_.find(folded);
    // Both tables are asked because a word may be stored in lower case and with capitals at once.
    if (it == capitals_.end()) return false;
    for (const std::string& form : it->second)
        if (word == form || word == lexUpperCase(form)) return true;
    return false;
}

bool lexParse(const uint8_t* bytes, size_t size, LexWordSet& into)
{
    const size_t headLen = sizeof kLexHeader - 1;
    if (!bytes || size < headLen || memcmp(bytes, kLexHeader, headLen) != 0) return false;
    size_t at = headLen;
    if (at < size && bytes[at] == '\r') ++at;
    if (at < size) {
        // The header must fill its line, so "QZLEX 12" is refused; a file that ends right after
        // the header is a valid empty lexicon.
        if (bytes[at] != '\n') return false;
        ++at;
    }
    while (at < size) {
        const uint8_t* end = static_cast<const uint8_t*>(memchr(bytes + at, '\n', size - at));
        const size_t stop = end ? static_cast<size_t>(end - bytes) : size;
        size_t len = stop - at;
        if (len > 0 && bytes[at + len - 1] == '\r') --len;
        const char* line = reinterpret_cast<const char*>(bytes + at);
        if (len > 0 && len <= static_cast<size_t>(kLexWordMax) && !memchr(line, 0, len))
            into.add(std::string(line, len));
        // For a last line without LF this goes one past size, which ends the loop.
        at = stop + 1;
    }
    return true;
}

// The set is left untouched on an error, since words are added only after the whole file is read
// and its header accepted. An empty file answers kLexErrFormat.
int16_t lexReadFile(const char* path, LexWordSet& into)
{
    if (!path || !*path) return kLexErrFile;
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return kLexErrFile;
    LARGE_INTEGER size;
    std::vector<uint8_t> bytes;
    // The limit is checked before the buffer is made, and also keeps the size within the DWORD
    // that ReadFile takes.
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart >= 0 && size.QuadPart <= static_cast<LONGLONG>(kLexFileMax);
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = bytes.empty() || (ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                               got == bytes.size());
    }
    CloseHandle(f);
    if (!ok) return kLexErrFile;
    return lexParse(bytes.data(), bytes.size(), into) ? 0 : kLexErrFormat;
}
