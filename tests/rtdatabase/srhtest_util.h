// Helpers of the search tests: record databases written by the store itself
// from hand-made definitions and record images, with chosen storing times
// and deleted entries.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>
#include "rtdatabase/hitlist.h"
#include "store/olb.h"
#include "tests/rtdatabase/rdbtest_util.h"

namespace srhtest {
using rdbtest::blockOf;
using rdbtest::join;
using rdbtest::typed;

// The fields of the test form, in running order.
enum { kName, kNotes, kQty, kAmount, kWhen, kLit, kDec, kDayText, kFieldCount };
inline std::vector<std::vector<rdbtest::Entry>> fields()
{
    return {{{3, 0, "Name"}, {3, 0, "Notes"}, {4, 0, "Qty"}, {7, 0, "Amount"}},
            {{18, 0, "When"}, {9, 0, "Lit"}, {111, 0, "Dec"}, {3, 0, "Day"}}};
}

inline Bytes text(const std::string& s) { return rdbtest::textBlock(s); }
inline Bytes none() { return rdbtest::emptyBlock(); }
inline Bytes shortV(int16_t v) { return rdbtest::shortBlock(v); }
inline Bytes doubleV(double v) { return rdbtest::doubleBlock(v); }
inline Bytes decimalV(const char* s)
{
    Bytes d(2 + 36, 0);
    put16(d, 0, 1);
    memcpy(&d[2], s, strlen(s));
    return typed(553, d);
}

// A record of the test form; unnamed values are empty.
struct Values {
    Bytes name = none(), notes = none(), qty = none(), amount = none();
    Bytes when = none(), lit = none(), dec = none(), day = none();
};
inline Bytes image(const Values& v)
{
    return join(310, {join(301, {v.name, v.notes, v.qty, v.amount}), join(301, {v.when, v.lit, v.dec, v.day})});
}

struct Rec {
    std::string name;
    Bytes image;
    int32_t stored = 1700000000;
    bool deleted = false;
};

inline int32_t& clockNow()
{
    static int32_t now = 0;
    return now;
}
inline int32_t testClock() { return clockNow(); }

// Writes the database: every record appended in order, then the deleted
// ones marked.
inline void writeDb(const std::string& path, const std::vector<Rec>& recs)
{
    const Bytes id = rdbtest::formId("SEARCH", 1000, fields());
    GmHandle lib = olbNewLib(nullptr, kOlbKind, blockOf(id), "FORMDB", "KZ Database (*.xdb)\0*.xdb\0", "xdb",
                             path.c_str());
    ASSERT_TRUE(lib);
    OlbClockFn old = olbSetClock(testClock);
    clockNow() = 1700000000;
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
    for (const Rec& r : recs) {
        clockNow() = r.stored;
        GmHandle rec = blockOf(r.image);
        EXPECT_EQ(1, olbAppendObj(nullptr, lib, rec, r.name.c_str())) << r.name;
        gmFree(rec);
    }
    for (const Rec& r : recs)
        if (r.deleted) olbDeleteObj(nullptr, lib, r.name.c_str());
    olbSetClock(old);
    olbFreeLib(lib);
}

// The names of a list's hits, in list order, read from the directory.
inline std::vector<std::string> namesOf(const std::string& path, const int32_t* slots, int32_t n)
{
    std::vector<std::string> out;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    for (int32_t i = 0; i < n; ++i) {
        char name[32] = "?";
        olbGetEntryName(hdr, slots[i], name);
        out.push_back(name);
    }
    gmFree(hdr);
    return out;
}
inline std::vector<std::string> namesOf(const std::string& path, const HitList& list)
{
    std::vector<int32_t> slots;
    if (list.items) {
        GmLock<HitItem> p(list.items);
        for (int32_t i = 0; i < list.count; ++i) slots.push_back(p.get()[i].slot);
    }
    return namesOf(path, slots.data(), static_cast<int32_t>(slots.size()));
}
inline std::vector<std::string> namesOf(const std::string& path, GmHandle entries, int32_t n)
{
    if (!entries) return {};
    GmLock<int32_t> p(entries);
    return namesOf(path, p.get(), n);
}
inline std::vector<double> valuesOf(const HitList& list)
{
    std::vector<double> out;
    if (!list.items) return out;
    GmLock<HitItem> p(list.items);
    for (int32_t i = 0; i < list.count; ++i) out.push_back(p.get()[i].value);
    return out;
}

// Local time pinned to UTC for the test's life, so storing dates are fixed.
class UtcZone {
public:
    UtcZone()
    {
        const char* tz = getenv("TZ");
        had_ = tz != nullptr;
        if (tz) old_ = tz;
        _putenv("TZ=UTC0");
        _tzset();
    }
    ~UtcZone()
    {
        _putenv(had_ ? ("TZ=" + old_).c_str() : "TZ=");
        _tzset();
    }
private:
    bool had_ = false;
    std::string old_;
};

// A list that frees its hits at scope end.
struct Hits : HitList {
    Hits() : HitList{0, 0, nullptr} {}
    ~Hits() { dbhFreeHits(this); }
    Hits(const Hits&) = delete;
    Hits& operator=(const Hits&) = delete;
};
}  // namespace srhtest
