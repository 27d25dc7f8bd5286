// Ranked suggestions by edit distance and split pairs.
#include "editor/lexsuggest.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include "editor/lexapi.h"

// Finds likely corrections by comparing the folded input with every entry of the given sets, and
// by cutting the input into two known words. Each hit becomes a candidate with its ranking keys;
// the candidates are sorted, given the input's capitals, stripped of repeats and cut to the
// maximum. The distance gives up early once the limit is out of reach, which matters because it
// runs once per entry. The packer then lays the list out in a caller's buffer.
int lexDistance(const std::string& a, const std::string& b, int limit)
{
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    if (std::abs(n - m) > limit) return limit + 1;
    // Three rows suffice: the swap looks two rows back.
    std::vector<int> back(m + 1), prev(m + 1), cur(m + 1);
    for (int j = 0; j <= m; ++j) prev[j] = j;
    for (int i = 1; i <= n; ++i) {
        cur[0] = i;
        int rowMin = cur[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            // Counts a swap of neighbours as one edit. For "teh" and "the", i = 3 and j = 3 reach
            // back[1] = 0, so the distance is 1 and not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, back[j - 2] + 1);
            cur[j] = d;
            rowMin = std::min(rowMin, d);
        }
        // Later rows cannot come back under the limit: each step keeps or raises a value, and a
        // swap from two rows back adds one to a value already at the limit or above.
        if (rowMin > limit) return limit + 1;
        // After the two swaps back holds the former prev and prev the row just filled; cur gets
        // the oldest row, to be overwritten.
        back.swap(prev);
        prev.swap(cur);
    }
    return std::min(prev[m], limit + 1);
}

namespace {
struct Candidate {
    int distance;
    bool otherFirst;  // its first letter differs from the input's
    int lengthDiff;
    std::string folded, word;
};

// Compares the spelling last, so entries that fold alike still have a fixed order; std::sort alone
// would not keep one for ties.
bool before(const Candidate& x, const Candidate& y)
{
    if (x.distance != y.distance) return x.distance < y.distance;
    if (x.otherFirst != y.otherFirst) return !x.otherFirst;
    if (x.lengthDiff != y.lengthDiff) return x.lengthDiff < y.lengthDiff;
    if (x.folded != y.folded) return x.folded < y.folded;
    return x.word < y.word;
}

bool knownIn(const std::string& part, const std::vector<const LexWordSet*>& sets)
{
    for (const LexWordSet* s : sets)
        if (s && s->knows(part)) return true;
    return false;
}
}  // namespace

std::vector<std::string> lexSuggestions(const std::string& word, const std::vector<const LexWordSet*>& sets)
{
    std::vector<Candidate> found;
    if (word.empty() || word.size() > static_cast<size_t>(kLexWordMax)) return {};
    const std::string input = lexFold(word);
    const int len = static_cast<int>(input.size());
    auto consider = [&](const std::string& entry, int distance) {
        const std::string folded = lexFold(entry);
        // Reading folded[0] is fine because LexWordSet::add refuses empty words and a split pair
        // has letters on both sides of its blank.
        found.push_back(Candidate{distance, folded[0] != input[0],
                                  std::abs(static_cast<int>(folded.size()) - len), folded, entry});
    };
    for (const LexWordSet* s : sets) {
        if (!s) continue;
        for (const std::string& entry : s->entries()) {
            const int d = lexDistance(input, lexFold(entry), kLexSuggestDistance);
            if (d >= 1 && d <= kLexSuggestDistance) consider(entry, d);
        }
    }
    // Two known words run together: one edit, the blank put in.
    for (int i = 1; i < len; ++i) {
        // The parts keep the input's capitals and must be known in that form: "Thecat" gives "The
        // cat" when "the" and "cat" are entries.
        const std::string left = word.substr(0, i), right = word.substr(i);
        if (knownIn(left, sets) && knownIn(right, sets)) consider(left + " " + right, 1);
    }
    std::sort(found.begin(), found.end(), before);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Candidate& c : found) {
        std::string shown = lexCopyCapitals(word, c.word);
        // Repeats show only after the capitals are copied: for "HTE" both "the" and "The" become
        // "THE". As the list is sorted, the better-ranked one stays.
        if (!seen.insert(shown).second) continue;
        out.push_back(shown);
        if (static_cast<int>(out.size()) == kLexSuggestMax) break;
    }
    return out;
}

int lexPackWords(const std::vector<std::string>& words, char* out, int size)
{
    if (!out || size < 1) return 0;
    int at = 0, count = 0;
    for (const std::string& w : words) {
        const int need = static_cast<int>(w.size()) + 1;
        // The extra byte is kept for the closing empty word. With size 8, "the" takes 4 bytes,
        // then "then" would need 4 + 5 + 1 = 10, so packing stops there, even if a later word were
        // shorter.
        if (at + need + 1 > size) break;
        memcpy(out + at, w.c_str(), need);
        at += need;
        ++count;
    }
    out[at] = 0;
    return count;
}
