// The record search engine: field, name, storing-time and all-fields
// searches over a record database file.
#include "rtdatabase/srhengine.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/flfile.h"
#include "model/qzfmap.h"
#include "richtext/txcode.h"
#include "rtdatabase/srhscan.h"

namespace {
enum : int16_t { kTextKind = 300 };

// Folds only the letters a to z to upper case, whatever the locale; other bytes, accented letters
// among them, are compared as they are.
inline int foldChar(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// A directory entry's name as a NUL-ended text (out holds 33 bytes).
void copyNameOf(const LibEntry& e, char* out)
{
    memcpy(out, e.name, sizeof e.name);
    out[sizeof e.name] = 0;
}

// Orders by the folded bytes up to a shared NUL or the full 32 bytes, so a name without a NUL is
// not read past its field. Since letters fold to upper case, an underscore sorts after Z.
int compareNames(const LibEntry& a, const LibEntry& b)
{
    for (size_t i = 0; i < sizeof a.name; ++i) {
        const int x = foldChar(static_cast<unsigned char>(a.name[i])),
                  y = foldChar(static_cast<unsigned char>(b.name[i]));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}

// The NUL is compared like any other character, so a text that is only the start of the other is
// not equal to it.
bool equalText(const char* a, const char* b, bool matchCase)
{
    for (;; ++a, ++b) {
        const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (matchCase ? x != y : foldChar(x) != foldChar(y)) return false;
        if (!x) return true;
    }
}

// Plain substring of a name (no codes in names are honoured).
bool nameHas(const char* name, const char* word, bool matchCase)
{
    const size_t n = strlen(word);
    // An empty word would match at every position, so it is answered as no match.
    if (!n) return false;
    for (const char* p = name; *p; ++p) {
        size_t k = 0;
        // The test on p[k] stops the comparison at the end of the name when the word is longer
        // than what is left.
        while (k < n && p[k] &&
               (matchCase
                    ? p[k] == word[k]
                    : foldChar(static_cast<unsigned char>(p[k])) == foldChar(static_cast<unsigned char>(word[k]))))
            ++k;
        if (k == n) return true;
    }
    return false;
}

// Ends a field search: the list takes the hits (none when the search
// stopped after opening the file) and is sorted when asked.
int32_t finishSearch(SrhScanEnd end, SrhScan& scan, HitList* list, int16_t sort)
{
    // A search that did not run leaves the caller's list untouched, earlier hits included.
    if (end == kScanNotRun) return 0;
    bool ok = true;
    // If the block cannot be made, items is null and the list is set to zero hits, the same as for
    // a search without a match.
    GmHandle items = end == kScanDone ? srhItemsBlock(scan.hits, &ok) : nullptr;
    dbhSetHits(list, items, items ? static_cast<int32_t>(scan.hits.size()) : 0);
    list->type = scan.dataType;
    if (sort && list->count > 1) dbhSortHits(list, sort == 1);
    return list->count;
}

bool isFormattedDate(int16_t type)
{
    switch (type) {
    case 15: case 16: case 18: case 19: case 60: case 61: return true;
    default: return false;
    }
}

// Both date searches run through here. With ownStyle the field must be one of the formatted date
// types and its type decides the style; otherwise it must be a string type and the given style is
// used. Each text is parsed to a date and compared by key.
int32_t dateScan(const char* path, const char* field, bool ownStyle, int16_t style, const DateRec* first,
                 const DateRec* last, int16_t sort, HitList* list)
{
    if (!list) return 0;
    const int32_t lo = dtRecKey(first), hi = dtRecKey(last);
    // The slots are copied out first because finishSearch replaces the list's items.
    const std::vector<int32_t> within = srhSlotsOf(list);
    SrhScan scan;
    // Shared by the two functions below: the type test may change it, and the value test reads it
    // for parsing, so the field type has to be tested before any value.
    int16_t use = style;
    const SrhScanEnd end = srhScanField(
        path, field, list->items ? within.data() : nullptr, static_cast<int32_t>(within.size()), &scan,
        [&](int16_t type) {
            if (ownStyle) {
                if (!isFormattedDate(type)) return false;
                use = fldDateStyle(type);
                return true;
            }
            return fldIsStringType(type);
        },
        [&](const uint8_t* b, int32_t n, double* v) {
            // A value has a 4-byte length and a 2-byte kind in front, so 6 bytes or less hold no
            // text.
            if (n <= 6 || qzfGet16(b + 4) != kTextKind) return false;
            bool plain = false;
            const char* text = hitValueText(b, n, &plain);
            DateRec d;
            // Text that does not parse as a date in this style is no hit, and the search goes on.
            if (!text || !dtParseRec(&d, text, use)) return false;
            const int32_t key = dtRecKey(&d);
            // Both ends count as inside the range. A hit stores its key as its value.
            if (key < lo || key > hi) return false;
            *v = key;
            return true;
        });
    return finishSearch(end, scan, list, sort);
}

// The directory of a file read by path, locked for the walk.
struct HdrByPath {
    GmHandle hdr = nullptr;
    const uint8_t* bytes = nullptr;
    int32_t slots = 0;
    explicit HdrByPath(const char* path)
    {
        int code = 0;
        hdr = olbReadHdrFile(nullptr, path, &code);
        slots = olbHdrSlots(hdr);
        if (hdr) bytes = static_cast<const uint8_t*>(gmLock(hdr));
        // If the directory cannot be locked there are no slots, so entry answers null for any
        // index.
        if (!bytes) slots = 0;
    }
    ~HdrByPath()
    {
        // Unlocked only when the lock succeeded, and before the block is freed.
        if (bytes) gmUnlock(hdr);
        gmFree(hdr);
    }
    // The entries follow directly after the directory head. The pointer may be used only while
    // bytes is set.
    const LibEntry* entries() const { return reinterpret_cast<const LibEntry*>(bytes + kOlbHeadSize); }
    const LibEntry* entry(int32_t slot) const { return bytes && slot >= 0 && slot < slots ? entries() + slot : nullptr; }
};

// The directory walk of the name and storing-time searches.
template <class Test>
int32_t entrySearch(const char* path, HitList* list, Test test, int16_t sort, bool byName)
{
    // A missing list, path or file returns before anything is changed, so an earlier result stays
    // in the list.
    if (!list || !path || !*path || !flExists(path)) return 0;
    HdrByPath h(path);
    // Copied before the walk, because dbhSetHits later puts the new hits in place of the old
    // items.
    const std::vector<int32_t> within = srhSlotsOf(list);
    const bool restrict = list->items != nullptr;
    std::vector<HitItem> hits;
    const int32_t n = restrict ? static_cast<int32_t>(within.size()) : h.slots;
    // Without a readable directory nothing is visited, and the list ends up empty.
    for (int32_t i = 0; h.bytes && i < n; ++i) {
        const int32_t slot = restrict ? within[static_cast<size_t>(i)] : i;
        const LibEntry* e = h.entry(slot);
        // An index outside the directory ends the walk; the hits collected so far still count.
        if (!e) break;
        if (olbEntryIsValid(e) && test(*e)) hits.push_back(HitItem{slot, e->offset, 0});
    }
    bool ok = true;
    GmHandle items = srhItemsBlock(hits, &ok);
    dbhSetHits(list, items, items ? static_cast<int32_t>(hits.size()) : 0);
    list->type = 0;
    // A sort of 0 keeps the order of the walk, 1 sorts ascending and another value descending. The
    // items are sorted inside the list's own block, and h must still be alive because the sorts
    // read names and times from its entries.
    if (sort && list->count > 1) {
        GmLock<HitItem> p(list->items);
        if (p) {
            if (byName) srhSortNames(p.get(), list->count, h.entries(), h.slots, sort == 1);
            else srhSortStamps(p.get(), list->count, h.entries(), h.slots, sort == 1);
        }
    }
    return list->count;
}

// The shared sort behind the name and time orders; less compares two slot numbers that are known
// to lie inside the directory.
template <class Less>
void sortBySlot(HitItem* items, int32_t count, int32_t slotCount, bool ascending, Less less)
{
    if (!items || count < 2) return;
    auto inside = [&](const HitItem& h) { return h.slot >= 0 && h.slot < slotCount; };
    std::stable_sort(items, items + count, [&](const HitItem& a, const HitItem& b) {
        const bool ia = inside(a), ib = inside(b);
        // Items whose slot lies outside the directory go to the end in both directions, and less
        // is never called for them.
        if (ia != ib) return ia;
        if (!ia) return false;
        // Descending order swaps the arguments instead of negating the result. A negated test
        // would answer true for equal items, which std::stable_sort does not allow, and equal
        // items would lose their order.
        return ascending ? less(a.slot, b.slot) : less(b.slot, a.slot);
    });
}
}  // namespace

std::vector<int32_t> srhSlotsOf(const HitList* list)
{
    std::vector<int32_t> slots;
    if (!list || !list->items || list->count <= 0) return slots;
    // The count is limited to what the block really holds: a count of 5 over a block of 3 items
    // gives 3 slots.
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(list->count), gmSize(list->items) / sizeof(HitItem));
    GmLock<HitItem> p(list->items);
    if (!p) return slots;
    slots.reserve(n);
    for (uint32_t i = 0; i < n; ++i) slots.push_back(p.get()[i].slot);
    return slots;
}

// A null answer has two meanings, and ok tells them apart: it stays true when there were no hits
// and turns false when the block could not be made.
GmHandle srhItemsBlock(const std::vector<HitItem>& hits, bool* ok)
{
    if (ok) *ok = true;
    if (hits.empty()) return nullptr;
    GmHandle h = gmFromBytes(hits.data(), static_cast<int32_t>(hits.size() * sizeof(HitItem)));
    if (!h && ok) *ok = false;
    return h;
}

int32_t srhFieldText(const char* path, const char* field, const char* text, bool matchCase, int16_t mode,
                     int16_t sort, HitList* list)
{
    if (!list) return 0;
    if (!text) text = "";
    // A mode outside the known range is treated as a word search.
    if (mode < kHitWord || mode > kHitWhole) mode = kHitWord;
    const std::vector<int32_t> within = srhSlotsOf(list);
    // Lives until the function returns, so it is in place for the whole scan.
    HitDelimScope delims(text);
    SrhScan scan;
    const SrhScanEnd end = srhScanField(
        path, field, list->items ? within.data() : nullptr, static_cast<int32_t>(within.size()), &scan,
        fldIsStringType, [&](const uint8_t* b, int32_t n, double*) {
            bool plain = false;
            const char* value = hitValueText(b, n, &plain);
            // An empty value is no hit in any mode, so an empty search text does not find empty
            // fields.
            if (!value || !*value) return false;
            // A whole match needs a value reported as plain and compares it character by
            // character; the other modes leave the matching to hitTextMatches.
            if (mode == kHitWhole) return plain && equalText(value, text, matchCase);
            return hitTextMatches(value, text, matchCase, mode);
        });
    return finishSearch(end, scan, list, sort);
}

// Finds the numbers from lower to upper, both included; the number itself becomes the hit's value.
// If lower is above upper nothing is found.
int32_t srhFieldNumbers(const char* path, const char* field, double lower, double upper, int16_t sort,
                        HitList* list)
{
    if (!list) return 0;
    const std::vector<int32_t> within = srhSlotsOf(list);
    SrhScan scan;
    const SrhScanEnd end = srhScanField(path, field, list->items ? within.data() : nullptr,
                                        static_cast<int32_t>(within.size()), &scan, fldIsNumericType,
                                        [&](const uint8_t* b, int32_t n, double* v) {
                                            const int16_t kind = qzfGet16(b + 4);
                                            double x = 0;
                                            // Other kinds are passed over even when the field's
                                            // type is numeric.
                                            if (kind < 91 || kind > 94) return false;
                                            if (!valGetDoubleLocked(b, static_cast<uint32_t>(n), &x)) return false;
                                            // Written as a negated range test so that a NaN, for
                                            // which both comparisons are false, is rejected.
                                            if (!(lower <= x && x <= upper)) return false;
                                            *v = x;
                                            return true;
                                        });
    return finishSearch(end, scan, list, sort);
}

// For fields with a date type of their own; the text is parsed in the style that belongs to that
// type.
int32_t srhFieldDates(const char* path, const char* field, int16_t style, const DateRec* first, const DateRec* last,
                      int16_t sort, HitList* list)
{
    return dateScan(path, field, true, style, first, last, sort, list);
}

// For dates typed into ordinary text fields. The type does not tell the order of day and month
// there, so the caller's convention picks style 25 or 26.
int32_t srhTextFieldDates(const char* path, const char* field, bool usConvention, const DateRec* first,
                          const DateRec* last, int16_t sort, HitList* list)
{
    return dateScan(path, field, false, usConvention ? 25 : 26, first, last, sort, list);
}

int32_t srhRecordName(const char* path, const char* text, bool matchCase, int16_t mode, int16_t sort, HitList* list)
{
    if (!text) text = "";
    // A whole match is not offered for names; it becomes a word search, like an unknown mode.
    if (mode != kHitPrefix && mode != kHitAnywhere) mode = kHitWord;
    HitDelimScope delims(text);
    return entrySearch(
        path, list,
        [&](const LibEntry& e) {
            char name[33];
            copyNameOf(e, name);
            // Names that fail the text check are left out before they are matched.
            if (txCheckText(name, sizeof name) < 0) return false;
            return hitTextMatches(name, text, matchCase, mode);
        },
        sort, true);
}

int32_t srhRecordDate(const char* path, const DateRec* first, const DateRec* last, int16_t sort, HitList* list)
{
    // Both dates are required; without them the list is left as it was.
    if (!first || !last) return 0;
    return entrySearch(
        path, list,
        [&](const LibEntry& e) {
            DateRec d;
            dtFromTimeT(&d, static_cast<time_t>(e.stored));
            // The range includes both the first and the last date.
            return dtCompare(&d, first) >= 0 && dtCompare(&d, last) <= 0;
        },
        sort, false);
}

// Cuts the text in place: blanks and commas become NULs, and the block holds pointers into the
// text. The caller must therefore pass writable text and keep it as long as the pointers are used.
// For "red, blue" the block points to "red" and "blue" and count is 2.
GmHandle srhSplitWords(char* text, int32_t* count)
{
    if (count) *count = 0;
    std::vector<char*> words;
    for (char* p = text; p && *p;) {
        while (*p == ' ' || *p == ',') *p++ = 0;
        if (!*p) break;
        words.push_back(p);
        while (*p && *p != ' ' && *p != ',') ++p;
    }
    // Text made only of blanks and commas has no words and gives null with a count of 0.
    if (words.empty()) return nullptr;
    GmHandle h = gmFromBytes(words.data(), static_cast<int32_t>(words.size() * sizeof(char*)));
    if (h && count) *count = static_cast<int32_t>(words.size());
    return h;
}

int32_t srhAllFields(const char* path, const int32_t* entries, int32_t count, const char* text,
                     bool matchCase, bool allWords, GmHandle* found)
{
    if (found) *found = nullptr;
    if (!path || !*path || !text || !*text) return 0;
    SrhDb db;
    if (db.open(path) != SrhDb::kOpened) return 0;
    // srhSplitWords writes into its text, so it gets a copy. The copy must outlive raw, whose
    // pointers lead into it.
    std::string copy(text);
    int32_t n = 0;
    GmHandle list = srhSplitWords(&copy[0], &n);
    if (!list) return 0;
    std::unique_ptr<HitWords[]> words(new HitWords[static_cast<size_t>(n)]);
    {
        GmLock<char*> w(list);
        for (int32_t i = 0; i < n; ++i) hitPrepareWords(&words[static_cast<size_t>(i)], w.get()[i], kHitWord);
    }
    std::vector<const char*> raw(static_cast<size_t>(n));
    {
        GmLock<char*> w(list);
        for (int32_t i = 0; i < n; ++i) raw[static_cast<size_t>(i)] = w.get()[i];
    }
    // Only the block of pointers is freed; the words themselves are in copy.
    gmFree(list);
    std::vector<int32_t> hits;
    srhVisitSlots(db, entries, entries ? count : 0, [&](int32_t slot, const LibEntry& e) {
        char name[33];
        copyNameOf(e, name);
        int32_t inName = 0;
        for (const char* w : raw) inName += nameHas(name, w, matchCase) ? 1 : 0;
        // The name is tested first, so a record that matches by name is never read. Name and
        // fields are counted separately: with allWords, "red car" does not find a record that has
        // red only in its name and car only in a field.
        if (allWords ? inName == n : inName > 0) {
            hits.push_back(slot);
            return true;
        }
        const uint8_t* image;
        uint32_t held;
        const SrhDb::Read r = db.record(e, &image, &held);
        // When the file can no longer be read the walk stops but keeps its hits; a single unusable
        // record is just passed over.
        if (r == SrhDb::kEnd) return false;
        if (r == SrhDb::kSkip) return true;
        int32_t inFields = 0;
        for (int32_t i = 0; i < n; ++i) {
            const bool hit = rcdFindTextIn(image, held, &words[static_cast<size_t>(i)], matchCase) >= 0;
            inFields += hit ? 1 : 0;
            // Stops as soon as the result is settled: at the first missing word with allWords,
            // otherwise at the first word found.
            if (allWords ? !hit : hit) break;
        }
        if (allWords ? inFields == n : inFields > 0) hits.push_back(slot);
        return true;
    });
    if (hits.empty()) return 0;
    GmHandle out = gmFromBytes(hits.data(), static_cast<int32_t>(hits.size() * sizeof(int32_t)));
    if (!out) return 0;
    // Without found the block is freed, but the count is still answered.
    if (found) *found = out;
    else gmFree(out);
    return static_cast<int32_t>(hits.size());
}

// Wraps srhFieldText for callers that use plain slot lists: the slots become a temporary hit list,
// and the hits are turned back into slots in their sorted order.
int32_t srhInSetFieldText(HWND, const char* path, const int32_t* entries, int32_t count, const char* field,
                          const char* text, bool matchCase, int16_t mode, int16_t sort, GmHandle* out,
                          int32_t* outCount)
{
    if (out) *out = nullptr;
    if (outCount) *outCount = 0;
    HitList list = {0, 0, nullptr};
    if (entries && count > 0) {
        std::vector<HitItem> items;
        items.reserve(static_cast<size_t>(count));
        // Only the slot of an item is used to narrow the search, so the other members can be 0.
        for (int32_t i = 0; i < count; ++i) items.push_back(HitItem{entries[i], 0, 0});
        bool ok = true;
        dbhSetHits(&list, srhItemsBlock(items, &ok), count);
        // Without the block the list would have no items, and the search would cover the whole
        // database instead of the given entries.
        if (!ok) return 0;
    }
    const int32_t n = srhFieldText(path, field, text, matchCase, mode, sort, &list);
    // The test on n matters: after a search that did not run, the list still holds the entries put
    // in above, and they would be answered as hits. The slots are copied before the list is freed.
    const std::vector<int32_t> slots = n > 0 ? srhSlotsOf(&list) : std::vector<int32_t>();
    dbhFreeHits(&list);
    if (slots.empty()) return 0;
    GmHandle block = gmFromBytes(slots.data(), static_cast<int32_t>(slots.size() * sizeof(int32_t)));
    if (!block) return 0;
    if (out) *out = block;
    else gmFree(block);
    if (outCount) *outCount = static_cast<int32_t>(slots.size());
    return static_cast<int32_t>(slots.size());
}

void srhSortNames(HitItem* items, int32_t count, const LibEntry* slots, int32_t slotCount, bool ascending)
{
    // Without a directory there is nothing to compare by, and the items keep their order.
    if (!slots) return;
    sortBySlot(items, count, slotCount, ascending,
               [&](int32_t a, int32_t b) { return compareNames(slots[a], slots[b]) < 0; });
}

void srhSortStamps(HitItem* items, int32_t count, const LibEntry* slots, int32_t slotCount, bool ascending)
{
    if (!slots) return;
    // Records stored at the same time keep the order they had before.
    sortBySlot(items, count, slotCount, ascending, [&](int32_t a, int32_t b) { return slots[a].stored < slots[b].stored; });
}
