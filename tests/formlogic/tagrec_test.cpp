// Tagged records and field links: fixed bytes of what they build, lookups,
// and damaged records that must answer nothing without reading past them.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "formlogic/fdb.h"
#include "formlogic/tagrec.h"
#include "foundation/plist.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
Bytes tagBytesOf(GmHandle h, size_t n)
{
    GmLock<uint8_t> p(h);
    return Bytes(p.get(), p.get() + n);
}

int32_t sizeOf(GmHandle h)
{
    GmLock<TagRec> r(h);
    return r->size;
}
}  // namespace

TEST(TagRec, NewRecordIsAnEmpty54ByteHead)
{
    LeakCheck leaks;
    GmHandle r = tagRecNew();
    ASSERT_NE(r, nullptr);
    Bytes want(54, 0);
    want[0] = 54;
    EXPECT_EQ(tagBytesOf(r, 54), want);
    EXPECT_FALSE(tagRecGetFlag(r));
    int16_t n = -1;
    EXPECT_EQ(tagRecGetLocked(r, 4, &n), nullptr);
    EXPECT_EQ(n, 0);
    gmFree(r);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TagRec, SetAddsReplacesAndRemovesEntries)
{
    LeakCheck leaks;
    GmHandle r = tagRecSet(nullptr, "ab.xdb", 6, 4);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(sizeOf(r), 66);
    // Head: size 66, kind 0, mask 4, count 1, bytes 12; the entry at 54.
    EXPECT_EQ(hexOf(tagBytesOf(r, 66)),
              "42000000" "0000" "04000000" "0100" "0C00" "00000000" + std::string(72, '0') +
                  "04000000" "0600" "61622E786462");
    r = tagRecSet(r, "\x01\x02", 2, 256);
    r = tagRecSet(r, "xyz", 3, 4);   // replaced: moves to the end
    EXPECT_EQ(sizeOf(r), 54 + 8 + 9);
    EXPECT_EQ(hexOf(tagBytesOf(r, 71)).substr(108), "00010000" "0200" "0102" "04000000" "0300" "78797A");
    {
        GmLock<TagRec> h(r);
        EXPECT_EQ(h->mask, 0x104u);
        EXPECT_EQ(h->count, 2);
        EXPECT_EQ(h->bytes, 17);
    }
    int16_t n = 0;
    const unsigned char* d = tagRecGetLocked(r, 4, &n);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), n), "xyz");
    gmUnlock(r);
    EXPECT_EQ(gmLockCount(r), 0);
    GmHandle dup = tagRecGetDup(r, 256);
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(hexOf(tagBytesOf(dup, 2)), "0102");
    gmFree(dup);
    r = tagRecSet(r, nullptr, 0, 256);
    EXPECT_EQ(sizeOf(r), 63);
    EXPECT_EQ(tagRecGetDup(r, 256), nullptr);
    gmFree(r);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TagRec, FlagIsBit0x20OfTheOptions)
{
    GmHandle r = tagRecNew();
    {
        GmLock<TagRec> h(r);
        h->options = 0x41;
    }
    tagRecSetFlag(r, true);
    EXPECT_TRUE(tagRecGetFlag(r));
    EXPECT_EQ(hexOf(tagBytesOf(r, 18)).substr(28), "61000000");
    tagRecSetFlag(r, false);
    EXPECT_FALSE(tagRecGetFlag(r));
    EXPECT_EQ(hexOf(tagBytesOf(r, 18)).substr(28), "41000000");
    gmFree(r);
    EXPECT_FALSE(tagRecGetFlag(nullptr));
}

TEST(TagRec, MaskWithoutTheTagFindsNothing)
{
    GmHandle r = tagRecSet(nullptr, "ab", 2, 4);
    {
        GmLock<TagRec> h(r);
        h->mask = 8;   // the list then disagrees with its mask: unsound
    }
    EXPECT_EQ(tagRecGetDup(r, 4), nullptr);
    // An unsound record is left as it was by a set.
    EXPECT_EQ(tagRecSet(r, "c", 1, 1), r);
    EXPECT_EQ(sizeOf(r), 62);
    gmFree(r);
}

