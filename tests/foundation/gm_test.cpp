/*
 * Exercises memory blocks reached through handles: growing, copying, byte edits, blocks that begin
 * with a length word, and element arrays, plus the plain buffer and array helpers. Calls that may
 * grow or free a block answer the handle to use next, and null stands for a failure or for nothing
 * left. Content is read through a lock, and a LeakCheck delta is compared with the number of
 * blocks still held. Allocation failures are injected with gmFailAfter and seen through a
 * MsgRecorder.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/gm.h"
#include "tests/support/msgrecorder.h"

TEST(GmReAlloc, RoundsZeroFillsAndNeverShrinks)
{
    LeakCheck leaks;
    // Sizes round up to a multiple of four, so 5 bytes give a block of 8.
    GmHandle h = gmReAlloc(nullptr, 5);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(gmSize(h), 8u);
    {
        GmLock<unsigned char> p(h);
        EXPECT_EQ(bufIsZero(p.get(), 8), 1);
        p.get()[0] = 42;
    }
    EXPECT_EQ(gmReAlloc(h, 6), h);
    EXPECT_EQ(gmSize(h), 8u);
    EXPECT_EQ(static_cast<unsigned char*>(gmLock(h))[0], 42);
    gmUnlock(h);
    EXPECT_EQ(gmReAlloc(h, 8), h);
    EXPECT_EQ(gmReAlloc(h, 3), h);
    EXPECT_EQ(gmSize(h), 8u);
    // Size 0 frees the block, so h must not be used after this.
    EXPECT_EQ(gmReAlloc(h, 0), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmReAlloc, GrowthKeepsTheHandleAndZeroFillsTheNewBytes)
{
    GmHandle h = gmFromBytes("abcd", 4);
    GmHandle grown = gmReAlloc(h, 4000);
    EXPECT_EQ(grown, h);
    GmLock<unsigned char> p(h);
    EXPECT_EQ(memcmp(p.get(), "abcd", 4), 0);
    EXPECT_EQ(bufIsZero(p.get() + 4, 3996), 1);
    gmFree(h);
}

TEST(GmReAlloc, InjectedFailureReportsOnceAndKeepsTheOldBlock)
{
    msgInit(nullptr, "Zolt");
    MsgRecorder rec;
    GmHandle h = gmFromBytes("keep", 4);
    // Armed after gmFromBytes, so the growth to 64 bytes is the allocation that fails.
    gmFailAfter(1);
    EXPECT_EQ(gmReAlloc(h, 64), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
    EXPECT_EQ(rec.last().caption, "Zolt Error");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    // The caller still owns h after a failed growth, so storing the null answer in h would lose
    // the block.
    EXPECT_EQ(gmSize(h), 4u);
    GmLock<char> p(h);
    EXPECT_EQ(memcmp(p.get(), "keep", 4), 0);
    gmFree(h);
    msgInit(nullptr, nullptr);
}

TEST(GmReAlloc, InjectionCountsAllocationsFromNow)
{
    MsgRecorder rec;
    // The count starts at this call and the failure happens once: a succeeds, b fails, c succeeds
    // again.
    gmFailAfter(2);
    GmHandle a = gmReAlloc(nullptr, 4);
    GmHandle b = gmReAlloc(nullptr, 4);
    GmHandle c = gmReAlloc(nullptr, 4);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(rec.count(), 1u);
    gmFree(a);
    gmFree(c);
}

TEST(GmReAlloc, NegativeSizeFailsLikeAnyOtherAndKeepsTheBlock)
{
    MsgRecorder rec;
    LeakCheck leaks;
    GmHandle h = gmFromBytes("keep", 4);
    // A negative size is no request to free: it is more than can be had.
    EXPECT_EQ(gmReAlloc(h, -4), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
    // The one live block is h: the refused size freed nothing.
    EXPECT_EQ(leaks.delta(), 1);
    EXPECT_EQ(gmSize(h), 4u);
    {
        GmLock<char> p(h);
        ASSERT_TRUE(p);
        EXPECT_EQ(memcmp(p.get(), "keep", 4), 0);
    }
    EXPECT_EQ(gmReAlloc(nullptr, INT32_MIN), nullptr);
    EXPECT_EQ(rec.count(), 2u);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmGrowStep, GrowsInSteps)
{
    GmHandle h = gmReAlloc(nullptr, 100);
    EXPECT_EQ(gmGrowStep(h, 90, 32), h);
    EXPECT_EQ(gmSize(h), 100u);
    // Growth adds whole steps to the present size: 100 + 32 = 132 is short of 150, so it becomes
    // 164.
    EXPECT_EQ(gmGrowStep(h, 150, 32), h);
    EXPECT_EQ(gmSize(h), 164u);
    gmFree(h);
    GmHandle n = gmGrowStep(nullptr, 10, 32);
    EXPECT_EQ(gmSize(n), 32u);
    gmFree(n);
}

TEST(GmScratch, TakeAndRelease)
{
    LeakCheck leaks;
    // Passing true takes the scratch block; size 0 with false releases it and answers null.
    char* p = static_cast<char*>(gmScratch(32, true));
    ASSERT_NE(p, nullptr);
    strcpy(p, "scratch");
    EXPECT_EQ(gmScratch(0, false), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmScratch, TakingSizeZeroFreesItAndLeavesNothingToRelease)
{
    LeakCheck leaks;
    ASSERT_NE(gmScratch(32, true), nullptr);
    EXPECT_EQ(gmScratch(0, true), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
    GmHandle other = gmReAlloc(nullptr, 8);  // may take the freed block's place
    EXPECT_EQ(gmScratch(0, false), nullptr);
    EXPECT_EQ(gmSize(other), 8u);            // the release freed nothing else
    EXPECT_NE(gmScratch(16, true), nullptr);
    gmScratch(0, false);
    gmFree(other);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmBlocks, FromStringsAndBytes)
{
    EXPECT_EQ(gmFromStr(""), nullptr);
    EXPECT_EQ(gmFromStr(nullptr), nullptr);
    EXPECT_EQ(gmFromBytes("x", 0), nullptr);
    EXPECT_EQ(gmPrefixFromStr(""), nullptr);
    GmHandle s = gmFromStr("ab");
    // Two characters and the terminator make 3 bytes, rounded up to 4.
    EXPECT_EQ(gmSize(s), 4u);
    s = gmStrCat(s, "cde");
    EXPECT_STREQ(static_cast<char*>(gmLock(s)), "abcde");
    gmUnlock(s);
    EXPECT_EQ(gmStrCat(s, ""), s);
    GmHandle t = gmStrCat(nullptr, "new");
    EXPECT_STREQ(static_cast<char*>(gmLock(t)), "new");
    gmUnlock(t);
    GmHandle d = gmDup(s);
    EXPECT_NE(d, s);
    EXPECT_EQ(gmSize(d), gmSize(s));
    EXPECT_STREQ(static_cast<char*>(gmLock(d)), "abcde");
    gmUnlock(d);
    gmFree(s);
    gmFree(t);
    gmFree(d);
    EXPECT_EQ(gmDup(nullptr), nullptr);
}

TEST(GmBlocks, CopyAndCopyOrFree)
{
    LeakCheck leaks;
    GmHandle target = gmFromBytes("12345678", 8);
    GmHandle empty = nullptr;
    // An empty source answers null but leaves target allocated, unlike gmCopyOrFree below.
    EXPECT_EQ(gmCopy(target, empty), nullptr);
    EXPECT_EQ(gmSize(target), 8u);
    GmHandle src = gmFromBytes("ab", 2);  // 4-byte block
    EXPECT_EQ(gmCopy(target, src), target);
    GmLock<char> p(target);
    // The whole 4-byte source block is copied, padding included, and the target's tail stays. The
    // literal is split because \05678 would begin with the octal escape \056.
    EXPECT_EQ(memcmp(p.get(), "ab\0\0" "5678", 8), 0);
    EXPECT_EQ(gmCopyOrFree(target, empty), nullptr);  // frees target
    gmFree(src);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmBytes, WriteBytesCreatesAndZeroFillsTheGap)
{
    // Null creates the block, which must reach 10 + 3 = 13 bytes; bytes 0 to 9 were never written
    // and must read as zero.
    GmHandle h = gmWriteBytes(nullptr, 10, "xyz", 3);
    ASSERT_NE(h, nullptr);
    EXPECT_GE(gmSize(h), 13u);
    GmLock<char> p(h);
    EXPECT_EQ(bufIsZero(p.get(), 10), 1);
    EXPECT_EQ(memcmp(p.get() + 10, "xyz", 3), 0);
    EXPECT_EQ(gmWriteBytes(h, 0, "q", 0), h);
    gmFree(h);
}

TEST(GmBytes, ReplaceBytesGrowsAndShifts)
{
    GmHandle h = gmFromBytes("abcdef", 6);
    // Arguments are the content length, the offset, the bytes removed, then the new bytes and
    // their count: 6 - 2 + 4 leaves 8 bytes of content.
    h = gmReplaceBytes(h, 6, 2, 2, "WXYZ", 4);  // ab|cd|ef -> abWXYZef
    ASSERT_NE(h, nullptr);
    GmLock<char> p(h);
    EXPECT_EQ(memcmp(p.get(), "abWXYZef", 8), 0);
    gmFree(h);
}

TEST(GmBytes, ReplaceBytesRefusesAContentLongerThanItsBlock)
{
    GmHandle h = gmFromBytes("abcdef", 6);  // 8-byte block
    EXPECT_EQ(gmReplaceBytes(h, 100, 0, 4, "x", 1), nullptr);
    EXPECT_EQ(gmSize(h), 8u);
    GmLock<char> p(h);
    EXPECT_EQ(memcmp(p.get(), "abcdef\0\0", 8), 0);
    gmFree(h);
}

// One deletion on the 8 bytes abcdefgh. length is how many of them count as content, while after
// gives all 8, so a write beyond length shows up.
struct DeleteCase {
    uint32_t length, offset, n;
    int32_t answer;
    const char* after;
};

class BufDeleteRange : public testing::TestWithParam<DeleteCase> {};

TEST_P(BufDeleteRange, Cases)
{
    const DeleteCase& c = GetParam();
    char buf[8];
    memcpy(buf, "abcdefgh", 8);
    EXPECT_EQ(bufDeleteRange(buf, c.length, c.offset, c.n), c.answer);
    EXPECT_EQ(memcmp(buf, c.after, 8), 0);
}

// In the middle case b and c go, def moves down to offset 1, the two freed bytes become zero, and
// gh stays because it lies beyond length 6.
INSTANTIATE_TEST_SUITE_P(Table, BufDeleteRange, testing::Values(
    DeleteCase{6, 6, 2, 0, "abcdefgh"},          // offset at the length: nothing
    DeleteCase{6, 1, 0, 0, "abcdefgh"},          // n = 0: nothing
    DeleteCase{6, 1, 2, 2, "adef\0\0gh"},        // middle
    DeleteCase{6, 4, 5, 5, "abcd\0\0gh"}));      // past the end clamps, answers n

TEST(Buf, InsertReplaceCompare)
{
    char buf[16] = "abcdef";
    // The buffer needs room for the longer content, here 6 + 2 = 8 of its 16 bytes.
    bufInsertBytes(buf, 6, 2, "XY", 2);
    EXPECT_EQ(memcmp(buf, "abXYcdef", 8), 0);
    // The position is a pointer here, not an offset; 8 - 2 + 1 gives the new length 7.
    int32_t len = bufReplaceBytes(buf, 8, buf + 2, 2, "Q", 1);
    EXPECT_EQ(len, 7);
    EXPECT_EQ(memcmp(buf, "abQcdef", 7), 0);
    EXPECT_EQ(bufCompare("abc", "abd", 3), 'c' - 'd');
    EXPECT_EQ(bufCompare("\x80", "\x01", 1), -128 - 1);  // signed characters
    EXPECT_EQ(bufIsZero("", 0), 1);
}

TEST(GmPrefix, BuildCompareDup)
{
    LeakCheck leaks;
    // The length word takes 4 bytes and counts itself, so empty content has size 4, and "abc" with
    // its terminator has 8. Zero bytes still make a block here, while gmPrefixFromStr answers null
    // for an empty string.
    GmHandle e = gmPrefixFromBytes("x", 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(gmSize(e), 4u);
    EXPECT_EQ(gmPrefixSize(e), 4);
    GmHandle s = gmPrefixFromStr("abc");
    EXPECT_EQ(gmPrefixSize(s), 8);
    EXPECT_EQ(gmPrefixCompare(s, s), 0);
    EXPECT_EQ(gmPrefixCompare(s, e), 1);
    EXPECT_EQ(gmPrefixCompare(s, nullptr), 1);
    GmHandle d = gmPrefixDup(s);
    EXPECT_EQ(gmPrefixCompare(s, d), 0);
    EXPECT_EQ(gmSize(d), 8u);
    d = gmPrefixAppend(d, "de", 2);
    EXPECT_EQ(gmPrefixSize(d), 10);
    EXPECT_NE(gmPrefixCompare(s, d), 0);
    // A length of 0 is less than the word itself takes, so there is nothing to duplicate; the
    // block must still be freed.
    gmPrefixSetSize(e, 0);
    EXPECT_EQ(gmPrefixDup(e), nullptr);
    gmFree(e);
    gmFree(s);
    gmFree(d);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmPrefix, LengthWordLargerThanItsBlockNeverOverReads)
{
    GmHandle a = gmPrefixFromStr("abc");
    GmHandle b = gmPrefixFromStr("abc");
    // The word now claims 1000 bytes in an 8-byte block. Comparison reports a difference in either
    // order and duplication answers null, rather than follow the claim past the block's end.
    gmPrefixSetSize(b, 1000);
    EXPECT_EQ(gmPrefixCompare(a, b), 1);
    EXPECT_EQ(gmPrefixCompare(b, a), 1);
    EXPECT_EQ(gmPrefixDup(b), nullptr);
    gmFree(a);
    gmFree(b);
}

TEST(GmPrefix, WrapAndCopy)
{
    GmHandle w = gmPrefixWrap(nullptr);
    EXPECT_EQ(gmPrefixSize(w), 4);
    GmHandle plain = gmFromBytes("abcd", 4);
    // Wrapping puts the length word in front and moves the 4 bytes to offset 4, so the size is 4 +
    // 4 = 8.
    plain = gmPrefixWrap(plain);
    EXPECT_EQ(gmPrefixSize(plain), 8);
    EXPECT_EQ(memcmp(static_cast<char*>(gmLock(plain)) + 4, "abcd", 4), 0);
    gmUnlock(plain);
    GmHandle t = gmPrefixCopy(w, plain);
    EXPECT_EQ(t, w);
    EXPECT_EQ(gmPrefixCompare(t, plain), 0);
    GmHandle empty = gmPrefixFromBytes(nullptr, 0);
    gmPrefixSetSize(empty, 0);
    EXPECT_EQ(gmPrefixCopy(t, empty), nullptr);  // frees the target
    // The copy above already freed the block that t and w both name, so neither may be freed here.
    gmFree(plain);
    gmFree(empty);
}

TEST(GmElem, PutGetDeletePop)
{
    LeakCheck leaks;
    GmHandle h = nullptr;
    int32_t count = 0;
    for (int32_t v : {10, 20, 30}) {
        // The caller keeps the count; writing at index count appends, and the first put creates
        // the block.
        h = gmPutElem(h, count, &v, 4);
        ASSERT_NE(h, nullptr);
        ++count;
    }
    int32_t out = 0;
    EXPECT_EQ(gmGetElem(h, count, 1, &out, 4), 1);
    EXPECT_EQ(out, 20);
    EXPECT_EQ(gmGetElem(h, count, -1, &out, 4), 0);
    EXPECT_EQ(gmGetElem(h, count, count, &out, 4), 0);
    gmDeleteElem(h, count, count, 4);  // index = count: nothing
    EXPECT_EQ(gmGetElem(h, count, 2, &out, 4), 1);
    EXPECT_EQ(out, 30);
    // Deletion shifts 20 and 30 down but gets the count by value, so the caller lowers it.
    // gmPopElem takes a pointer and lowers the count itself.
    gmDeleteElem(h, count, 0, 4);
    --count;
    EXPECT_EQ(gmGetElem(h, count, 0, &out, 4), 1);
    EXPECT_EQ(out, 20);
    EXPECT_EQ(gmPopElem(&h, &count, &out, 4, true), 1);
    EXPECT_EQ(out, 30);
    EXPECT_EQ(gmPopElem(&h, &count, &out, 4, true), 1);
    EXPECT_EQ(out, 20);
    // Popping the final element freed the block and cleared h, so no gmFree follows.
    EXPECT_EQ(h, nullptr);
    out = 99;
    EXPECT_EQ(gmPopElem(&h, &count, &out, 4, true), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmElem, PopOnZeroCountKeepsTheHandle)
{
    GmHandle h = gmReAlloc(nullptr, 8);
    int32_t count = 0, out = 5;
    // With no element to pop the block stays, unlike after a pop that takes the final element.
    EXPECT_EQ(gmPopElem(&h, &count, &out, 4, true), 0);
    EXPECT_EQ(out, 0);
    EXPECT_NE(h, nullptr);
    gmFree(h);
}

TEST(Arr, MoveElem)
{
    int32_t v[5] = {0, 1, 2, 3, 4};
    // Arguments are the count, from, to and element size. The target is an index in the result: 2
    // and 3 close up and 1 lands at index 3.
    arrMoveElem(v, 5, 1, 3, 4);
    EXPECT_EQ(std::vector<int32_t>(v, v + 5), (std::vector<int32_t>{0, 2, 3, 1, 4}));
    arrMoveElem(v, 5, 4, 0, 4);
    EXPECT_EQ(std::vector<int32_t>(v, v + 5), (std::vector<int32_t>{4, 0, 2, 3, 1}));
}

TEST(Arr, IndexAtPos)
{
    const int32_t widths[] = {10, 20};
    // Cells start at 100 and include their left edge but not their right: 100 to 109 is index 0,
    // 110 to 129 index 1. Before the start is -1, and past the end is the count, 2.
    struct { int32_t pos; int16_t index; } cases[] = {{99, -1}, {100, 0}, {109, 0}, {110, 1}, {129, 1}, {130, 2}};
    for (auto& c : cases) EXPECT_EQ(arrIndexAtPos(c.pos, 100, widths, 2), c.index) << c.pos;
}

TEST(Arr, SortInts)
{
    int32_t v[] = {5, -3, 9, 0, -3};
    arrSortInts(v, 5);
    EXPECT_EQ(std::vector<int32_t>(v, v + 5), (std::vector<int32_t>{-3, -3, 0, 5, 9}));
}

TEST(GmNone, EveryOperationAcceptsNone)
{
    EXPECT_EQ(gmLock(nullptr), nullptr);
    gmUnlock(nullptr);
    EXPECT_EQ(gmSize(nullptr), 0u);
    gmZero(nullptr);
    EXPECT_EQ(gmPrefixSize(nullptr), 0);
    EXPECT_EQ(gmPrefixDup(nullptr), nullptr);
    EXPECT_EQ(gmCopy(nullptr, nullptr), nullptr);
    int32_t out;
    EXPECT_EQ(gmGetElem(nullptr, 3, 0, &out, 4), 0);
    gmDeleteElem(nullptr, 3, 0, 4);
    // No block is created here, unlike gmWriteBytes, which makes one when given null.
    EXPECT_EQ(gmReplaceBytes(nullptr, 0, 0, 0, "a", 1), nullptr);
}
