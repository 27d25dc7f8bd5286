// Thin version: the search of every field of a database's records, until the record search engine lands.
#include "rtdatabase/srhallthin.h"
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "model/qzfmap.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
bool sameChar(char a, char b, bool matchCase)
{
    // The casts matter because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    return matchCase ? a == b
                     : tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

// Searches exactly n bytes and needs no closing NUL. The word must not be empty, which wordsOf
// ensures.
bool holds(const char* s, size_t n, const std::string& word, bool matchCase)
{
    return std::search(s, s + n, word.begin(), word.end(),
                       [matchCase](char a, char b) { return sameChar(a, b, matchCase); }) != s + n;
}

// Splits at blanks and tabs. The loop also handles the closing NUL as a separator, so that the
// last word is stored before it stops.
std::vector<std::string> wordsOf(const char* text)
{
    std::vector<std::string> words;
    std::string w;
    for (const char* c = text; ; ++c) {
        if (*c && *c != ' ' && *c != '\t') {
            w += *c;
            continue;
        }
        // Several blanks in a row leave w empty; without the test they would add empty words.
        if (!w.empty()) words.push_back(w);
        w.clear();
        if (!*c) break;
    }
    return words;
}

// The text values (kind 300) of a record image, each bounded by its block.
std::vector<std::string> textsOf(GmHandle image)
{
    std::vector<std::string> texts;
    GmLock<uint8_t> p(image);
    if (!p) return texts;
    const uint32_t held = gmSize(image);
    const int32_t n = rcdCountFields(p.get(), held);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* f = rcdGetFieldBlock(p.get(), held, i);
        if (!f || qzfGet16(f + 4) != 300) continue;
        const uint32_t length = static_cast<uint32_t>(qzfGet32(f));
        const char* t = reinterpret_cast<const char*>(f + kRcdBlockHead);
        texts.emplace_back(t, strnlen(t, length - kRcdBlockHead));
    }
    return texts;
}

// The name is tried first, then each text value. It is asked for one word at a time, so the words
// of a search may be spread over the name and different values.
bool recordHolds(const char* name, const std::vector<std::string>& texts, const std::string& word, bool matchCase)
{
    if (holds(name, strnlen(name, 32), word, matchCase)) return true;
    for (const std::string& t : texts)
        if (holds(t.data(), t.size(), word, matchCase)) return true;
    return false;
}
}  // namespace

int32_t srhAllFields(const char* path, const int32_t* entries, int32_t count, const char* text,
                     bool matchCase, bool allWords, GmHandle* found)
{
    if (found) *found = nullptr;
    if (!path || !path[0] || !text || !found) return 0;
    const std::vector<std::string> words = wordsOf(text);
    if (words.empty()) return 0;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path, &code);
    const int32_t slots = olbHdrSlots(hdr);
    uint32_t size = 0;
    HANDLE file = slots > 0 ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE;
    std::vector<int32_t> hits;
    if (file != INVALID_HANDLE_VALUE) {
        // With a list the hits come out in the list's order, otherwise in slot order. A negative
        // count visits nothing.
        const int32_t visits = entries ? std::max<int32_t>(count, 0) : slots;
        for (int32_t i = 0; i < visits; ++i) {
            const int32_t slot = entries ? entries[i] : i;
            // An index outside the directory ends the whole walk, not just this step; hits found
            // before it are kept.
            if (slot < 0 || slot >= slots) break;
            LibEntry e;
            {
                GmLock<uint8_t> p(hdr);
                // The entry is copied out so that the directory is not kept locked while the
                // record is read.
                memcpy(&e, p.get() + kOlbHeadSize + slot * kOlbEntrySize, sizeof e);
            }
            if (!olbEntryIsValid(&e)) continue;
            int16_t status = 0;
            GmHandle image = olbReadRecordAt(file, static_cast<int32_t>(size), &e, false, &status);
            const std::vector<std::string> texts = textsOf(image);
            // The texts are copies, so the image can go before they are compared.
            gmFree(image);
            // A name may fill all 32 bytes without a NUL; the extra byte closes it.
            char name[33] = {0};
            memcpy(name, e.name, 32);
            int matched = 0;
            for (const std::string& w : words) matched += recordHolds(name, texts, w, matchCase);
            // For three words, allWords needs matched to be 3, while otherwise 1 is enough.
            if (allWords ? matched == static_cast<int>(words.size()) : matched > 0) hits.push_back(slot);
        }
        flClose(file);
    }
    gmFree(hdr);
    if (hits.empty()) return 0;
    *found = gmFromBytes(hits.data(), static_cast<int32_t>(hits.size() * sizeof(int32_t)));
    // If the block could not be made the answer is 0, so a positive count comes only with a block.
    return *found ? static_cast<int32_t>(hits.size()) : 0;
}
