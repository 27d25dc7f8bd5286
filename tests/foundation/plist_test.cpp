/*
 * Exercises packed lists: one memory block with an 8-byte header (total length, kind, count)
 * followed by items that each start with a 4-byte length counting itself. Lists are grown through
 * the pl calls or assembled byte by byte, then read back at fixed offsets, so the checks do not
 * lean on the code under test alone. The rule behind nearly every test is that the header total
 * equals 8 plus the item lengths, and that a refused or failed call leaves the list as it was. A
 * table of damaged lists checks that bad lengths are not followed.
 */
#include <gtest/gtest.h>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/plist.h"
#include "tests/support/msgrecorder.h"

typedef std::vector<unsigned char> Bytes;

namespace {
// A length-prefixed item of `size` bytes whose data bytes are `fill`.
Bytes listItem(int32_t size, unsigned char fill)
{
    // size must be at least 4, because the length word overwrites the first four fill bytes. A
    // size of 10 gives the word and six data bytes.
    Bytes b(size, fill);
    memcpy(b.data(), &size, 4);
    return b;
}

// Copied rather than read through a cast pointer, because items are packed without padding: after
// a 7-byte item the next one starts at offset 15.
int32_t int32At(const unsigned char* p, int offset)
{
    int32_t v;
    memcpy(&v, p + offset, 4);
    return v;
}

int16_t int16At(const unsigned char* p, int offset)
{
    int16_t v;
    memcpy(&v, p + offset, 2);
    return v;
}

// Header fields read at their fixed offsets.
struct Head {
    int32_t total;
    int16_t kind, count;
};

Head head(GmHandle list)
{
    GmLock<unsigned char> p(list);
    return {int32At(p.get(), 0), int16At(p.get(), 4), int16At(p.get(), 6)};
}

// Item n's bytes, through plLockItem.
Bytes itemBytes(GmHandle list, int16_t n)
{
    unsigned char* p = plLockItem(list, n);
    if (!p) return {};
    Bytes b(p, p + int32At(p, 0));
    gmUnlock(list);
    return b;
}

// The sum of the item lengths walked from byte 8, plus the header.
int32_t walkedTotal(GmHandle list)
{
    GmLock<unsigned char> p(list);
    int32_t at = 8;
    // Trusts the count and lengths without any bounds check, so it is only for lists known to be
    // sound.
    for (int16_t i = 0; i < int16At(p.get(), 6); ++i) at += int32At(p.get(), at);
    return at;
}

// A block holding raw list bytes, as read from a file.
GmHandle rawList(const Bytes& bytes) { return gmFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())); }

// The kind stays 0. The numbers are written as given, which lets a caller describe a list that
// does not match its items.
Bytes listHeader(int32_t total, int16_t count)
{
    Bytes b(8, 0);
    memcpy(b.data(), &total, 4);
    memcpy(b.data() + 6, &count, 2);
    return b;
}

void add(Bytes& list, const Bytes& more) { list.insert(list.end(), more.begin(), more.end()); }
}  // namespace

TEST(PlLayout, TypedBlockBytes)
{
    unsigned char bytes[10];
    // Copying the structs out as bytes pins their layout: padding between the fields or a changed
    // order would put these values at other offsets.
    TypedBlock tb{10, 300};
    memcpy(bytes, &tb, sizeof tb);
    EXPECT_EQ(int32At(bytes, 0), 10);
    EXPECT_EQ(int16At(bytes, 4), 300);
    PackedList pl{18, 115, 1};
    unsigned char pb[8];
    memcpy(pb, &pl, sizeof pl);
    EXPECT_EQ(int32At(pb, 0), 18);
    EXPECT_EQ(int16At(pb, 4), 115);
    EXPECT_EQ(int16At(pb, 6), 1);
}

