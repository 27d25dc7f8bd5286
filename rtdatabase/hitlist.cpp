// Hit lists built by walking a database: the conditions, refining,
// sorting and freeing. The cursor is in hitcursor.cpp.
#include "rtdatabase/hitlist.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/qzfmap.h"
#include "rtdatabase/srhscan.h"

namespace {
// Builds lists of the records that satisfy a condition on one field, then narrows and sorts them.
// The field conditions hand srhScanField one callback that accepts or refuses the field's data
// type and one that tests a value block and may set its sort value; finishScan turns the outcome
// into the list and the error word. That word is shared by all builders and set back to kDbhOk at
// the start of each, so it must be read before the next one runs.
int16_t g_hitError = kDbhOk;

enum : int16_t { kKindEmpty = 0, kKindTextBlock = 300 };

bool anyType(int16_t) { return true; }

// Ends a build: the error word from how the walk ended, the list replaced
// by the hits (emptied when the walk stopped after opening the file), one
// message for the records that could not be read. Answers the count.
int32_t finishScan(SrhScanEnd end, SrhScan& scan, HitList* list, int16_t badType)
{
    // kScanNotRun returns before the list is touched. The other failures set their error word and
    // go on, so the list is emptied and an old result cannot pass for the new one. The list must
    // not be null here; the builders check that first.
    switch (end) {
    case kScanNotRun: return 0;
    case kScanNoField: g_hitError = kDbhErrNoField; break;
    case kScanBadType: g_hitError = badType; break;
    case kScanNoHdr: g_hitError = kDbhErrHdr; break;
    case kScanDone: break;
    }
    if (scan.unreadable) msgErrorId(nullptr, kFlTextReadError);
    bool ok = true;
    GmHandle items = end == kScanDone ? srhItemsBlock(scan.hits, &ok) : nullptr;
    dbhSetHits(list, items, items ? static_cast<int32_t>(scan.hits.size()) : 0);
    // The type decides later whether dbhSortHits may order the list by its values.
    list->type = scan.dataType;
    return list->count;
}

// The key from dtRecKey serves twice: it is compared with both ends of the range, which belong to
// it, and it becomes the hit's sort value. Blocks of another kind, texts that are not plain and
// texts that do not parse in the given style are no hits.
bool dateInRange(const uint8_t* block, int32_t length, int16_t style, int32_t low, int32_t high, double* value)
{
    if (length <= 6 || qzfGet16(block + 4) != kKindTextBlock) return false;
    bool plain = false;
    const char* text = hitValueText(block, length, &plain);
    DateRec d;
    if (!text || !plain || !dtParseRec(&d, text, style)) return false;
    const int32_t key = dtRecKey(&d);
    if (key < low || key > high) return false;
    *value = key;
    return true;
}

bool isTextDateType(int16_t type) { return type == 3 || type == 31; }

int32_t byDateStyle(const char* path, const char* field, bool ownStyle, int16_t style, const DateRec* low,
                    const DateRec* high, HitList* list, bool (*accept)(int16_t))
{
    g_hitError = kDbhOk;
    if (!list) return 0;
    const int32_t lo = dtRecKey(low), hi = dtRecKey(high);
    SrhScan scan;
    // Both callbacks capture this by reference: the type callback may replace the style before the
    // block callback uses it. With ownStyle, a date type brings its own style while types 3 and 31
    // keep the caller's; without it the caller's style always holds.
    int16_t use = style;
    const SrhScanEnd end = srhScanField(
        path, field, nullptr, 0, &scan,
        [&](int16_t type) {
            if (!accept(type)) return false;
            if (ownStyle && !isTextDateType(type)) use = fldDateStyle(type);
            return true;
        },
        [&](const uint8_t* b, int32_t n, double* v) { return dateInRange(b, n, use, lo, hi, v); });
    return finishScan(end, scan, list, kDbhErrNotDate);
}

bool dateOrTextType(int16_t type) { return fldIsDateType(type) || isTextDateType(type); }
bool stringType(int16_t type) { return fldIsStringType(type); }
}  // namespace

int16_t dbhGetError() { return g_hitError; }
void dbhClearError() { g_hitError = kDbhOk; }

// Leaves the type as it was; only the block and the count are cleared.
void dbhFreeHits(HitList* list)
{
    if (!list) return;
    gmFree(list->items);
    list->items = nullptr;
    list->count = 0;
}

