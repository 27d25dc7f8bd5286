// Column links: unpacking a stored list into an array and packing it back,
// with fixed bytes, and damaged lists that must never be read past.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "foundation/plist.h"
#include "graphics/collinks.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Copies the first n bytes out under a lock, so the result stays valid after the block is freed.
// Nothing here compares n with the block's size, so the caller has to know that n bytes are there.
Bytes bytesOf(GmHandle h, size_t n)
{
    GmLock<uint8_t> p(h);
    return Bytes(p.get(), p.get() + n);
}

// Builds one 46-byte record by hand: its length at 0, -1 at 4, the column at 6, the name at 8 to
// 39, the type at 40 and the width at 44. The name is copied without its terminator and ends at
// the zero fill, so it may have at most 31 characters.
Bytes link(int16_t column, const char* field, int32_t type = 0, int16_t width = 0)
{
    Bytes b(46, 0);
    put32(b, 0, 46);
    put16(b, 4, -1);
    put16(b, 6, column);
    memcpy(&b[8], field, strlen(field));
    put32(b, 40, type);
    put16(b, 44, width);
    return b;
}

// Puts an 8-byte head before the items: the total length, head included, at 0 and the number of
// items at 6. Three plain records give 8 + 3 * 46 = 146 bytes. The head is filled in last, because
// the total is known only once the items are appended.
Bytes linkListOf(std::initializer_list<Bytes> items)
{
    Bytes b(8, 0);
    for (const Bytes& i : items) b.insert(b.end(), i.begin(), i.end());
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 6, static_cast<int>(items.size()));
    return b;
}

GmHandle block(const Bytes& b) { return gmFromBytes(b.data(), static_cast<int32_t>(b.size())); }
}  // namespace

TEST(ColLinks, DefaultRecordOfAColumn)
{
    const ColLinkRec r = dbiDefaultColLink(5);
    Bytes b(reinterpret_cast<const uint8_t*>(&r), reinterpret_cast<const uint8_t*>(&r) + sizeof r);
    // The expected text has 8 + 4 + 4 + 76 = 92 digits, two for each byte, so the comparison also
    // fixes the size of the record at 46 bytes.
    EXPECT_EQ(hexOf(b), "2E000000" "FFFF" "0500" + std::string(76, '0'));
}