TEST(PlAppend, FromNone)
{
    // Created before the first allocation, and delta() is read after the last free, so the
    // difference covers just this test.
    LeakCheck leaks;
    Bytes ten = listItem(10, 0xAB);
    GmHandle list = plAppend(nullptr, ten.data(), 10);
    ASSERT_NE(list, nullptr);
    Head h = head(list);
    EXPECT_EQ(h.total, 18);
    EXPECT_EQ(h.kind, 0);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(itemBytes(list, 0), ten);
    EXPECT_TRUE(plValidate(list));
    plSetKind(list, 1025);
    EXPECT_EQ(head(list).kind, 1025);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(PlAppend, DeleteThenAppendKeepsTheInvariant)
{
    Bytes a = listItem(10, 'a'), b = listItem(7, 'b'), c = listItem(13, 'c');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    // The same handle comes back even when the block grows, so some later tests ignore the result
    // of plAppend on a list they already hold.
    ASSERT_EQ(plAppend(list, b.data(), 7), list);
    EXPECT_EQ(plDeleteItem(list, 0), list);
    ASSERT_EQ(plAppend(list, c.data(), 13), list);
    // After the delete, b fills bytes 8 to 14 and the total is 15. The append must write there, at
    // the total; a position left over from before the delete would leave a gap that breaks the
    // walk.
    EXPECT_EQ(head(list).total, 8 + 7 + 13);
    EXPECT_EQ(head(list).count, 2);
    EXPECT_EQ(walkedTotal(list), head(list).total);
    EXPECT_EQ(itemBytes(list, 0), b);
    EXPECT_EQ(itemBytes(list, 1), c);  // item 1 is the appended one
    EXPECT_TRUE(plValidate(list));
    gmFree(list);
}

TEST(PlAppend, GrowthFailureKeepsTheCallersList)
{
    MsgRecorder rec;
    LeakCheck leaks;
    Bytes a = listItem(10, 'a'), big = listItem(400, 'z');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    // The append has to grow the block for 400 bytes, and that step fails. The null result means
    // "not appended", not "list gone": the caller keeps its handle and must still free it.
    gmFailAfter(1);
    EXPECT_EQ(plAppend(list, big.data(), 400), nullptr);
    gmFailAfter(0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
    // The block reports 20 bytes for an 18-byte list, so the end of the data has to come from the
    // header total, not the block size.
    EXPECT_EQ(gmSize(list), 20u);  // still allocated, as it was
    EXPECT_EQ(head(list).total, 18);
    EXPECT_EQ(head(list).count, 1);
    EXPECT_EQ(itemBytes(list, 0), a);
    gmFailAfter(1);
    EXPECT_EQ(plAppend(nullptr, a.data(), 10), nullptr);
    gmFailAfter(0);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(PlAppend, RefusesItemsWhoseLengthWordDisagrees)
{
    Bytes a = listItem(10, 'a');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    // The length word says 6 while the size argument says 10. Storing it would make every later
    // walk step to the wrong place, so the call is refused, as it is for a size below 4 and for a
    // null item.
    Bytes liar = listItem(10, 'x');
    int32_t wrong = 6;
    memcpy(liar.data(), &wrong, 4);
    EXPECT_EQ(plAppend(list, liar.data(), 10), nullptr);
    EXPECT_EQ(plAppend(list, a.data(), 3), nullptr);
    EXPECT_EQ(plAppend(list, nullptr, 10), nullptr);
    EXPECT_EQ(plAppend(nullptr, liar.data(), 10), nullptr);
    EXPECT_EQ(head(list).total, 18);
    EXPECT_EQ(head(list).count, 1);
    gmFree(list);
}

TEST(PlAppend, AnItemOfTheListItself)
{
    LeakCheck leaks;
    Bytes a = listItem(10, 'a');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    // The source pointer lies inside the block being grown, so plAppend has to cope with the block
    // moving before the bytes are copied. Twenty rounds raise the total from 18 to 218, enough to
    // force growth, and the last item must still equal the first.
    for (int i = 0; i < 20; ++i) {
        unsigned char* first = plLockItem(list, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(plAppend(list, first, 10), list);  // grows the block the item lies in
        gmUnlock(list);
    }
    EXPECT_EQ(plGetCount(list), 21);
    EXPECT_EQ(itemBytes(list, 20), a);
    EXPECT_TRUE(plValidate(list));
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(PlReplace, GrowShrinkAndDelete)
{
    // The totals follow from these sizes: 8+10+6+9 is 33, widening item 0 to 14 gives 37, and
    // narrowing item 1 to 4 gives 35. The items behind a replaced one must move by the same
    // difference and keep their bytes.
    Bytes a = listItem(10, 'a'), b = listItem(6, 'b'), c = listItem(9, 'c'), wide = listItem(14, 'W'), narrow = listItem(4, 'n');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    plAppend(list, b.data(), 6);
    plAppend(list, c.data(), 9);
    ASSERT_EQ(head(list).total, 33);
    EXPECT_EQ(plReplaceItem(list, 0, wide.data(), 14), list);
    EXPECT_EQ(head(list).total, 37);
    EXPECT_EQ(itemBytes(list, 0), wide);
    EXPECT_EQ(itemBytes(list, 1), b);
    EXPECT_EQ(itemBytes(list, 2), c);
    EXPECT_EQ(plReplaceItem(list, 1, narrow.data(), 4), list);
    EXPECT_EQ(head(list).total, 35);
    {
        GmLock<unsigned char> p(list);
        EXPECT_EQ(bufIsZero(p.get() + 35, 2), 1);  // the freed end is zeroed
    }
    EXPECT_EQ(itemBytes(list, 2), c);
    EXPECT_EQ(plReplaceItem(list, 5, wide.data(), 14), list);  // no item 5: unchanged
    EXPECT_EQ(head(list).total, 35);
    EXPECT_EQ(plReplaceItem(list, 0, nullptr, 0), list);      // size 0 deletes
    EXPECT_EQ(head(list).count, 2);
    // The 14-byte item is gone, so 35 drops to 21 and the narrow item moves up to index 0.
    EXPECT_EQ(head(list).total, 8 + 4 + 9);
    EXPECT_EQ(itemBytes(list, 0), narrow);
    EXPECT_TRUE(plValidate(list));
    EXPECT_EQ(plReplaceItem(nullptr, 0, wide.data(), 14), nullptr);
    gmFree(list);
}

TEST(PlReplace, GrowthFailureKeepsTheList)
{
    MsgRecorder rec;
    Bytes a = listItem(10, 'a'), big = listItem(300, 'z');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    gmFailAfter(1);
    // As with plAppend, null reports the failure while the old item and total stay in place.
    EXPECT_EQ(plReplaceItem(list, 0, big.data(), 300), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(itemBytes(list, 0), a);
    EXPECT_EQ(head(list).total, 18);
    gmFree(list);
}

TEST(PlReplace, WithABlock)
{
    LeakCheck leaks;
    Bytes a = listItem(10, 'a'), b = listItem(6, 'b');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    plAppend(list, b.data(), 6);
    // The block's own length word becomes the item's length word, so it is stored without
    // conversion. Item 1 goes from 6 to 9 bytes.
    GmHandle block = gmPrefixFromStr("text");  // 9 bytes: length word + "text\0"
    EXPECT_EQ(plReplaceItemBlock(list, 1, block), list);
    EXPECT_EQ(head(list).total, 8 + 10 + 9);
    Bytes got = itemBytes(list, 1);
    ASSERT_EQ(got.size(), 9u);
    EXPECT_STREQ(reinterpret_cast<const char*>(got.data() + 4), "text");
    gmPrefixSetSize(block, 1000);  // a length word past its block is refused
    EXPECT_EQ(plReplaceItemBlock(list, 1, block), nullptr);
    EXPECT_EQ(head(list).total, 8 + 10 + 9);
    EXPECT_EQ(plReplaceItemBlock(list, 0, nullptr), list);  // no block deletes
    EXPECT_EQ(plGetCount(list), 1);
    // Replacing copied the bytes, so the block still belongs to the test and is freed apart from
    // the list.
    gmFree(block);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(PlItems, RangeChecks)
{
    LeakCheck leaks;
    Bytes a = listItem(10, 'a'), b = listItem(5, 'b');
    GmHandle list = plAppend(nullptr, a.data(), 10);
    plAppend(list, b.data(), 5);
    {
        GmLock<unsigned char> p(list);
        // Item 0 follows the header at 8 and item 1 follows its 10 bytes at 18.
        EXPECT_EQ(plItemAt(p.get(), 0), p.get() + 8);
        EXPECT_EQ(plItemAt(p.get(), 1), p.get() + 18);
        EXPECT_EQ(plItemAt(p.get(), 2), nullptr);  // n equal to the count
        EXPECT_EQ(plItemAt(p.get(), -1), nullptr);
        EXPECT_EQ(plNextItem(p.get() + 8), p.get() + 18);
    }
    EXPECT_EQ(plLockItem(list, 2), nullptr);
    EXPECT_EQ(gmLockCount(list), 0);  // refused: left unlocked
    ASSERT_NE(plLockItem(list, 1), nullptr);
    EXPECT_EQ(gmLockCount(list), 1);  // found: locked once for the caller
    gmUnlock(list);
    // The copy is a block of its own, length word included, and the caller frees it.
    GmHandle copy = plCopyItem(list, 1);
    EXPECT_EQ(gmPrefixSize(copy), 5);
    gmFree(copy);
    EXPECT_EQ(plCopyItem(list, 2), nullptr);
    // Deleting an index outside the list is not an error: the same handle comes back and the count
    // stays 2.
    EXPECT_EQ(plDeleteItem(list, 2), list);
    EXPECT_EQ(plDeleteItem(list, -1), list);
    EXPECT_EQ(plGetCount(list), 2);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

// A null handle stands for an empty list. Calls that return a list or an item give null, the count
// is 0, and setting the kind does nothing.
TEST(PlNone, EveryOperationAcceptsNone)
{
    EXPECT_EQ(plGetCount(nullptr), 0);
    plSetKind(nullptr, 5);
    EXPECT_EQ(plDeleteItem(nullptr, 0), nullptr);
    EXPECT_EQ(plLockItem(nullptr, 0), nullptr);
    EXPECT_EQ(plCopyItem(nullptr, 0), nullptr);
    EXPECT_EQ(plItemAt(nullptr, 0), nullptr);
    EXPECT_EQ(plNextItem(nullptr), nullptr);
    EXPECT_FALSE(plValidate(nullptr));
    EXPECT_EQ(plReplaceItemBlock(nullptr, 0, nullptr), nullptr);
}

// Lists as they might arrive from a damaged file.
struct DamagedCase {
    // Shown when a check fails and also turned into the test's name, so it must be unique within
    // the table.
    const char* what;
    Bytes bytes;
};

class PlDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(PlDamaged, IsRefusedAndNeverWalkedPastItsEnd)
{
    LeakCheck leaks;
    GmHandle list = rawList(GetParam().bytes);
    EXPECT_FALSE(plValidate(list)) << GetParam().what;
    // Taken from the damaged header itself. When it reads as 0, index 0 is tried instead, so each
    // case makes at least one lookup.
    int16_t count = plGetCount(list);
    // The last item can never be reached, however the lengths lie.
    EXPECT_EQ(plLockItem(list, count > 0 ? count - 1 : 0), nullptr);
    EXPECT_EQ(gmLockCount(list), 0);
    EXPECT_EQ(plCopyItem(list, count > 0 ? count - 1 : 0), nullptr);
    // Deleting by a broken length could move bytes around or past the block, so the whole content
    // is compared afterwards.
    Bytes before = GetParam().bytes;
    plDeleteItem(list, count > 0 ? count - 1 : 0);
    {
        GmLock<unsigned char> p(list);
        EXPECT_EQ(memcmp(p.get(), before.data(), before.size()), 0);
        // A bare pointer's only limit is the list's own total length.
        if (static_cast<uint32_t>(int32At(p.get(), 0)) <= gmSize(list)) {
            // For the case with a total of 4000 in a 20-byte block this check is skipped, because
            // plItemAt sees no block size and would take that total as its limit.
            EXPECT_EQ(plItemAt(p.get(), count > 0 ? count - 1 : 0), nullptr);
        }
    }
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

// Builds a list whose total, count and item lengths may contradict each other. For the item past
// the total, the header says 18 while the second item starts at 18 and lies fully inside the
// block, so only the total can rule it out.
static Bytes damaged(int32_t total, int16_t count, std::vector<int32_t> itemLengths, size_t pad = 0)
{
    // Item bodies are 4 bytes unless the length is a sound small one; the
    // length words are then written as given.
    Bytes b = listHeader(total, count);
    for (int32_t len : itemLengths) {
        // An offset rather than a pointer, since appending may move the vector's storage.
        size_t at = b.size();
        // Lengths outside 4 to 64 get a 4-byte body, which keeps listItem within its own limit and
        // avoids allocating the huge or negative ones.
        add(b, listItem(len >= 4 && len <= 64 ? len : 4, 'd'));
        memcpy(b.data() + at, &len, 4);
    }
    b.resize(b.size() + pad, 0);
    return b;
}

INSTANTIATE_TEST_SUITE_P(Table, PlDamaged, testing::Values(
    DamagedCase{"zero-length item", damaged(8 + 4 + 4, 2, {0, 4})},
    DamagedCase{"zero-length item, count 3", damaged(8 + 4 + 4 + 4, 3, {4, 0, 4, 4})},
    DamagedCase{"one-byte item", damaged(8 + 1 + 4, 2, {1, 4})},
    DamagedCase{"three-byte item", damaged(8 + 3 + 4, 2, {3, 4})},
    DamagedCase{"item past the total", damaged(8 + 10, 2, {10, 20}, 40)},
    DamagedCase{"negative item length", damaged(8 + 10 + 4, 2, {10, -8})},
    DamagedCase{"total past the block", damaged(4000, 1, {10})},
    DamagedCase{"total below the header", damaged(4, 1, {10})},
    DamagedCase{"count past the items", damaged(8 + 10, 2, {10})},
    DamagedCase{"huge item length", damaged(8 + 10 + 4, 2, {10, 0x7FFFFFF0})}),
    [](const testing::TestParamInfo<DamagedCase>& info) {
        // Test names may not contain blanks or punctuation, so "zero-length item, count 3" becomes
        // "zero_length_item__count_3".
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(PlValidate, AcceptsSoundListsFromOutside)
{
    Bytes b = listHeader(8 + 6 + 12, 2);
    add(b, listItem(6, 'x'));
    add(b, listItem(12, 'y'));
    // The total stays 26 in a block of at least 32 bytes, so a list may be shorter than its block
    // but not longer.
    b.resize(b.size() + 6, 0xEE);  // bytes past the total belong to no item
    GmHandle list = rawList(b);
    EXPECT_TRUE(plValidate(list));
    EXPECT_EQ(itemBytes(list, 1), listItem(12, 'y'));
    gmFree(list);
    // A header alone, with total 8 and count 0, is a sound list.
    GmHandle empty = rawList(listHeader(8, 0));
    EXPECT_TRUE(plValidate(empty));
    gmFree(empty);
    // With count 1 the walk stops at 14 while the total says 20, so spare bytes inside the total
    // are refused, unlike those after it.
    GmHandle extra = rawList(damaged(8 + 6 + 6, 1, {6, 6}));  // the sum disagrees with the count
    EXPECT_FALSE(plValidate(extra));
    gmFree(extra);
    // Four bytes cannot hold the header, so the count must come back as 0 and not be read from
    // offset 6.
    GmHandle tiny = gmFromBytes("abcd", 4);
    EXPECT_FALSE(plValidate(tiny));
    EXPECT_EQ(plGetCount(tiny), 0);
    gmFree(tiny);
}

TEST(PlAppend, RefusesAListWhoseHeaderDoesNotFit)
{
    Bytes a = listItem(8, 'a');
    // The next item would be written at the total, offset 4000 of a 20-byte block. The append must
    // refuse before it grows or writes anything.
    GmHandle list = rawList(damaged(4000, 1, {10}));
    EXPECT_EQ(plAppend(list, a.data(), 8), nullptr);
    EXPECT_EQ(gmSize(list), 20u);
    gmFree(list);
}