// Takes ownership of items in every case: with no list to put them in they are freed. Passing the
// block the list already holds is allowed and only updates the count, and a null block forces the
// count to 0.
void dbhSetHits(HitList* list, GmHandle items, int32_t count)
{
    if (!list) {
        gmFree(items);
        return;
    }
    if (list->items != items) gmFree(list->items);
    list->items = items;
    list->count = items ? count : 0;
}

int32_t dbhAllRecords(const char* path, HitList* list)
{
    g_hitError = kDbhOk;
    if (!list || !path || !*path) return 0;
    SrhDb db;
    const SrhDb::Status st = db.open(path);
    // A missing file leaves the list as it was, while any other failure to open empties it and
    // sets kDbhErrHdr.
    if (st == SrhDb::kNoFile) return 0;
    SrhScan scan;
    if (st == SrhDb::kOpened)
        srhVisitSlots(db, nullptr, 0, [&](int32_t slot, const LibEntry& e) {
            // The hit is made from the slot entry alone; the record itself is not read, so one
            // with a damaged image is listed too.
            scan.hits.push_back(HitItem{slot, e.offset, 0});
            return true;
        });
    return finishScan(st == SrhDb::kOpened ? kScanDone : kScanNoHdr, scan, list, kDbhOk);
}

int32_t dbhByEmpty(const char* path, const char* field, bool filled, HitList* list)
{
    g_hitError = kDbhOk;
    if (!list) return 0;
    SrhScan scan;
    const SrhScanEnd end = srhScanField(path, field, nullptr, 0, &scan, anyType, [&](const uint8_t* b, int32_t, double*) {
        // Comparing the two booleans serves both questions: kind 300 with filled true gives true
        // == true and is kept, and kind 0 with filled false gives false == false and is kept too.
        return (qzfGet16(b + 4) != kKindEmpty) == filled;
    });
    return finishScan(end, scan, list, kDbhOk);
}

int32_t dbhByText(const char* path, const char* field, const char* text, bool matchCase, int16_t mode, HitList* list)
{
    g_hitError = kDbhOk;
    if (!list) return 0;
    if (!text) text = "";
    // Delimiters that occur in the search text count as word characters during the scan, so that
    // "a.b" can match as one word. The former set comes back when this goes out of scope.
    HitDelimScope delims(text);
    SrhScan scan;
    const SrhScanEnd end = srhScanField(path, field, nullptr, 0, &scan, stringType, [&](const uint8_t* b, int32_t n, double*) {
        if (n <= 6 || qzfGet16(b + 4) != kKindTextBlock) return false;
        return hitTextMatches(hitValueText(b, n, nullptr), text, matchCase, mode);
    });
    return finishScan(end, scan, list, kDbhErrNotText);
}

int32_t dbhByNumber(const char* path, const char* field, double low, double high, HitList* list)
{
    g_hitError = kDbhOk;
    if (!list) return 0;
    SrhScan scan;
    const SrhScanEnd end = srhScanField(path, field, nullptr, 0, &scan, fldIsNumericType,
                                        [&](const uint8_t* b, int32_t n, double* v) {
                                            const int16_t kind = qzfGet16(b + 4);
                                            // The kind is checked before the value is read, as a
                                            // numeric field can also hold a block of another kind,
                                            // such as an empty one.
                                            if (kind < 91 || kind > 94) return false;
                                            double x = 0;
                                            if (!valGetDoubleLocked(b, static_cast<uint32_t>(n), &x)) return false;
                                            // Written as a negated "inside" test so that a NaN,
                                            // for which both comparisons are false, is rejected.
                                            // With low above high nothing matches.
                                            if (!(low <= x && x <= high)) return false;
                                            *v = x;
                                            return true;
                                        });
    return finishScan(end, scan, list, kDbhErrNotNumber);
}

int32_t dbhByDate(const char* path, const char* field, int16_t style, const DateRec* low, const DateRec* high,
                  HitList* list)
{
    return byDateStyle(path, field, true, style, low, high, list, dateOrTextType);
}

int32_t dbhByDateText(const char* path, const char* field, bool monthFirst, const DateRec* low, const DateRec* high,
                      HitList* list)
{
    return byDateStyle(path, field, false, monthFirst ? 25 : 26, low, high, list, stringType);
}

