// Word matching, the delimiter set and the text search of one record image.
#include "rtdatabase/hitword.h"
#include <cstring>
#include "foundation/str.h"
#include "model/objtypes.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"
#include "richtext/txcode.h"

namespace {
// Finds words and substrings in the texts of a record image, stepping over the formatting codes
// embedded in them. The image is a container of pages holding value blocks; walk checks and visits
// those blocks, hitValueText gets the text out of one, and matchWord or findAnywhere searches it.
// What separates words is held in one shared delimiter set, which HitDelimScope changes for the
// length of a search and then restores. rcdFindText joins these steps into a search of a whole
// record.
const char kDefaultDelims[] = " \r\x05\x06\n\t,.:;?<>+%^*\\/";
enum : int16_t { kPlainText = 300 };

struct DelimSet {
    bool on[256];
    DelimSet() { reset(); }
    void reset()
    {
        memset(on, 0, sizeof on);
        for (const char* p = kDefaultDelims; *p; ++p) on[static_cast<unsigned char>(*p)] = true;
    }
};
DelimSet g_delims;

// Unsigned, so that bytes from 128 up give a valid index into the delimiter table and not a
// negative one.
inline unsigned char charAt(const char* s, int32_t i) { return static_cast<unsigned char>(s[i]); }
// Folds the letters a to z only, 'a' (97) to 65; all other bytes, accented letters included, must
// match exactly.
inline int fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// The word scan behind the four matchers. The word is compared in place,
// character by character, up to kHitWordMax characters: a word of the text
// is never copied, so that a word longer than any buffer can neither
// overrun one nor be cut into a false match; both sides are compared by
// their first kHitWordMax characters.
int matchWord(const char* s, const char* word, bool prefix, bool ignoreCase, int32_t* start, int32_t* end)
{
    if (!s || !word || !*word) return 0;
    size_t want = strlen(word);
    if (want > kHitWordMax) want = kHitWordMax;
    int32_t p = 0;
    for (;;) {
        // The next word start: codes and delimiters are stepped over.
        unsigned char b;
        for (;;) {
            b = charAt(s, p);
            if (b == 0) return 0;
            // The byte after the opening one is a count: 3 moves on by 5 bytes, the two leading
            // bytes included. The codes must be complete, or the step would pass the terminator;
            // hitValueText refuses texts that txCheckText rejects.
            if (b == kTxCodeOpen || b == kTxObjOpen) p += charAt(s, p + 1) + 2;
            else if (g_delims.on[b]) ++p;
            else break;
        }
        const int32_t first = p;
        size_t n = 0;
        bool equal = true;
        for (;;) {
            b = charAt(s, p);
            if (b == 0 || b == kTxObjOpen || g_delims.on[b]) break;
            // A formatting code inside a word does not end it, so a word that is partly bold still
            // matches as a whole. An object, by contrast, ends the word.
            if (b == kTxCodeOpen) {
                p += charAt(s, p + 1) + 2;
                continue;
            }
            if (n < kHitWordMax) {
                if (n < want) {
                    const unsigned char w = static_cast<unsigned char>(word[n]);
                    if (ignoreCase ? fold(b) != fold(w) : b != w) equal = false;
                }
                ++n;
            }
            ++p;
        }
        // For "cat" against "catalog" the first 3 characters agree and n is 7: the prefix test 7
        // >= 3 passes, the whole-word test 7 == 3 fails. The end reported is one past the word,
        // including codes stepped over within it.
        if (equal && (prefix ? n >= want : n == want)) {
            if (start) *start = first;
            if (end) *end = p;
            return 1;
        }
    }
}

bool isContainer(int16_t kind) { return kind == 310 || kind == 301; }

// The image's length when its head is sound, else 0.
int32_t imageLength(const uint8_t* p, uint32_t held)
{
    // The head is 6 bytes, a 4-byte length and a 2-byte kind, so this much must be held before
    // either is read.
    if (!p || held < 6) return 0;
    const int32_t length = qzfGet32(p);
    if (length < 6 || static_cast<uint32_t>(length) > held || qzfGet16(p + 4) != 310) return 0;
    return length;
}

// One pass over the blocks of a sound-headed image with the rules of the
// record image walk: every block at least 6 bytes and inside what is left of
// its container, containers filled exactly, the image holding page records
// only and each page record value blocks only.
template <class Visit>
bool walk(const uint8_t* p, int32_t length, Visit visit)
{
    bool inPage = false;
    int32_t imageEnd = length;
    int32_t pos = 6, end = length;
    for (;;) {
        // An image of 32 bytes with one page of 26 at 6 and two value blocks of 10 at 12 and 22
        // reaches 32, which closes the page. The next turn finds the image's own end there too and
        // answers true.
        if (pos == end) {
            if (!inPage) return true;
            inPage = false;
            end = imageEnd;
            continue;
        }
        const int32_t left = end - pos;
        if (left < 6) return false;
        const int32_t n = qzfGet32(p + pos);
        if (n < 6 || n > left) return false;
        const int16_t kind = qzfGet16(p + pos + 4);
        if (inPage ? isContainer(kind) : kind != 301) return false;
        if (!inPage) {
            inPage = true;
            imageEnd = end;
            end = pos + n;
            pos += 6;
            continue;
        }
        // A visitor that stops early also gives true, so the answer vouches only for the blocks
        // passed so far. Callers that need the whole image checked run a pass with a visitor that
        // never stops first.
        if (!visit(p + pos, n)) return true;
        pos += n;
    }
}

bool hasBlank(const char* s) { return strchr(s, ' ') != nullptr; }

enum Found { kNotFound, kFound, kHasCodes };
// The substring search of a text without codes, in one pass: the common
// case of values typed into fields. A text holding a code byte answers
// kHasCodes at the first one and is left to the rich-text search.
Found plainFind(const char* s, const char* w, bool ignoreCase)
{
    const unsigned char first = static_cast<unsigned char>(w[0]);
    const int want = ignoreCase ? fold(first) : first;
    for (const char* p = s;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0) return kNotFound;
        if (c == kTxCodeOpen || c == kTxObjOpen) return kHasCodes;
        if ((ignoreCase ? fold(c) : c) != want) continue;
        size_t k = 1;
        for (;; ++k) {
            const unsigned char x = static_cast<unsigned char>(w[k]);
            // The end of the searched text is tested before the next character of s, so a match
            // that ends right before a code counts as found. At the end of s the comparison fails
            // and leaves the loop, so nothing past the terminator is read.
            if (!x) return kFound;
            const unsigned char y = static_cast<unsigned char>(p[k]);
            if (y == kTxCodeOpen || y == kTxObjOpen) return kHasCodes;
            if (ignoreCase ? fold(x) != fold(y) : x != y) break;
        }
    }
}

