// The database most search tests share: eight records (one deleted) of the
// test form, stored on chosen days of November 2023 (UTC).
#pragma once
#include "tests/rtdatabase/srhtest_util.h"

namespace srhtest {
// Supplies a fixed set of records and turns record names into directory positions of a database
// written from them. A test passes searchRecords() to writeDb() and then gives the same path to
// slotOf(), offsetOf() or listOf(). These read the directory from disk at each call, so the file
// has to be written first. Storing times are kBase plus whole days, so they share the time of day
// and differ by date.
const int32_t kDaySecs = 86400, kBase = 1700000000;   // 2023-11-14 22:13:20 UTC

inline std::vector<Rec> searchRecords()
{
    std::vector<Rec> r;
    Values v;
    v.name = text("Mr. Smith, Jr.");
    v.notes = text("there is the size 3.5 cm");
    v.qty = shortV(10);
    v.amount = doubleV(2.5);
    v.when = text("02/03/2001");
    v.lit = text("January 2, 2001");
    v.dec = decimalV("15");
    v.day = text("02/03/2001");
    r.push_back({"Smith1", image(v), kBase + 3 * kDaySecs});
    // Resets every value to an empty block; without it Smithson would inherit the When, Lit and
    // Dec of Smith1.
    v = Values();
    v.name = text("Smithson");
    v.notes = text("other things");
    v.qty = shortV(20);
    v.amount = doubleV(15.0);
    v.day = text("02/03/01");
    r.push_back({"Smithson", image(v), kBase + 1 * kDaySecs});
    v = Values();
    v.name = text("Smith");
    v.notes = text("the red car");
    v.qty = shortV(15);
    // Appended like the others and then marked deleted by writeDb(). It shares its storing day
    // with Red Wagon.
    r.push_back({"Gone", image(v), kBase + 2 * kDaySecs, true});
    v = Values();
    // An empty text is still a text block, unlike the amount, which stays an empty block.
    v.name = text("");
    v.notes = text("");
    v.qty = shortV(21);
    r.push_back({"Empty", image(v), kBase + 5 * kDaySecs});
    v = Values();
    v.name = text("x a.b y");
    v.notes = text("I love new york");
    v.qty = shortV(9);
    v.amount = doubleV(20.0);
    v.when = text("12/31/1999");
    v.day = text("03/02/2001");
    r.push_back({"avenue", image(v), kBase});
    v = Values();
    v.name = text("Wagon");
    v.notes = text("a car");
    v.qty = shortV(15);
    v.day = text("02/3/2001");
    // The third spelling of one day in this set, after 02/03/2001 and 02/03/01.
    r.push_back({"Red Wagon", image(v), kBase + 2 * kDaySecs});
    v = Values();
    v.name = text("Car");
    v.qty = shortV(30);
    r.push_back({"Red Car2", image(v), kBase + 4 * kDaySecs});
    v = Values();
    v.name = text("Ann Smith Jo");
    v.notes = text("a red car");
    v.day = text("02/03/1999");
    r.push_back({"Plain", image(v), kBase + 6 * kDaySecs});
    return r;
}

inline int32_t slotOf(const std::string& path, const char* name)
{
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    const int32_t slot = olbFindEntry(hdr, name);
    gmFree(hdr);
    return slot;
}

inline int32_t offsetOf(const std::string& path, const char* name)
{
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    const int32_t slot = olbFindEntry(hdr, name);
    int32_t offset = -1;
    // A name that is not found has a negative slot and leaves the offset at -1.
    if (slot >= 0) {
        GmLock<uint8_t> p(hdr);
        offset = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize)[slot].offset;
    }
    gmFree(hdr);
    return offset;
}

// A list holding the named records' slots, in the given order.
inline void listOf(const std::string& path, const std::vector<const char*>& names, HitList* list)
{
    std::vector<HitItem> items;
    // The names are not checked: an unknown one puts its negative slot into the list.
    for (const char* n : names) items.push_back(HitItem{slotOf(path, n), 0, 0});
    dbhSetHits(list, gmFromBytes(items.data(), static_cast<int32_t>(items.size() * sizeof(HitItem))),
               static_cast<int32_t>(items.size()));
}
typedef std::vector<std::string> Names;
}  // namespace srhtest