int32_t dbhRefineText(const char* path, const char* field, const char* text, bool matchCase, int16_t mode,
                      HitList* list)
{
    g_hitError = kDbhOk;
    if (!list) return 0;
    if (!field || !*field || !path || !*path) return list->count;
    if (list->count <= 0 || !list->items) return 0;
    if (!text) text = "";
    // Only the slots already in the list are visited, so refining can drop hits but not add any.
    const std::vector<int32_t> slots = srhSlotsOf(list);
    // The hits that stay keep the sort values they were found with.
    std::unordered_map<int32_t, double> values;
    {
        GmLock<HitItem> p(list->items);
        // Copied out now because finishScan frees the old item block. The slot is the key because
        // hits that drop out shift the positions of those after them.
        for (size_t i = 0; p && i < slots.size(); ++i) values.emplace(p.get()[i].slot, p.get()[i].value);
    }
    HitDelimScope delims(text);
    SrhScan scan;
    const SrhScanEnd end = srhScanField(path, field, slots.data(), static_cast<int32_t>(slots.size()), &scan,
                                        stringType, [&](const uint8_t* b, int32_t n, double*) {
                                            if (n <= 6 || qzfGet16(b + 4) != kKindTextBlock) return false;
                                            return hitTextMatches(hitValueText(b, n, nullptr), text, matchCase, mode);
                                        });
    for (HitItem& h : scan.hits) h.value = values[h.slot];
    // finishScan puts the type of the text field into the list. The old type is restored because
    // the sort values belong to it: a list built by dbhByNumber can still be sorted by number
    // after refining.
    const int16_t type = list->type;
    const int32_t count = finishScan(end, scan, list, kDbhErrNotText);
    if (end == kScanDone) list->type = type;
    return count;
}

int32_t dbhByTextFld(GmHandle path, const DbhField* field, const char* text, bool matchCase, int16_t mode,
                     HitList* list)
{
    g_hitError = kDbhOk;
    if (!list || !field) return 0;
    // Decided from the description alone, without opening the file. dbhByText still checks the
    // type that the scan finds for the field, so a description that disagrees with the database
    // ends in its error there.
    if (!fldIsStringType(field->dataType)) {
        dbhFreeHits(list);
        g_hitError = kDbhErrNotText;
        return 0;
    }
    // The lock lives until the return, so the path text stays in place during the whole scan.
    GmLock<char> p(path);
    return dbhByText(p ? p.get() : nullptr, field->name, text, matchCase, mode, list);
}

int32_t dbhByNumberFld(GmHandle path, const DbhField* field, double low, double high, HitList* list)
{
    g_hitError = kDbhOk;
    if (!list || !field) return 0;
    if (!fldIsNumericType(field->dataType)) {
        dbhFreeHits(list);
        g_hitError = kDbhErrNotNumber;
        return 0;
    }
    GmLock<char> p(path);
    return dbhByNumber(p ? p.get() : nullptr, field->name, low, high, list);
}

int32_t dbhByDateFld(GmHandle path, const DbhField* field, int16_t style, const DateRec* low, const DateRec* high,
                     HitList* list)
{
    g_hitError = kDbhOk;
    if (!list || !field) return 0;
    if (!dateOrTextType(field->dataType)) {
        dbhFreeHits(list);
        g_hitError = kDbhErrNotDate;
        return 0;
    }
    GmLock<char> p(path);
    return dbhByDate(p ? p.get() : nullptr, field->name, style, low, high, list);
}

bool dbhSortsByValue(int16_t dataType)
{
    return fldIsNumericType(dataType) || fldIsFormattedDateType(dataType);
}

void dbhSortHits(HitList* list, bool ascending)
{
    // Lists of text fields keep the order they were found in: there is no
    // order of their values to sort by, and handing them to the sort with a
    // comparison that calls every pair out of order would shuffle them.
    if (!list || list->count < 2 || !list->items || !dbhSortsByValue(list->type)) return;
    if (gmSize(list->items) < static_cast<uint32_t>(list->count) * sizeof(HitItem)) return;
    GmLock<HitItem> p(list->items);
    if (!p) return;
    HitItem* first = p.get();
    // The sort is stable and both comparisons are strict, so equal values keep their present order
    // in either direction: values 5, 7, 5 in slots 1, 2, 3 become slots 2, 1, 3 when descending.
    if (ascending)
        std::stable_sort(first, first + list->count, [](const HitItem& a, const HitItem& b) { return a.value < b.value; });
    else
        std::stable_sort(first, first + list->count, [](const HitItem& a, const HitItem& b) { return a.value > b.value; });
}