TEST(FieldLink, AppendBuildsPackedLinksAndFindIgnoresCase)
{
    LeakCheck leaks;
    const FormDbTypeInfo t = {0x01020304u, 0x0506};
    GmHandle l = fieldLinkAppend(nullptr, "Qty", -1, 1, &t);
    l = fieldLinkAppend(l, "", -1, 2, nullptr);
    // 33 characters: 31 kept and the NUL.
    l = fieldLinkAppend(l, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 7, 3, nullptr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(plGetCount(l), 3);
    const Bytes b = tagBytesOf(l, 8 + 3 * 46);
    EXPECT_EQ(hexOf(Bytes(b.begin(), b.begin() + 8)), "92000000" "0000" "0300");
    EXPECT_EQ(hexOf(Bytes(b.begin() + 8, b.begin() + 54)),
              "2E000000" "FFFF" "0100" "517479" + std::string(58, '0') + "04030201" "0605");
    EXPECT_EQ(b[100 + 8 + 30], '4');
    EXPECT_EQ(b[100 + 8 + 31], 0);
    EXPECT_EQ(hexOf(Bytes(b.begin() + 100, b.begin() + 108)), "2E000000" "0700" "0300");

    TbFieldLink got = {};
    EXPECT_EQ(fieldLinkFind(l, "qTY", &got), 0);
    EXPECT_EQ(got.column, 1);
    EXPECT_EQ(got.typeInfo, 0x01020304);
    EXPECT_EQ(got.typeExtra, 0x0506);
    EXPECT_EQ(fieldLinkFind(l, "abcdefghijklmnopqrstuvwxyz01234", nullptr), 2);
    EXPECT_EQ(fieldLinkFind(l, "PRICE", &got), -1);
    EXPECT_EQ(fieldLinkFind(l, "", &got), -1);
    EXPECT_EQ(fieldLinkFind(nullptr, "Qty", &got), -1);
    gmFree(l);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(FieldLink, ShortItemsEndTheSearch)
{
    // A list whose second item is only 8 bytes long: sound as a list, but
    // no link; nothing past it is read.
    GmHandle l = fieldLinkAppend(nullptr, "A", -1, 0, nullptr);
    const unsigned char shortItem[8] = {8, 0, 0, 0, 0xFF, 0xFF, 1, 0};
    l = plAppend(l, shortItem, 8);
    l = fieldLinkAppend(l, "B", -1, 2, nullptr);
    EXPECT_EQ(fieldLinkFind(l, "A", nullptr), 0);
    EXPECT_EQ(fieldLinkFind(l, "B", nullptr), -1);
    gmFree(l);
}

// A sound record of the interface kind, damaged at places drawn from a fixed
// sequence and placed right before an inaccessible page: every read stays
// inside it, and what is found lies inside it.
TEST(TagRec, DamagedRecordsAnswerNothingOutsideThem)
{
    LeakCheck leaks;
    GmHandle r = tagRecSet(nullptr, "orders.xdb", 10, 4);
    TbFieldLink key = {};
    key.minusOne = -1;
    r = tagRecSet(r, &key, sizeof key, 1);
    GmHandle l = fieldLinkAppend(nullptr, "NAME", -1, 0, nullptr);
    l = fieldLinkAppend(l, "QTY", -1, 1, nullptr);
    {
        GmLock<unsigned char> p(l);
        r = tagRecSet(r, p.get(), static_cast<int16_t>(8 + 2 * 46), 8);
    }
    gmFree(l);
    const Bytes sound = tagBytesOf(r, static_cast<size_t>(sizeOf(r)));
    gmFree(r);
    ASSERT_EQ(sound.size(), 54u + 16u + 52u + 106u);

    const int32_t values[] = {0, 1, -1, 6, 54, 100, 227, 228, 229, 0x7FFF, 0x8000, INT32_MIN, 0x7FFFFFFF};
    const uint32_t tags[] = {1, 4, 8, 256};
    Rng rng(88);
    GuardedBytes guard;
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes b = sound;
        const int damages = 1 + static_cast<int>(rng.below(3));
        for (int k = 0; k < damages; ++k) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            damagePlain(b, at, values[rng.below(sizeof values / sizeof values[0])], rng.below(4), rng);
        }
        // Sometimes cut short.
        if (rng.below(4) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        const unsigned char* at = guard.place(b);
        for (uint32_t tag : tags) {
            int16_t n = -1;
            const unsigned char* d = tagRecGet(at, static_cast<uint32_t>(b.size()), tag, &n);
            if (!d) {
                EXPECT_EQ(n, 0);
                continue;
            }
            ++found;
            ASSERT_GE(d, at + 54);
            ASSERT_LE(d + n, at + b.size());
            ASSERT_GT(n, 0);
        }
        // The same through a handle, with the link lookup on the list found.
        GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        GmHandle links = tagRecGetDup(h, 8);
        fieldLinkFind(links, "QTY", nullptr);
        EXPECT_EQ(gmLockCount(h), 0);
        gmFree(links);
        gmFree(h);
    }
    EXPECT_GT(found, 100);
    EXPECT_EQ(leaks.delta(), 0);
}
