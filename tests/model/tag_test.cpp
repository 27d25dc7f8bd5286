/*
 * Checks the tagged list routines on small lists whose bytes can be worked out by hand. An entry
 * is a four byte tag, a two byte length and the data, so it takes 6 + n bytes; a header keeps the
 * mask of tags, the entry count and the byte total. The tests build a list inside a record, in a
 * block of its own or as a plain array, then compare entries, header, record length and block size
 * after each change. Refused and failed calls are checked for what they leave behind, and
 * LeakCheck guards tests where ownership matters.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/tag.h"
#include "tests/support/msgrecorder.h"

namespace {
// An owning record: int32 length at 0, the list header at 8, entries from 16.
const int32_t kTagHead = 8;
const int32_t kEntries = 16;

// Writes only the length, 16, which stands for a record with no entries. The list header is left
// as gmReAlloc delivers it, and the tests count on it being zero.
GmHandle makeRecord()
{
    GmHandle h = gmReAlloc(nullptr, kEntries);
    GmLock<unsigned char> p(h);
    int32_t length = kEntries;
    memcpy(p.get(), &length, 4);
    return h;
}

int32_t recLength(GmHandle h)
{
    GmLock<unsigned char> p(h);
    int32_t v;
    memcpy(&v, p.get(), 4);
    return v;
}

// Returns a copy, so the header can be read after the lock is gone, and a later set does not alter
// a copy taken before it.
TagListHead head(GmHandle h)
{
    GmLock<unsigned char> p(h);
    TagListHead t;
    memcpy(&t, p.get() + kTagHead, sizeof t);
    return t;
}

// An empty string becomes length 0, which removes the tag. The length is narrowed to 16 bits, so
// test values must stay below 32768 bytes.
GmHandle set(GmHandle h, uint32_t tag, const std::string& value)
{
    return tagSetInRec(h, true, kTagHead, kEntries, value.data(), static_cast<int16_t>(value.size()),
                       tag);
}

// The tags of the record's entries in list order.
std::vector<uint32_t> order(GmHandle h)
{
    // Walks by the header's count and the entries' own lengths without checking either, so it
    // suits only lists built by the routines under test. An entry of 3 data bytes moves the walk
    // on by 9.
    TagListHead t = head(h);
    GmLock<unsigned char> p(h);
    std::vector<uint32_t> tags;
    const unsigned char* e = p.get() + kEntries;
    for (int i = 0; i < t.count; ++i) {
        uint32_t tag;
        int16_t n;
        memcpy(&tag, e, 4);
        memcpy(&n, e + 4, 2);
        tags.push_back(tag);
        e += 6 + n;
    }
    return tags;
}

std::string value(GmHandle h, uint32_t tag)
{
    GmLock<unsigned char> p(h);
    int count = head(h).count;
    const unsigned char* d = tagFindData(p.get() + kEntries, count, tag);
    // The marker keeps an absent tag apart from any data a test stores.
    if (!d) return "<absent>";
    return std::string(reinterpret_cast<const char*>(d),
                       tagFindLen(p.get() + kEntries, count, tag));
}
}  // namespace

TEST(TagList, AddingAnAbsentTagAppendsOneEntryAndGrowsTheRecord)
{
    LeakCheck leaks;
    GmHandle h = makeRecord();
    ASSERT_EQ(set(h, 0x10, "abc"), h);
    // 16 + 3 + 6 gives 25; the second entry, with 2 data bytes, brings the record to 33.
    EXPECT_EQ(recLength(h), kEntries + 3 + 6);
    TagListHead t = head(h);
    EXPECT_EQ(t.mask, 0x10u);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(t.bytes, 9);
    {
        GmLock<unsigned char> p(h);
        const unsigned char expect[] = {0x10, 0, 0, 0, 3, 0, 'a', 'b', 'c'};
        EXPECT_EQ(memcmp(p.get() + kEntries, expect, sizeof expect), 0);
    }
    // The top bit serves as a tag too, which would go wrong if tags or the mask were handled as
    // signed numbers.
    ASSERT_EQ(set(h, 0x80000000u, "xy"), h);
    EXPECT_EQ(recLength(h), kEntries + 9 + 8);
    EXPECT_EQ(head(h).mask, 0x80000010u);
    EXPECT_EQ(value(h, 0x80000000u), "xy");
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TagList, ReplacingMovesTheEntryToTheEnd)
{
    GmHandle h = makeRecord();
    set(h, 1, "one");
    set(h, 2, "two");
    set(h, 4, "four");
    // The old entry is taken out and the new one appended, so the order 1, 2, 4 becomes 2, 4, 1.
    // The record is then 16 + 9 + 10 + 16 = 51 bytes.
    ASSERT_EQ(set(h, 1, "longer one"), h);
    EXPECT_EQ(order(h), (std::vector<uint32_t>{2, 4, 1}));
    EXPECT_EQ(value(h, 1), "longer one");
    EXPECT_EQ(recLength(h), kEntries + (6 + 3) + (6 + 4) + (6 + 10));

    // Taken while the list is at its longest. The next set brings the record from 51 to 49 bytes,
    // and the block must keep this size.
    uint32_t allocated = gmSize(h);
    ASSERT_EQ(set(h, 2, "t"), h);   // shorter: the list shrinks, the block does not
    EXPECT_EQ(order(h), (std::vector<uint32_t>{4, 1, 2}));
    EXPECT_EQ(recLength(h), kEntries + (6 + 4) + (6 + 10) + (6 + 1));
    EXPECT_EQ(head(h).bytes, (6 + 4) + (6 + 10) + (6 + 1));
    EXPECT_EQ(gmSize(h), allocated);
    EXPECT_EQ(head(h).mask, 7u);
    gmFree(h);
}

TEST(TagList, LengthZeroRemovesTheEntryAndClearsItsBit)
{
    GmHandle h = makeRecord();
    set(h, 1, "one");
    set(h, 8, "eight");
    // Only the 11 bytes of tag 8 remain, so the record ends at 27 and the mask drops from 9 to 8.
    ASSERT_EQ(set(h, 1, ""), h);
    EXPECT_EQ(order(h), (std::vector<uint32_t>{8}));
    EXPECT_EQ(head(h).mask, 8u);
    EXPECT_EQ(recLength(h), kEntries + 6 + 5);
    EXPECT_EQ(value(h, 1), "<absent>");

    ASSERT_EQ(set(h, 2, ""), h);   // absent: nothing changes
    EXPECT_EQ(order(h), (std::vector<uint32_t>{8}));
    EXPECT_EQ(head(h).mask, 8u);
    EXPECT_EQ(recLength(h), kEntries + 6 + 5);
    gmFree(h);
}

TEST(TagList, EmptyingAListInsideARecordKeepsTheRecord)
{
    LeakCheck leaks;
    GmHandle h = makeRecord();
    set(h, 0x400, "only");
    uint32_t allocated = gmSize(h);
    ASSERT_EQ(set(h, 0x400, ""), h);   // only a stand-alone list is freed when empty
    EXPECT_EQ(head(h).count, 0);
    EXPECT_EQ(head(h).bytes, 0);
    EXPECT_EQ(head(h).mask, 0u);
    EXPECT_EQ(recLength(h), kEntries);
    EXPECT_EQ(gmSize(h), allocated);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TagList, StandAloneListsAreCreatedAndFreed)
{
    LeakCheck leaks;
    int16_t count = 0, bytes = 0;
    // Removing from no list at all must not allocate one: the answer is null and the leak count
    // stays level.
    EXPECT_EQ(tagReplace(nullptr, 0, &count, &bytes, "", 0, 4), nullptr);
    EXPECT_EQ(leaks.delta(), 0);

    // Count and byte total live with the caller here and are updated through the pointers; 4 data
    // bytes and the entry head make 10.
    GmHandle h = tagReplace(nullptr, 0, &count, &bytes, "data", 4, 4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(bytes, 10);
    {
        // The braces release the lock on the list before the next tagReplace, which frees the
        // block.
        GmLock<unsigned char> p(h);
        GmHandle copy = tagFindDup(p.get(), count, 4);
        ASSERT_NE(copy, nullptr);
        GmLock<char> c(copy);
        EXPECT_EQ(std::string(c.get(), 4), "data");
        gmFree(copy);
    }
    // Null here means the last entry went and the block with it, as the zero count shows, so h
    // must not be freed again.
    EXPECT_EQ(tagReplace(h, 0, &count, &bytes, "", 0, 4), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TagList, LengthWithoutDataOnlyRemovesAndLeavesTheBitClear)
{
    GmHandle h = makeRecord();
    set(h, 1, "one");
    // A length of 5 with null data takes out the old entry and appends nothing, so no entry of
    // unset bytes appears and the mask bit goes too.
    ASSERT_EQ(tagSetInRec(h, true, kTagHead, kEntries, nullptr, 5, 1), h);
    EXPECT_EQ(head(h).count, 0);
    EXPECT_EQ(head(h).mask, 0u);
    EXPECT_EQ(recLength(h), kEntries);
    gmFree(h);
}

TEST(TagList, FindsAnswerNullForNoListOrNoMatch)
{
    // Two entries of 7 bytes each, so tag 3 begins at offset 7 and the data of tag 2 at 6. Tag 3
    // shares bits with 1 and 2, which shows whether a find compares bits or whole words.
    const unsigned char list[] = {2, 0, 0, 0, 1, 0, 'x', 3, 0, 0, 0, 1, 0, 'y'};
    EXPECT_EQ(tagFind(list, 0, 2), nullptr);
    EXPECT_EQ(tagFind(nullptr, 2, 2), nullptr);
    EXPECT_EQ(tagFind(list, 2, 1), nullptr);   // whole words: 3 is not 1
    EXPECT_EQ(tagFind(list, 2, 3), list + 7);
    EXPECT_EQ(tagFindData(list, 2, 2), list + 6);
    EXPECT_EQ(tagFindLen(list, 2, 8), 0);
    EXPECT_EQ(tagFindDup(list, 2, 8), nullptr);
    EXPECT_EQ(tagListBytes(list, 2), 14);
    EXPECT_EQ(tagListMask(list, 2), 3u);
}

TEST(TagList, FieldPropertiesNeedTheirMaskBit)
{
    unsigned char typeData[120] = {};
    const unsigned char entry[] = {0x20, 0, 0, 0, 2, 0, 'o', 'k'};
    // In this layout the mask lies at 80, the count at 84 and the entries from 100, so the data is
    // at 106. The entry is in place from the start and only the mask bit decides whether it is
    // found.
    memcpy(typeData + 100, entry, sizeof entry);
    int16_t count = 1;
    memcpy(typeData + 84, &count, 2);
    EXPECT_EQ(fldGetProp(typeData, 0x20), nullptr);   // bit clear
    EXPECT_EQ(fldGetPropLen(typeData, 0x20), 0);
    uint32_t mask = 0x20;
    memcpy(typeData + 80, &mask, 4);
    EXPECT_EQ(fldGetProp(typeData, 0x20), typeData + 106);
    EXPECT_EQ(fldGetPropLen(typeData, 0x20), 2);
    EXPECT_EQ(fldGetProp(nullptr, 0x20), nullptr);
    EXPECT_EQ(fldGetPropLen(nullptr, 0x20), 0);
}

TEST(TagList, FailedGrowthLeavesTheRecordAsItWas)
{
    LeakCheck leaks;
    GmHandle h = makeRecord();
    set(h, 1, "one");
    set(h, 2, "two");
    std::vector<unsigned char> before(gmSize(h));
    {
        GmLock<unsigned char> p(h);
        memcpy(before.data(), p.get(), before.size());
    }
    MsgRecorder rec;
    gmFailAfter(1);
    // The new list would need 16 + 9 + 51 = 76 bytes against 34 now, so the set has to allocate.
    // The failure must come before the old entry is removed, or "one" would be lost.
    EXPECT_EQ(set(h, 1, "a value that needs a bigger block than before"), nullptr);
    // Switched off before the assertions, so a failing one cannot leave later tests with failing
    // allocations.
    gmFailAfter(0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
    ASSERT_EQ(gmSize(h), before.size());
    GmLock<unsigned char> p(h);
    EXPECT_EQ(memcmp(p.get(), before.data(), before.size()), 0);
    EXPECT_EQ(value(h, 1), "one");
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TagList, HeaderOutsideTheBlockIsRefused)
{
    GmHandle h = gmReAlloc(nullptr, 4);
    // The block has 4 bytes and the header would start at 8. The refusal leaves h with the test,
    // which still frees it.
    EXPECT_EQ(tagSetInRec(h, false, 8, 16, "x", 1, 1), nullptr);
    EXPECT_EQ(tagSetInRec(nullptr, false, 0, 8, "x", 1, 1), nullptr);
    gmFree(h);
}

TEST(TagList, ListsFromFilesAreCheckedBeforeUse)
{
    // Two good entries (tags 1 and 4), 7 + 8 bytes.
    const unsigned char good[] = {1, 0, 0, 0, 1, 0, 'a', 4, 0, 0, 0, 2, 0, 'b', 'c'};
    // The bad lists agree with their headers in all other respects, so one rule decides each: here
    // 6 + 7 bytes match the 13 claimed and only the zero length is wrong.
    const unsigned char zeroLen[] = {1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 'b'};
    const unsigned char twice[] = {1, 0, 0, 0, 1, 0, 'a', 1, 0, 0, 0, 1, 0, 'b'};
    // The length bytes read as -1. A walk that added it to the entry head would move on by 5 bytes
    // and land inside the same entry.
    const unsigned char negative[] = {1, 0, 0, 0, 0xFF, 0xFF, 'a'};
    // avail is what was really read, while count, bytes and mask are the header's claims. With a
    // count of 1 the good list adds up to 7 against 15 claimed, and its tags 1 and 4 make the mask
    // 5.
    struct Case {
        const char* name;
        const unsigned char* list;
        int32_t avail;
        int count;
        int32_t bytes;
        uint32_t mask;
        bool valid;
    } cases[] = {
        {"good", good, 15, 2, 15, 5, true},
        {"empty", nullptr, 0, 0, 0, 0, true},
        {"empty with a mask", nullptr, 0, 0, 0, 1, false},
        {"sum larger than the byte count", good, 15, 2, 14, 5, false},
        {"sum smaller than the byte count", good, 15, 1, 15, 1, false},
        {"byte count beyond what was read", good, 15, 2, 16, 5, false},
        {"count beyond the list", good, 15, 3, 15, 5, false},
        {"mask missing a tag", good, 15, 2, 15, 1, false},
        {"mask with an extra tag", good, 15, 2, 15, 7, false},
        {"entry of length zero", zeroLen, 13, 2, 13, 5, false},
        {"duplicate tag", twice, 14, 2, 14, 1, false},
        {"negative length", negative, 7, 1, 7, 1, false},
        {"negative count", good, 15, -1, 15, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tagListValid(c.list, c.avail, c.count, c.bytes, c.mask), c.valid) << c.name;
}
