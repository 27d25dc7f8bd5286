// Field maps byte for byte, and comparing runs of them as the check that a
// record database matches its form does.
#include <gtest/gtest.h>
#include "fillin/fmap.h"
#include "tests/fillin/fistest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;

namespace {
// The map of boxes (data type, name) with the format code of every entry.
Bytes mapOf(std::initializer_list<std::pair<int16_t, const char*>> entries, int32_t format = 0x0205)
{
    GmHandle b = gmReAlloc(nullptr, static_cast<int32_t>(entries.size() * sizeof(InputBoxRec)));
    {
        // The inner block ends the lock before fmapBuild is given the handle, so the boxes are
        // complete and unlocked when the map is made.
        GmLock<InputBoxRec> x(b);
        int i = 0;
        for (const auto& e : entries) {
            x.get()[i].dataType = e.first;
            x.get()[i].format = format;
            // A name too long for the record's field is cut to fit, and the map then holds the cut
            // name.
            snprintf(x.get()[i].name, sizeof x.get()[i].name, "%s", e.second);
            ++i;
        }
    }
    // The map is a block of its own: its bytes are copied out before it and the box array are both
    // freed, so callers have nothing to release.
    GmHandle map = fmapBuild(b, static_cast<int16_t>(entries.size()));
    Bytes out = blockBytes(map);
    gmFree(map);
    gmFree(b);
    return out;
}

Bytes join(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}
}  // namespace

TEST(FieldMap, LengthIsFortyPlusSevenAndTheNamePerEntry)
{
    LeakCheck leaks;
    const Bytes m = mapOf({{3, "Customer"}, {4, "Qty"}, {7, ""}});
    ASSERT_EQ(72u, m.size());   // 40 + (7 + 8) + (7 + 3) + (7 + 0)
    // The first four bytes are the map's total length, low byte first: 72 is 0x48. A fixed 16-bit
    // word follows at offset 4.
    EXPECT_EQ("48000000" "3301", hexOf(Bytes(m.begin(), m.begin() + 6)));
    EXPECT_EQ(Bytes(32, 0), Bytes(m.begin() + 6, m.begin() + 38));
    // The number of entries is a 16-bit word at offset 38, the last two bytes of the 40-byte head.
    EXPECT_EQ("0300", hexOf(Bytes(m.begin() + 38, m.begin() + 40)));
    // An entry is the type in two bytes, the format in four and the name with its NUL. That makes
    // 7 bytes plus the name's length, so an empty name still takes 7.
    EXPECT_EQ("0300" "05020000" "437573746F6D657200"
              "0400" "05020000" "51747900"
              "0700" "05020000" "00",
              hexOf(Bytes(m.begin() + 40, m.end())));
    const Bytes none = mapOf({});
    EXPECT_EQ("280000003301" + std::string(64, '0') + "0000", hexOf(none));
    // A sound map is answered with its own length, which is how a caller finds where the next map
    // of a run begins.
    EXPECT_EQ(72, fmapCheck(m.data(), 72));
    EXPECT_EQ(0, leaks.delta());
}

TEST(FieldMap, CompareIgnoresFormatsLengthWordsAndCase)
{
    LeakCheck leaks;
    const Bytes base = mapOf({{3, "Customer"}, {4, "Qty"}});
    Bytes padded = base;
    // The plain map has 65 bytes; this one has two zero bytes more and a length word of 67, with
    // the same entries.
    padded.resize(base.size() + 2, 0);
    put32(padded, 0, static_cast<int32_t>(padded.size()));
    const struct {
        const char* what;
        Bytes other;
        bool same;
    } cases[] = {
        {"the same", base, true},
        {"another format", mapOf({{3, "Customer"}, {4, "Qty"}}, 0x0001), true},
        {"names in other case", mapOf({{3, "CUSTOMER"}, {4, "qty"}}), true},
        {"a longer length word", padded, true},
        {"another data type", mapOf({{3, "Customer"}, {5, "Qty"}}), false},
        {"another count", mapOf({{3, "Customer"}}), false},
        {"a longer name", mapOf({{3, "Customer"}, {4, "Qtys"}}), false},
        {"another name", mapOf({{3, "Customer"}, {4, "Qtx"}}), false},
    };
    for (const auto& c : cases) {
        // fmapCompare takes one length for both sides, so the shorter map is filled with zeros up
        // to the longer one. Without that it could read past the end of the shorter vector.
        Bytes a = base, b = c.other;
        const size_t n = std::max(a.size(), b.size());
        a.resize(n, 0);
        b.resize(n, 0);
        EXPECT_EQ(c.same, fmapCompare(a.data(), b.data(), static_cast<int32_t>(n))) << c.what;
    }
    // Runs of two maps: the second pair decides.
    const Bytes two = join(base, mapOf({{9, "Date"}}));
    EXPECT_TRUE(fmapCompare(two.data(), join(base, mapOf({{9, "DATE"}})).data(), static_cast<int32_t>(two.size())));
    // The first maps are equal and only the type in the second differs (9 against 3), so a
    // comparison that stopped after one map would wrongly answer true.
    EXPECT_FALSE(fmapCompare(two.data(), join(base, mapOf({{3, "Date"}})).data(), static_cast<int32_t>(two.size())));
    EXPECT_EQ(0, leaks.delta());
}