bool findAnywhere(const char* s, const char* w, bool matchCase)
{
    const Found f = plainFind(s, w, !matchCase);
    if (f != kHasCodes) return f == kFound;
    return (matchCase ? txstrstr(s, w, nullptr, nullptr) : txstristr(s, w, nullptr, nullptr)) != 0;
}
}  // namespace

bool hitIsDelim(unsigned char c) { return g_delims.on[c]; }

void hitDefaultDelims() { g_delims.reset(); }

// Starts from the default set and takes out the characters of the text, except the blank. With
// "3.5" the point no longer separates, so "3.50" is one word and not "3" and "50". A null text
// gives the plain default set.
void hitDelimsFor(const char* text)
{
    g_delims.reset();
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ') g_delims.on[static_cast<unsigned char>(*p)] = false;
}

// Saves the set in force, not the default one, so scopes can be nested as long as they end in
// reverse order.
HitDelimScope::HitDelimScope(const char* text)
{
    memcpy(saved_, g_delims.on, sizeof saved_);
    hitDelimsFor(text);
}

HitDelimScope::~HitDelimScope() { memcpy(g_delims.on, saved_, sizeof saved_); }

// This and the next three differ only in the prefix and case flags. They use the delimiter set in
// force, and write start and end, either of which may be null, only on a match.
int txMatchWord(const char* text, const char* word, int32_t* start, int32_t* end)
{
    return matchWord(text, word, false, false, start, end);
}
int txMatchWordI(const char* text, const char* word, int32_t* start, int32_t* end)
{
    return matchWord(text, word, false, true, start, end);
}
int txMatchPrefix(const char* text, const char* word, int32_t* start, int32_t* end)
{
    return matchWord(text, word, true, false, start, end);
}
int txMatchPrefixI(const char* text, const char* word, int32_t* start, int32_t* end)
{
    return matchWord(text, word, true, true, start, end);
}

bool hitTextMatches(const char* text, const char* search, bool matchCase, int16_t mode)
{
    if (!text || !search || !*text || !*search) return false;
    // The blank is always a delimiter, so no single word could equal a text such as "New York"; it
    // is looked for as a substring instead.
    if (mode == kHitWord && hasBlank(search)) mode = kHitAnywhere;
    switch (mode) {
    case kHitPrefix: return matchWord(text, search, true, !matchCase, nullptr, nullptr) != 0;
    case kHitAnywhere: return findAnywhere(text, search, matchCase);
    default: return matchWord(text, search, false, !matchCase, nullptr, nullptr) != 0;
    }
}

