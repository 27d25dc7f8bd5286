// Argument words of the commands.
#include "rtcommands/rcmdargs.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The NUL test comes first because strchr also finds the terminator of seps, which would make the
// end of the text a separator and let the skipping loop run past it.
bool isSep(char c, const char* seps) { return c && strchr(seps, c) != nullptr; }

// The words of text between separators, each as a string.
std::vector<std::string> splitWords(const char* text, const char* seps)
{
    std::vector<std::string> words;
    if (!text) return words;
    const char* p = text;
    while (*p) {
        while (isSep(*p, seps)) ++p;
        const char* start = p;
        while (*p && !isSep(*p, seps)) ++p;
        // Runs of separators give no empty words: "a,, b" yields "a" and "b". The test also drops
        // the empty piece after trailing separators, so callers may look at word[0].
        if (p > start) words.emplace_back(start, p);
    }
    return words;
}

// Takes an optional sign and then digits to the end, so "+5" passes while "-", "5x" and "1.5"
// fail. The word must not be empty. A value too large for a long is held by strtol at that type's
// limit and not refused.
bool readInteger(const std::string& word, int32_t* out)
{
    size_t i = 0;
    if (word[0] == '+' || word[0] == '-') i = 1;
    if (i >= word.size()) return false;
    for (size_t k = i; k < word.size(); ++k)
        if (!isdigit(static_cast<unsigned char>(word[k]))) return false;
    *out = static_cast<int32_t>(strtol(word.c_str(), nullptr, 10));
    return true;
}
}  // namespace

// Both results are counted from 0, and either pointer may be null. Column and row stay untouched
// when 0 is returned.
int rcmdParseCell(const char* text, int16_t* column, int16_t* row)
{
    if (!text) return 0;
    // Only the first 31 characters count.
    std::string s(text, strnlen(text, 31));
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // A cell starts with its column letter, so that no text gives a column
    // before the table's first.
    if (s[0] < 'A' || s[0] > 'Z') return 0;
    int col = s[0] - 'A';
    size_t i = 1;
    for (; i < s.size() && s[i] >= 'A' && s[i] <= 'Z'; ++i) {
        if (i >= 3) return 0;
        // The 39 is 'A' minus 26 and makes two-letter columns follow Z (25): "AA" gives 0 * 26 +
        // 65 - 39 = 26, "AB" 27 and "BA" 52. The largest, "ZZZ", gives 18277 and so fits 16 bits.
        col = col * 26 + s[i] - 39;
    }
    if (column) *column = static_cast<int16_t>(col);
    // Rows beyond what a table can hold are held to the 16-bit range.
    long r = strtol(s.c_str() + i, nullptr, 10);
    if (r > 32767) r = 32767;
    // The lower limit leaves room for the subtraction below: -32767 - 1 is still a 16-bit value.
    if (r < -32767) r = -32767;
    if (row) *row = static_cast<int16_t>(r - 1);
    return 1;
}

int rcmdSplitFieldCell(const char* word, char* name, int16_t* column, int16_t* row)
{
    // The results are reset before anything can fail, so a caller never sees values of an earlier
    // word.
    if (name) name[0] = '\0';
    if (column) *column = -1;
    if (row) *row = -1;
    if (!word) return 0;
    const char* open = strchr(word, '(');
    if (!open) {
        const size_t n = strlen(word);
        // A name of 31 characters still fits with its NUL, one of 32 is refused and not shortened.
        if (n >= kRcmdNameSize) return 0;
        if (name) memcpy(name, word, n + 1);
        return 1;
    }
    const char* close = strchr(open + 1, ')');
    if (!close) return 0;
    const size_t n = static_cast<size_t>(open - word);
    if (n >= kRcmdNameSize) return 0;
    const std::string cell(open + 1, close);
    int16_t c = -1, r = -1;
    // The cell is read into locals before the name is copied, so a bad cell such as "Items()"
    // leaves the name empty. "Items(A2)" gives "Items", column 0 and row 1. Text after the closing
    // bracket is ignored.
    if (!rcmdParseCell(cell.c_str(), &c, &r)) return 0;
    if (name) {
        memcpy(name, word, n);
        name[n] = '\0';
    }
    if (column) *column = c;
    if (row) *row = r;
    return 1;
}