TEST(FieldMap, UnsoundMapsAreAbsent)
{
    // This map has 65 bytes: a head of 40, then entries of 15 and 10. The second entry runs from
    // 55 to 65, so a length of 59 ends inside it and 66 is one too many.
    const Bytes m = mapOf({{3, "Customer"}, {4, "Qty"}});
    const struct {
        const char* what;
        size_t at;
        int width;
        int32_t value;
    } cases[] = {
        {"length below 40", 0, 4, 39},
        {"length cutting the last entry", 0, 4, 59},
        {"length beyond the bytes", 0, 4, 66},
        {"negative count", 38, 2, -1},
        {"more entries than bytes", 38, 2, 3},
    };
    for (const auto& c : cases) {
        Bytes b = m;
        if (c.width == 4) put32(b, c.at, c.value);
        else put16(b, c.at, c.value);
        EXPECT_EQ(0, fmapCheck(b.data(), static_cast<int32_t>(b.size()))) << c.what;
    }
    // The last name without its NUL inside the map.
    Bytes cut = m;
    // The last byte is the NUL of "Qty". With a letter there, the name runs up to the end of the
    // map unterminated.
    cut.back() = 'y';
    EXPECT_EQ(0, fmapCheck(cut.data(), static_cast<int32_t>(cut.size())));
    // The map itself is sound, but 39 available bytes cannot hold its head.
    EXPECT_EQ(0, fmapCheck(m.data(), 39));
    EXPECT_EQ(0, fmapCheck(nullptr, 100));
}

// Runs of maps damaged at places drawn from a fixed sequence, placed right
// before an inaccessible page: checking and comparing stay inside them.
TEST(FieldMapFuzz, DamagedRunsStayInsideTheirBytes)
{
    // Three maps of 77, 40 and 62 bytes, with the one without entries in the middle.
    const Bytes run = join(join(mapOf({{3, "Customer"}, {4, "Qty"}, {7, "Price"}}), mapOf({})),
                           mapOf({{9, "Date"}, {101, "Gift"}}));
    const int32_t kValues[] = {0, 1, 6, 39, 40, 41, 0x7F, 0x133, -1, 0x7FFF};
    Rng rng(0x0F0A9060u);
    GuardedBytes ga, gb;
    int same = 0;
    for (int round = 0; round < 800; ++round) {
        Bytes b = run;
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        const int32_t value = kValues[rng.below(sizeof kValues / sizeof kValues[0])];
        // When damagePlain makes no change, the run is cut to a drawn length instead, which may be
        // 0 or the whole run.
        if (!damagePlain(b, at, value, rng.below(5), rng)) b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1));
        Bytes a = run;
        const size_t n = std::min(a.size(), b.size());
        const unsigned char* pa = ga.place(a.data(), n);
        const unsigned char* pb = gb.place(b.data(), n);
        // Steps of 7 bytes start the check in the middle of heads and entries too, where the bytes
        // read as a length are arbitrary. Any answer but 0 must cover a whole head and fit in what
        // is left.
        for (int32_t off = 0; off < static_cast<int32_t>(n); off += 7) {
            const int32_t len = fmapCheck(pb + off, static_cast<int32_t>(n) - off);
            EXPECT_TRUE(len == 0 || (len >= 40 && len <= static_cast<int32_t>(n) - off)) << round;
        }
        if (fmapCompare(pa, pb, static_cast<int32_t>(n))) ++same;
        // The answer must not depend on which side is damaged.
        EXPECT_EQ(fmapCompare(pa, pb, static_cast<int32_t>(n)), fmapCompare(pb, pa, static_cast<int32_t>(n))) << round;
    }
    // Flipped format bits and name case leave some runs the same.
    EXPECT_GT(same, 0);
}