// The result points into the block and lasts only as long as the image does. plain tells the
// block's kind and can be true although null is returned, so callers must test the text as well.
const char* hitValueText(const uint8_t* block, int32_t length, bool* plain)
{
    if (plain) *plain = false;
    if (!block || length < 6) return nullptr;
    const int16_t kind = qzfGet16(block + 4);
    const char* text = nullptr;
    if (kind == kPlainText) {
        text = reinterpret_cast<const char*>(block + 6);
        if (plain) *plain = true;
    } else if (kind == kObtText || kind == kObtKnown90) {
        text = qzfTextOfFileRecord(block, static_cast<uint32_t>(length));
    }
    if (!text) return nullptr;
    // The terminator must lie inside the block, or string functions would run on into the next
    // one. A plain text block of just 6 bytes has room 0 and gives null.
    const int32_t room = static_cast<int32_t>(block + length - reinterpret_cast<const uint8_t*>(text));
    if (room <= 0 || !memchr(text, 0, static_cast<size_t>(room))) return nullptr;
    return txCheckText(text, room) < 0 ? nullptr : text;
}

bool hitEachField(const uint8_t* image, uint32_t held, bool (*visit)(const uint8_t*, int32_t, void*), void* data)
{
    const int32_t length = imageLength(image, held);
    // A full checking pass comes first, so the visitor sees no block of an image that turns out
    // damaged further on. The result is false only for such an image, not when the visitor stops.
    if (!length || !walk(image, length, [](const uint8_t*, int32_t) { return true; })) return false;
    walk(image, length, [&](const uint8_t* b, int32_t n) { return visit(b, n, data); });
    return true;
}

const uint8_t* hitFieldAt(const uint8_t* image, uint32_t held, int32_t n, int32_t* length)
{
    if (length) *length = 0;
    const int32_t total = imageLength(image, held);
    if (n < 0 || !total || !walk(image, total, [](const uint8_t*, int32_t) { return true; })) return nullptr;
    const uint8_t* found = nullptr;
    int32_t k = 0;
    walk(image, total, [&](const uint8_t* b, int32_t size) {
        // Fields are numbered from 0 across all pages. For n = 2 the first two blocks pass with k
        // at 0 and 1, and the third is taken.
        if (k++ < n) return true;
        found = b;
        if (length) *length = size;
        return false;
    });
    return found;
}

void hitPrepareWords(HitWords* out, const char* text, int16_t mode)
{
    out->text = text ? text : "";
    out->count = 0;
    out->mode = mode;
    for (char*& w : out->words) w = nullptr;
    if (mode == kHitAnywhere) {
        if (!out->text.empty()) {
            // Points into out->text, so the text must not be changed or the structure copied while
            // the words are in use.
            out->words[0] = &out->text[0];
            out->count = 1;
        }
        return;
    }
    // Hyphens at either end are no part of the words ("-alpha beta-").
    size_t a = out->text.find_first_not_of('-');
    if (a == std::string::npos) {
        out->text.clear();
        return;
    }
    size_t b = out->text.find_last_not_of('-');
    // For "-alpha beta-" a is 1 and b is 10, which keeps the 10 characters "alpha beta". Hyphens
    // inside the text stay.
    out->text = out->text.substr(a, b - a + 1);
    out->count = strSplitWords(&out->text[0], out->words, kHitFindWords);
}

int32_t rcdFindTextIn(const uint8_t* image, uint32_t held, const HitWords* words, bool matchCase)
{
    if (!words || words->count <= 0) return -1;
    // Uses the default delimiters whatever set the caller has in force, and puts the caller's back
    // on return.
    HitDelimScope defaults(nullptr);
    struct Look {
        const HitWords* words;
        bool matchCase;
        int32_t field;
        int32_t found;
    } look = {words, matchCase, 0, -1};
    hitEachField(image, held,
                 [](const uint8_t* b, int32_t n, void* d) {
                     Look* l = static_cast<Look*>(d);
                     // Counted before any block is skipped, so the number includes empty fields
                     // and fits the n of hitFieldAt.
                     const int32_t number = l->field++;
                     if (n <= 6) return true;
                     const char* text = hitValueText(b, n, nullptr);
                     if (!text || !*text) return true;
                     bool all = true;
                     if (l->words->mode == kHitAnywhere) {
                         const char* w = l->words->words[0];
                         all = findAnywhere(text, w, l->matchCase);
                     } else {
                         // All words must occur in the same field, in any order; two words spread
                         // over two fields are no match.
                         for (int16_t i = 0; i < l->words->count && all; ++i)
                             all = matchWord(text, l->words->words[i], false, !l->matchCase, nullptr, nullptr) != 0;
                     }
                     if (!all) return true;
                     l->found = number;
                     return false;
                 },
                 &look);
    return look.found;
}

int32_t rcdFindText(GmHandle image, const char* text, bool matchCase, int16_t mode)
{
    if (!image || !text || !*text) return -1;
    HitWords words;
    hitPrepareWords(&words, text, mode);
    GmLock<uint8_t> p(image);
    // gmSize gives the bytes really held, the bound against which the image's own length is
    // checked. Every failure gives -1, the same answer as a text that is not found.
    return p ? rcdFindTextIn(p.get(), gmSize(image), &words, matchCase) : -1;
}