const char* rcmdOptionWord(const char* text, char* option)
{
    if (option) option[0] = '\0';
    if (!text) return nullptr;
    const char* p = text;
    while (*p == ' ') ++p;
    // The original pointer goes back, with its leading blanks, when there is no option.
    if (*p != '-') return text;
    ++p;
    const char* end = strchr(p, ' ');
    const size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
    // The option keeps at most 15 characters however long the word is.
    const size_t kept = len < kRcmdOptionSize - 1 ? len : kRcmdOptionSize - 1;
    if (option) {
        memcpy(option, p, kept);
        option[kept] = '\0';
    }
    // Just one blank after the word is skipped, so "-x  rest" answers " rest". At the end of the
    // text the answer is an empty string, not null. It points into text and lives no longer than
    // that.
    return end ? end + 1 : p + len;
}

int rcmdSignWord(const char* text)
{
    if (!text) return 0;
    while (*text == ' ') ++text;
    return *text == '+' ? 1 : *text == '-' ? -1 : 0;
}

int rcmdNumbers(const char* text, double* numbers, int count)
{
    const std::vector<std::string> words = splitWords(text, " ,");
    // Surplus words are allowed and are not checked, but too few, or a count of 0, fail before
    // numbers is written.
    if (count <= 0 || static_cast<int>(words.size()) < count) return 0;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const double v = strtod(words[i].c_str(), &end);
        // The whole word must be used up, so "3cm" fails. Numbers stored before the bad word stay
        // in the array.
        if (end == words[i].c_str() || *end) return 0;
        if (numbers) numbers[i] = v;
    }
    return 1;
}

int rcmdIntegers(const char* text, int count, int32_t* integers, int* error)
{
    if (error) *error = 0;
    const std::vector<std::string> words = splitWords(text, " ,\t");
    int n = 0;
    for (const std::string& w : words) {
        // Reading ends at count, so a bad word after that is no error. One before it returns 0,
        // although earlier values may already be in integers.
        if (n >= count) break;
        int32_t v = 0;
        if (!readInteger(w, &v)) {
            if (error) *error = kRcmdSyntaxError;
            return 0;
        }
        if (integers) integers[n] = v;
        ++n;
    }
    return n;
}

// The words are all converted before the block is made, so a bad one leaves nothing to free. A
// null answer with error 0 means an empty text or a failed allocation.
GmHandle rcmdIntegerList(const char* text, int32_t* count, int* error)
{
    if (count) *count = 0;
    if (error) *error = 0;
    const std::vector<std::string> words = splitWords(text, " ,\t");
    std::vector<int32_t> values;
    for (const std::string& w : words) {
        int32_t v = 0;
        if (!readInteger(w, &v)) {
            if (error) *error = kRcmdSyntaxError;
            return nullptr;
        }
        values.push_back(v);
    }
    if (values.empty()) return nullptr;
    GmHandle h = gmFromBytes(values.data(), static_cast<int32_t>(values.size() * sizeof(int32_t)));
    if (h && count) *count = static_cast<int32_t>(values.size());
    return h;
}

GmHandle rcmdWordList(const char* text, char separator, int32_t* count, int* error)
{
    if (count) *count = 0;
    if (error) *error = 0;
    const std::vector<std::string> words = splitWords(text, " ,\t");
    std::string joined;
    for (const std::string& w : words) {
        if (w.size() >= kRcmdNameSize) {
            if (error) *error = kRcmdSyntaxError;
            return nullptr;
        }
        joined += w;
        // The separator follows the last word too: "a b" with ';' gives "a;b;".
        joined += separator;
    }
    if (words.empty()) return nullptr;
    GmHandle h = gmFromStr(joined.c_str());
    if (h && count) *count = static_cast<int32_t>(words.size());
    return h;
}

std::string rcmdTrimArg(const char* text)
{
    if (!text) return std::string();
    const std::string s(text);
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> rcmdSplitWords(const char* text)
{
    std::vector<std::string> out;
    std::string w;
    for (const char* p = text ? text : "";; ++p) {
        // The terminator counts as a separator here, so the last word is stored before the loop
        // ends. A null text runs through the same path as an empty one.
        if (*p == '\0' || *p == ' ' || *p == ',' || *p == '\t') {
            if (!w.empty()) out.push_back(w);
            w.clear();
            if (*p == '\0') break;
        } else {
            w += *p;
        }
    }
    return out;
}

bool rcmdFieldNames(const char* text, std::vector<std::string>* names)
{
    std::vector<std::string> words = rcmdSplitWords(text);
    for (const std::string& w : words)
        if (w.size() >= 32) {
            // The old contents are cleared on failure, so the caller cannot go on with names from
            // an earlier call. names must not be null.
            names->clear();
            return false;
        }
    *names = std::move(words);
    return true;
}
