/*
 * Checks the functions that read delimiter-separated lists: counting, stepping, finding, copying
 * items out, splitting into pointers and filling a list box. Several come in pairs, one taking a
 * plain string and one taking a memory handle, and both forms must treat null as an empty list.
 * Two ways of numbering items appear: access by position counts empty items, while counting and
 * searching skip them. Blocks returned by the copying and splitting functions belong to the
 * caller.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dlist.h"
#include "tests/support/msgrecorder.h"

namespace {
// Returns a copy of the block's text, with a marker for a null handle so that "no block" and
// "empty text" compare as different.
std::string delimText(GmHandle h)
{
    if (!h) return "<none>";
    GmLock<char> p(h);
    return p.get();
}
}  // namespace

TEST(DlCount, NonEmptyItemsOnly)
{
    // Only items with at least one character count, and a trailing delimiter makes no difference:
    // "a||b|" and "A|B" both give 2, "|||" gives 0.
    struct { const char* text; int16_t count; } cases[] = {
        {"a||b|", 2}, {"|a", 1}, {"", 0}, {"A|B|", 2}, {"A|B", 2}, {"|||", 0}, {"abc", 1},
    };
    for (auto& c : cases) EXPECT_EQ(strCountItems(c.text, '|'), c.count) << c.text;
    EXPECT_EQ(strCountItems(nullptr, '|'), 0);
    GmHandle h = gmFromStr("x\ny\n");
    EXPECT_EQ(dlCountItems(h, '\n'), 2);
    gmFree(h);
    EXPECT_EQ(dlCountItems(nullptr, '|'), 0);
}

TEST(DlStep, ItemLengthAndNext)
{
    const char* s = "ab|cde|";
    EXPECT_EQ(dlItemLength(s, '|'), 2);
    EXPECT_EQ(dlItemLength("abc", '|'), 3);
    EXPECT_EQ(dlItemLength(nullptr, '|'), 0);
    // The step goes to the character after the next delimiter: in "ab|cde|" that is offset 3, the
    // "c".
    EXPECT_EQ(dlNext(s, '|'), s + 3);
    EXPECT_EQ(dlNext(s + 3, '|'), nullptr);  // nothing follows the last delimiter
    EXPECT_EQ(dlNext("abc", '|'), nullptr);
    EXPECT_EQ(dlNext(static_cast<const char*>(nullptr), '|'), nullptr);
}

TEST(DlStep, ItemAt)
{
    const char* ab = "a|b|";
    const char* abc = "a|b|c";
    const char* gap = "a||c";
    EXPECT_EQ(strItemAt(ab, '|', 0), ab);
    EXPECT_EQ(strItemAt(ab, '|', 1), ab + 2);
    EXPECT_EQ(strItemAt(ab, '|', 2), nullptr);  // would start at the end
    EXPECT_EQ(strItemAt(abc, '|', 2), abc + 4);
    EXPECT_EQ(strItemAt(abc, '|', 3), nullptr);
    // Positions include empty items, whereas strItemIndex numbers only the non-empty ones. An
    // index from one cannot be handed to the other when the list has gaps.
    EXPECT_EQ(strItemAt(gap, '|', 1), gap + 2);  // an empty item is still item 1
    EXPECT_EQ(strItemAt(abc, '|', -1), nullptr);
    EXPECT_EQ(strItemAt(static_cast<const char*>(nullptr), '|', 1), nullptr);
}

TEST(DlCopy, ItemsOut)
{
    char out[16];
    dlCopyItem(out, "Name|Date|", '|');
    EXPECT_STREQ(out, "Name");
    dlCopyItem(out, nullptr, '|');
    EXPECT_STREQ(out, "");
    // Leaves no NUL anywhere in the buffer, so the next comparison passes only if the copy writes
    // its own terminator.
    memset(out, '#', sizeof out);
    // The limit counts characters without the NUL, so the buffer needs one byte more than the
    // limit.
    dlCopyItemN(out, "Name|Date|", '|', 2);
    EXPECT_STREQ(out, "Na");
    dlCopyItemN(out, "ab", '|', 10);
    EXPECT_STREQ(out, "ab");

    // An empty item is reported as not found, just like a position past the end or a negative one.
    // In "a||c|" item 1 is empty and item 3 does not exist.
    struct { int16_t n; bool found; const char* item; } cases[] = {
        {0, true, "a"}, {1, false, ""}, {2, true, "c"}, {3, false, ""}, {-2, false, ""},
    };
    for (auto& c : cases) {
        // Old content in the buffer shows that a failed lookup empties it instead of leaving it as
        // it was.
        strcpy(out, "junk");
        EXPECT_EQ(strCopyItemAt("a||c|", '|', c.n, out), c.found) << c.n;
        EXPECT_STREQ(out, c.item) << c.n;
    }
    GmHandle h = gmFromStr("a||c|");
    strcpy(out, "junk");
    EXPECT_TRUE(dlCopyItemAt(h, '|', 2, out));
    EXPECT_STREQ(out, "c");
    gmFree(h);
    strcpy(out, "junk");
    EXPECT_FALSE(dlCopyItemAt(nullptr, '|', 0, out));
    EXPECT_STREQ(out, "");
}

TEST(DlCopy, NewBlocksOfItems)
{
    LeakCheck leaks;
    GmHandle first = dlGetFirst("Jan@Feb@", '@');
    EXPECT_EQ(delimText(first), "Jan");
    gmFree(first);
    EXPECT_EQ(dlGetFirst("@Feb@", '@'), nullptr);  // an empty item is no block
    EXPECT_EQ(dlGetFirst(nullptr, '@'), nullptr);
    GmHandle h = gmFromStr("Jan@Feb@Mar");
    GmHandle item = dlGetItemAt(h, '@', 2);
    EXPECT_EQ(delimText(item), "Mar");
    gmFree(item);
    EXPECT_EQ(dlGetItemAt(h, '@', 3), nullptr);
    EXPECT_EQ(dlGetItemAt(nullptr, '@', 0), nullptr);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DlFind, IndexCountsNonEmptyItemsIgnoringCase)
{
    const char* s = "||Name|date||Time";
    // The two leading empty items are not numbered, so "Name" is item 0 here although it stands at
    // position 2.
    EXPECT_EQ(strItemIndex(s, '|', "name"), 0);
    EXPECT_EQ(strItemIndex(s, '|', "DATE"), 1);
    EXPECT_EQ(strItemIndex(s, '|', "time"), 2);
    EXPECT_EQ(strItemIndex(s, '|', "Nam"), -1);   // whole items only
    EXPECT_EQ(strItemIndex(s, '|', ""), -1);
    EXPECT_EQ(strItemIndex(nullptr, '|', "a"), -1);
    // The item comes first and the list second, the reverse of strItemIndex.
    EXPECT_TRUE(dlContainsI("TIME", s, '|'));
    EXPECT_FALSE(dlContainsI("Tim", s, '|'));
    EXPECT_FALSE(dlContainsI("", s, '|'));
    EXPECT_FALSE(dlContainsI("a", nullptr, '|'));
    // Bytes C4 and E4 are capital and small a-umlaut in Windows-1252, and folding only A to Z
    // would keep them apart.
    EXPECT_TRUE(dlContainsI("\xC4pfel", "\xE4PFEL@x", '@'));  // case ignored beyond ASCII too
}

TEST(DlSplit, PointersToItemsAndNulsForDelimiters)
{
    LeakCheck leaks;
    char s[] = "a||c|d|";
    // The array holds pointers into s itself, so s must outlive it. Five are asked for and four
    // items exist, at offsets 0, 2, 3 and 5, which leaves the fifth pointer null.
    GmHandle arr = dlSplitToArray(s, '|', 5);
    ASSERT_NE(arr, nullptr);
    {
        // The inner scope ends this lock before arr is freed.
        GmLock<char*> a(arr);
        EXPECT_EQ(a.get()[0], s);
        EXPECT_EQ(a.get()[1], s + 2);
        EXPECT_STREQ(a.get()[1], "");
        EXPECT_EQ(a.get()[2], s + 3);
        EXPECT_STREQ(a.get()[3], "d");
        EXPECT_EQ(a.get()[4], nullptr);  // a trailing delimiter opens no item
    }
    EXPECT_EQ(memcmp(s, "a\0\0c\0d\0", 8), 0);
    gmFree(arr);
    char t[] = "x|y|z";
    // With room for two pointers the third item gets none, but the delimiter in front of it is
    // still overwritten.
    arr = dlSplitToArray(t, '|', 2);
    {
        GmLock<char*> a(arr);
        EXPECT_STREQ(a.get()[1], "y");
    }
    EXPECT_EQ(memcmp(t, "x\0y\0z", 6), 0);  // every delimiter, past the count too
    gmFree(arr);
    EXPECT_EQ(dlSplitToArray(t, '|', 0), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DlFillListBox, AddsNonEmptyItems)
{
    // A popup without WS_VISIBLE stays hidden, and without LBS_SORT the items keep the order in
    // which they were added.
    HWND box = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dlFillListBox(box, "one\n\ntwo\nthree", '\n'), 3);
    ASSERT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 3);
    std::vector<std::string> items;
    for (int i = 0; i < 3; ++i) {
        // LB_GETTEXT is given no buffer size, so the buffer must be larger than the longest item.
        char buf[32] = "";
        SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        items.push_back(buf);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(dlFillListBox(box, "", '\n'), 0);
    EXPECT_EQ(dlFillListBox(box, nullptr, '\n'), 0);
    // Empty or null text adds nothing and does not clear the items already in the box.
    EXPECT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 3);
    DestroyWindow(box);
}
