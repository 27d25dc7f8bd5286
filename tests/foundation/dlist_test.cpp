/*
 * Checks the functions that edit delimiter-separated lists held in global memory blocks. A test
 * builds a list from a literal, calls the function, and reads the block back as text. Many calls
 * also compare the returned handle, because an edit normally keeps the block it was given. A null
 * handle is a list without a block and stays distinct from a block whose text is empty. The tests
 * own the blocks and free them, and the no-memory tests arm gmFailAfter before a call and switch
 * it off with 0.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/dlist.h"
#include "tests/support/msgrecorder.h"

namespace {
// The text of a list block; none reads as "<none>".
std::string text(GmHandle h)
{
    // The marker keeps a null handle apart from a block that holds "", since several tests depend
    // on which of the two comes back.
    if (!h) return "<none>";
    GmLock<char> p(h);
    // The std::string is built before p goes out of scope, so the text is copied while the block
    // is still locked.
    return p.get();
}

// A list block from a text; "" gives none, as gmFromStr does.
GmHandle list(const char* s) { return gmFromStr(s); }
}  // namespace

TEST(DlAppend, AddsItemAndDelimiter)
{
    LeakCheck leaks;
    GmHandle h = list("A|");
    EXPECT_EQ(dlAppend(h, '|', "B"), h);
    EXPECT_EQ(text(h), "A|B|");
    // An empty or null item adds nothing, not even a delimiter, and the same handle still comes
    // back.
    EXPECT_EQ(dlAppend(h, '|', ""), h);
    EXPECT_EQ(dlAppend(h, '|', nullptr), h);
    EXPECT_EQ(text(h), "A|B|");
    GmHandle t = list("A");  // typed without the trailing delimiter
    // The append writes the item straight after the existing text and does not supply a missing
    // delimiter, so "A" and "B" run together as "AB|".
    dlAppend(t, '|', "B");
    EXPECT_EQ(text(t), "AB|");
    gmFree(t);
    gmFree(h);
    // Without a list the append makes a new block, which the caller must free.
    GmHandle n = dlAppend(nullptr, '|', "B");
    EXPECT_EQ(text(n), "B|");
    gmFree(n);
    EXPECT_EQ(dlAppend(nullptr, '|', ""), nullptr);  // an empty list stays no block
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DlAppend, NoMemoryLeavesTheListAndAnswersIt)
{
    MsgRecorder rec;
    GmHandle h = list("abc|");  // 8-byte block: a long item needs growth
    // The argument is the number of the allocation that fails, so 1 hits the next one. It is armed
    // again before each call. "abc|" takes 5 bytes with its NUL, and "a-longer-item|" adds 14,
    // which is more than the 8-byte block holds.
    gmFailAfter(1);
    EXPECT_EQ(dlAppend(h, '|', "a-longer-item"), h);
    EXPECT_EQ(text(h), "abc|");
    gmFailAfter(1);
    EXPECT_EQ(dlPrepend(h, '|', "a-longer-item"), h);
    EXPECT_EQ(text(h), "abc|");
    gmFailAfter(1);
    EXPECT_EQ(dlAppend(nullptr, '|', "x"), nullptr);
    gmFailAfter(0);
    // Each of the three failed calls reports once.
    EXPECT_EQ(rec.count(), 3u);
    gmFree(h);
}

TEST(DlAppend, UniqueIgnoresCase)
{
    GmHandle h = list("Name|Date|");
    // "date" equals "Date" when case is ignored, so nothing is added and the spelling already in
    // the list stays.
    EXPECT_EQ(dlAppendUnique(h, '|', "date"), h);
    EXPECT_EQ(text(h), "Name|Date|");
    dlAppendUnique(h, '|', "Time");
    EXPECT_EQ(text(h), "Name|Date|Time|");
    gmFree(h);
    GmHandle n = dlAppendUnique(nullptr, '|', "x");
    EXPECT_EQ(text(n), "x|");
    gmFree(n);
}

TEST(DlPrepend, InsertsInFront)
{
    const char item[] = "Z";
    GmHandle h = list("a|b|");
    EXPECT_EQ(dlPrepend(h, '|', item), h);
    EXPECT_EQ(text(h), "Z|a|b|");
    // The delimiter has to go in behind the new item, yet the caller's own buffer must come back
    // unchanged.
    EXPECT_STREQ(item, "Z");
    EXPECT_EQ(dlPrepend(h, '|', ""), h);
    EXPECT_EQ(text(h), "Z|a|b|");
    gmFree(h);
    GmHandle n = dlPrepend(nullptr, '\n', "first");
    EXPECT_EQ(text(n), "first\n");
    gmFree(n);
}

TEST(DlAppendDelim, AlwaysAddsOne)
{
    GmHandle h = list("a|");
    // Unlike dlAppend with an empty item, this adds a delimiter even after a trailing one, so "a|"
    // becomes "a||" and gains an empty item.
    dlAppendDelim(h, '|');
    EXPECT_EQ(text(h), "a||");
    gmFree(h);
    GmHandle n = dlAppendDelim(nullptr, '@');
    EXPECT_EQ(text(n), "@");
    gmFree(n);
}

// One row: the list, the item to remove, and the text expected in the block afterwards.
struct RemoveCase {
    const char* before;
    const char* item;
    const char* after;
};

TEST(DlRemove, Table)
{
    const RemoveCase cases[] = {
        {"a|B|c|", "b", "a|c|"},
        {"a|c", "c", "a|"},       // a last item without delimiter is cut off
        {"a|b|a|", "A", "b|a|"},  // the first match only
        {"a||b|", "b", "a||"},
        {"ab|b|", "b", "ab|"},    // whole items only
        {"a|b|", "x", "a|b|"},
        {"a|b|", "", "a|b|"},
        {"only", "ONLY", ""},
    };
    for (const RemoveCase& c : cases) {
        GmHandle h = list(c.before);
        // The handle must survive even when the last item goes: "only" leaves a block holding "",
        // not a null handle.
        EXPECT_EQ(dlRemove(h, '|', c.item), h);
        EXPECT_EQ(text(h), c.after) << c.before << " - " << c.item;
        gmFree(h);
    }
    EXPECT_EQ(dlRemove(nullptr, '|', "a"), nullptr);
}

TEST(DlRemoveItems, RemovesEveryItemOfTheOther)
{
    LeakCheck leaks;
    GmHandle h = list("a|b|c|d|");
    // "D" removes "d" because case is ignored, "x" matches nothing, the empty item is passed over,
    // and "b" counts although no delimiter follows it.
    GmHandle other = list("D|x||b");
    EXPECT_EQ(dlRemoveItems(h, other, '|'), h);
    EXPECT_EQ(text(h), "a|c|");
    EXPECT_EQ(text(other), "D|x||b");
    EXPECT_EQ(dlRemoveItems(h, nullptr, '|'), h);  // nothing to remove: the list is kept
    EXPECT_EQ(text(h), "a|c|");
    EXPECT_EQ(dlRemoveItems(nullptr, other, '|'), nullptr);
    // Both arguments are the same block here, so the list of items to remove shrinks or moves if
    // it is read while the first list is being edited.
    EXPECT_EQ(dlRemoveItems(h, h, '|'), h);         // from itself: all gone
    EXPECT_EQ(text(h), "");
    gmFree(h);
    gmFree(other);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DlIntersect, KeepsItemsTheOtherHoldsInOrder)
{
    GmHandle h = list("a|B|c||d|");
    GmHandle other = list("d|b|");
    // Starts at a value no count can have, so a call that leaves it unwritten is noticed.
    int16_t count = -1;
    // The result says whether anything was dropped. "a", "c" and the empty item go, while "B" and
    // "d" keep the first list's order and spelling. The text is rebuilt without a trailing
    // delimiter.
    EXPECT_TRUE(dlIntersect(h, other, '|', &count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text(h), "B|d");
    EXPECT_FALSE(dlIntersect(h, other, '|', &count));  // nothing more to drop
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text(h), "B|d");
    EXPECT_TRUE(dlIntersect(h, nullptr, '|', &count));  // the other holds nothing
    EXPECT_EQ(count, 0);
    EXPECT_EQ(text(h), "");
    EXPECT_FALSE(dlIntersect(nullptr, other, '|', &count));
    EXPECT_EQ(count, 0);
    gmFree(h);
    gmFree(other);
}

TEST(DlIntersect, WithItselfDropsNothing)
{
    LeakCheck leaks;
    GmHandle h = list("x|y|");
    int16_t count = 0;
    // Nothing is dropped, so the answer is false, yet the text still loses its trailing delimiter:
    // "x|y|" becomes "x|y".
    EXPECT_FALSE(dlIntersect(h, h, '|', &count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text(h), "x|y");
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DlJoin, OneDelimiterBetween)
{
    LeakCheck leaks;
    struct { const char* first; const char* second; const char* joined; } cases[] = {
        {"a|", "x|", "a|x|"}, {"a", "x|", "a|x|"}, {"a|b", "x", "a|b|x"},
    };
    for (auto& c : cases) {
        GmHandle h = list(c.first);
        GmHandle o = list(c.second);
        // The join edits h in place and adds a delimiter only where h lacks one. The end of the
        // second list is taken as it stands, so "a|b" and "x" give "a|b|x". Both blocks remain the
        // test's to free.
        EXPECT_EQ(dlJoin(h, o, '|'), h);
        EXPECT_EQ(text(h), c.joined);
        gmFree(h);
        gmFree(o);
    }
    GmHandle x = list("x|");
    GmHandle fromNone = dlJoin(nullptr, x, '|');  // the empty list joined: a new copy
    EXPECT_NE(fromNone, x);
    EXPECT_EQ(text(fromNone), "x|");
    gmFree(fromNone);
    GmHandle emptied = list("e|");
    // list("") would give a null handle, so cutting at item 0 is the way to get a block with empty
    // text. Joining to it must not put a delimiter in front.
    dlTruncate(emptied, '|', 0);  // a block holding the empty text
    EXPECT_EQ(dlJoin(emptied, x, '|'), emptied);
    EXPECT_EQ(text(emptied), "x|");
    EXPECT_EQ(dlJoin(emptied, nullptr, '|'), emptied);  // the first list is kept
    // Source and target are one block, which may grow during the join, and the text must be
    // doubled exactly once.
    EXPECT_EQ(dlJoin(emptied, emptied, '|'), emptied);
    EXPECT_EQ(text(emptied), "x|x|");
    gmFree(emptied);
    gmFree(x);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DlTruncate, CutsAtTheStartOfItemN)
{
    // n is the zero-based item at which the cut falls, and so also the number of items kept. In
    // "a|b|c|" item 2 starts at offset 4, leaving "a|b|". If there is no item n, or n is negative,
    // the list is unchanged.
    struct { const char* before; int16_t n; const char* after; } cases[] = {
        {"a|b|c|", 2, "a|b|"}, {"a|b|c", 2, "a|b|"}, {"a|b|c|", 0, ""},
        {"a|b|", 2, "a|b|"}, {"a|b|", 5, "a|b|"}, {"a|b|", -1, "a|b|"},
    };
    for (auto& c : cases) {
        GmHandle h = list(c.before);
        EXPECT_EQ(dlTruncate(h, '|', c.n), h);
        EXPECT_EQ(text(h), c.after) << c.before << " " << c.n;
        gmFree(h);
    }
    EXPECT_EQ(dlTruncate(nullptr, '|', 1), nullptr);
}

TEST(DlSort, Table)
{
    // Order ignores case, and the result ends with a delimiter only if the input did: "b|A|c"
    // sorted downwards gives "c|b|A".
    struct { const char* before; bool ascending; const char* after; } cases[] = {
        {"b|A|c|", true, "A|b|c|"},
        {"b|A|c", false, "c|b|A"},
        {"b||a|", true, "a|b|"},      // empty items are absent
        {"zeta", true, "zeta"},
        {"Beta\nalpha\nGamma\n", true, "alpha\nBeta\nGamma\n"},
    };
    for (auto& c : cases) {
        char delim = strchr(c.before, '\n') ? '\n' : '|';
        GmHandle h = list(c.before);
        EXPECT_EQ(dlSort(h, delim, c.ascending), 1);
        EXPECT_EQ(text(h), c.after) << c.before;
        gmFree(h);
    }
    EXPECT_EQ(dlSort(nullptr, '|', true), 0);
    GmHandle emptied = list("a|");
    dlTruncate(emptied, '|', 0);
    EXPECT_EQ(dlSort(emptied, '|', true), 0);
    gmFree(emptied);
}

TEST(DlSort, NoMemoryLeavesTheList)
{
    MsgRecorder rec;
    GmHandle h = list("b|a|");
    // The sort allocates twice, first a copy of the text and then an array of pointers. This makes
    // the first one fail.
    gmFailAfter(1);
    EXPECT_EQ(dlSort(h, '|', true), 0);
    gmFailAfter(2);  // the copy succeeds, the pointer array does not
    EXPECT_EQ(dlSort(h, '|', true), 0);
    gmFailAfter(0);
    EXPECT_EQ(text(h), "b|a|");
    EXPECT_EQ(rec.count(), 2u);
    gmFree(h);
}

TEST(DlCompare, AscendingAndDescending)
{
    const char* a = "apple";
    const char* b = "BANANA";
    // The comparators take pointers to string pointers, as qsort passes array elements. Compared
    // by byte, "BANANA" would come before "apple", because capitals have lower codes, so the sign
    // shows that case is ignored.
    EXPECT_LT(dlCmpAsc(&a, &b), 0);
    EXPECT_GT(dlCmpDesc(&a, &b), 0);
    const char* c = "APPLE";
    EXPECT_EQ(dlCmpAsc(&a, &c), 0);
}

TEST(DlBlocks, UnterminatedBlockIsNoList)
{
    GmHandle raw = gmFromBytes("abcd", 4);  // fills its block, no NUL
    // Without a NUL inside the block there is no end of text to find, so the list functions must
    // leave it alone: append changes nothing, the count is 0 and the sort reports 0.
    EXPECT_EQ(dlAppend(raw, '|', "x"), raw);
    EXPECT_EQ(dlCountItems(raw, '|'), 0);
    EXPECT_EQ(dlSort(raw, '|', true), 0);
    GmLock<char> p(raw);
    // Compares exactly four bytes, because text() would read on until it met a NUL.
    EXPECT_EQ(memcmp(p.get(), "abcd", 4), 0);
    gmFree(raw);
}