TEST(ColLinks, NoListOrAnEmptyOneGivesNoArray)
{
    LeakCheck leaks;
    // A start value other than 0 proves that the call itself writes the count, even when it
    // returns no array.
    int32_t count = 99;
    EXPECT_EQ(dbiColLinksToArray(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0);
    GmHandle empty = block(linkListOf({}));
    count = 99;
    EXPECT_EQ(dbiColLinksToArray(empty, &count), nullptr);
    EXPECT_EQ(count, 0);
    gmFree(empty);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ColLinks, ThreeRecordsUnpackByteForByte)
{
    LeakCheck leaks;
    const Bytes a = link(0, "NAME", 0x10002, 20), b = link(1, "PRICE", 0x30004, 8), c = link(2, "");
    GmHandle list = block(linkListOf({a, b, c}));
    int32_t count = 0;
    GmHandle array = dbiColLinksToArray(list, &count);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(count, 3);
    // The array is the records end to end with their own length words, without the list's 8-byte
    // head.
    Bytes want = a;
    want.insert(want.end(), b.begin(), b.end());
    want.insert(want.end(), c.begin(), c.end());
    // Checked before 138 = 3 * 46 bytes are read back; a larger block is accepted.
    ASSERT_GE(gmSize(array), 138u);
    EXPECT_EQ(bytesOf(array, 138), want);
    gmFree(array);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ColLinks, PackingCountsAndHead)
{
    LeakCheck leaks;
    Bytes recs = link(0, "A");
    const Bytes b = link(1, "B"), c = link(2, "C");
    recs.insert(recs.end(), b.begin(), b.end());
    recs.insert(recs.end(), c.begin(), c.end());
    GmHandle array = block(recs);
    EXPECT_EQ(dbiArrayToColLinks(array, 0), nullptr);
    EXPECT_EQ(dbiArrayToColLinks(array, -1), nullptr);
    EXPECT_EQ(dbiArrayToColLinks(nullptr, 2), nullptr);
    // More records than the array holds.
    EXPECT_EQ(dbiArrayToColLinks(array, 4), nullptr);
    // Packing fewer records than the array holds takes the first ones: 8 + 2 * 46 = 100 bytes,
    // 0x64 in the head, and record "C" is left out.
    GmHandle list = dbiArrayToColLinks(array, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(hexOf(bytesOf(list, 8)), "64000000" "0000" "0200");
    EXPECT_EQ(bytesOf(list, 100), linkListOf({link(0, "A"), link(1, "B")}));
    gmFree(list);
    gmFree(array);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ColLinks, PackingWhatUnpackingGaveReproducesTheList)
{
    LeakCheck leaks;
    const Bytes src = linkListOf({link(0, "FIRST", 7, 1), link(1, "SECOND", 8, 2), link(2, "", 0, 0), link(3, "LAST", 9, 3)});
    GmHandle list = block(src);
    int32_t count = 0;
    GmHandle array = dbiColLinksToArray(list, &count);
    ASSERT_EQ(count, 4);
    GmHandle again = dbiArrayToColLinks(array, count);
    ASSERT_NE(again, nullptr);
    // All 8 + 4 * 46 = 192 bytes must match, including the head that packing builds anew and the
    // record with an empty name.
    EXPECT_EQ(bytesOf(again, src.size()), src);
    gmFree(again);
    gmFree(array);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ColLinks, MoreThan712RecordsAreNotPacked)
{
    LeakCheck leaks;
    Bytes recs;
    for (int i = 0; i < 713; ++i) {
        const Bytes l = link(static_cast<int16_t>(i), "F");
        recs.insert(recs.end(), l.begin(), l.end());
    }
    GmHandle array = block(recs);
    EXPECT_EQ(dbiArrayToColLinks(array, 713), nullptr);
    // 712 records take 8 + 712 * 46 = 32760 bytes; one more would make 32806, above the largest
    // signed 16-bit number, 32767. The array holds 713 records, so the refusal above comes from
    // this limit and not from a short array.
    GmHandle list = dbiArrayToColLinks(array, 712);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(hexOf(bytesOf(list, 8)), "F87F0000" "0000" "C802");   // 32760 bytes, 712 records
    gmFree(list);
    gmFree(array);
    EXPECT_EQ(leaks.delta(), 0);
}

// Damaged heads and items: the walk stops at the total length, the block's
// end and the first item shorter than a record, and names are cut at 31.
TEST(ColLinks, DamagedListsUnpackOnlyWholeRecordsInside)
{
    struct Case {
        const char* what;
        int32_t total;       // -1: the true length
        int16_t count;
        int32_t secondLen;   // length word of item 1
        size_t cut;          // bytes held, 0: all
        int32_t want;
    };
    // The undamaged list has 146 bytes, with items at 8, 54 and 100. A total of 8 + 92 + 10 = 110
    // leaves only 10 bytes of the third item, so two records come back. A second length of 92
    // leads from 54 straight to 146, the end, which also gives two.
    const Case cases[] = {
        {"sound", -1, 3, 46, 0, 3},
        {"count above the items", -1, 9, 46, 0, 3},
        {"negative count", -1, -2, 46, 0, 0},
        {"total cuts the third", 8 + 46 * 2 + 10, 3, 46, 0, 2},
        {"total below the head", 4, 3, 46, 0, 0},
        {"total beyond the block", 5000, 3, 46, 0, 3},
        {"block cut inside the second", -1, 3, 46, 8 + 46 + 20, 1},
        {"short second item", -1, 3, 12, 0, 1},
        {"zero-length second item", -1, 3, 0, 0, 1},
        {"second item runs past the end", -1, 3, 4000, 0, 1},
        {"longer second item steps over the third's start", -1, 3, 92, 0, 2},
    };
    for (const Case& c : cases) {
        LeakCheck leaks;
        Bytes b = linkListOf({link(0, "A"), link(1, "B"), link(2, "C")});
        if (c.total >= 0) put32(b, 0, c.total);
        put16(b, 6, c.count);
        // Offset 54 is the length word of the second item. The words are patched before the block
        // is cut, so in the cut case the head still claims 146 bytes and only the block's end can
        // stop the walk.
        put32(b, 8 + 46, c.secondLen);
        if (c.cut) b.resize(c.cut);
        GmHandle list = block(b);
        // No case expects -5, so a count that was never written shows up as a failure.
        int32_t count = -5;
        GmHandle array = dbiColLinksToArray(list, &count);
        EXPECT_EQ(count, c.want) << c.what;
        EXPECT_EQ(array != nullptr, c.want > 0) << c.what;
        if (array) {
            EXPECT_GE(gmSize(array), static_cast<uint32_t>(46 * c.want)) << c.what;
        }
        gmFree(array);
        gmFree(list);
        EXPECT_EQ(leaks.delta(), 0) << c.what;
    }
}

TEST(ColLinks, FieldNamesComeBackTerminated)
{
    LeakCheck leaks;
    Bytes l = link(0, "");
    // Fills all 32 bytes of the name and leaves no terminator in the record. The unpacked name
    // must still end, so its last byte gives way to a zero and 31 characters remain.
    memset(&l[8], 'X', 32);
    GmHandle list = block(linkListOf({l}));
    int32_t count = 0;
    GmHandle array = dbiColLinksToArray(list, &count);
    ASSERT_EQ(count, 1);
    {
        // The inner scope ends the lock before the array is freed.
        GmLock<ColLinkRec> r(array);
        EXPECT_EQ(std::string(r->field), std::string(31, 'X'));
    }
    gmFree(array);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

// Seeded damage anywhere in a list of four records: the result never holds
// more records than fit the block, packs again, and nothing leaks.
TEST(ColLinks, SeededDamageNeverReadsPastTheList)
{
    const Bytes sound = linkListOf({link(0, "NAME"), link(1, "CITY"), link(2, ""), link(3, "ZIP")});
    // The fixed seed makes a failing round come back with the same damage on the next run.
    Rng rng(0x91C0u);
    for (int round = 0; round < 400; ++round) {
        Bytes b = sound;
        const uint32_t kind = rng.below(5);
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        // The values lie around the edges that matter to the walk: just below, at and above one
        // record (45, 46, 47), two records (92), and the signed limits. The random entry is drawn
        // in each round, chosen or not.
        const int32_t values[] = {0, -1, 4, 45, 46, 47, 92, 32767, 0x7FFFFFFF, static_cast<int32_t>(rng.next())};
        const int32_t value = values[rng.below(10)];
        // When damagePlain returns false, the list is cut to a random shorter length instead,
        // which may be 0.
        if (!damagePlain(b, at, value, kind, rng)) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        LeakCheck leaks;
        // A list cut to nothing is passed as null. The bound below then takes 8 as the size, so
        // only a count of 0 passes, and the same holds for a block smaller than the head.
        GmHandle list = b.empty() ? nullptr : block(b);
        int32_t count = -1;
        GmHandle array = dbiColLinksToArray(list, &count);
        EXPECT_GE(count, 0);
        // The block's size, not the bytes put in it, bounds the walk.
        EXPECT_LE(static_cast<size_t>(count) * 46 + 8, std::max<size_t>(gmSize(list), 8)) << "round " << round;
        if (array) {
            // An array exists, so its count must be one that packing accepts; a null here would
            // mean that the two directions disagree.
            GmHandle again = dbiArrayToColLinks(array, count);
            EXPECT_NE(again, nullptr);
            gmFree(again);
        }
        gmFree(array);
        gmFree(list);
        EXPECT_EQ(leaks.delta(), 0) << "round " << round;
    }
}

TEST(ColLinks, FailingMemoryAnswersNoneAndLeaksNothing)
{
    const Bytes src = linkListOf({link(0, "A"), link(1, "B")});
    for (int k = 1; k < 4; ++k) {
        LeakCheck leaks;
        GmHandle list = block(src);
        MsgRecorder boxes;
        int32_t count = -1;
        // Set only after the source list is built, so that the failure falls on the conversions,
        // and reset before the results are compared. Raising k moves the failure to a later
        // allocation.
        gmFailAfter(k);
        GmHandle array = dbiColLinksToArray(list, &count);
        GmHandle again = array ? dbiArrayToColLinks(array, count) : nullptr;
        gmFailAfter(0);
        if (!array) {
            EXPECT_EQ(count, 0) << k;
        }
        if (again) {
            EXPECT_EQ(bytesOf(again, src.size()), src) << k;
        }
        // The source list must be unchanged whichever step failed, since unpacking only reads it.
        EXPECT_EQ(bytesOf(list, src.size()), src) << k;
        gmFree(again);
        gmFree(array);
        gmFree(list);
        EXPECT_EQ(leaks.delta(), 0) << k;
    }
}
