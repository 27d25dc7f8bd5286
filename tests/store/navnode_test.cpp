// Tree nodes: the fixed part, keyed properties, links and freeing.
#include "tests/store/navtest_util.h"

namespace {
// The head is copied out, not pointed at, so the values are those of the moment of the call. A
// test that sets a property must call this again to see the new head.
NavNode nodeHeadOf(GmHandle n)
{
    NavNode h;
    memcpy(&h, n->bytes, sizeof h);
    return h;
}
}  // namespace

TEST(NavNode, ANewNodeIs42BytesWithNoKeys)
{
    LeakCheck leaks;
    GmHandle n = navNewNode(kNavGroup);
    const NavNode h = nodeHeadOf(n);
    EXPECT_EQ(42, h.length);
    EXPECT_EQ(1051, h.type);
    EXPECT_EQ(0, h.keyMask);
    EXPECT_EQ(0, h.keyCount);
    EXPECT_EQ(0, h.keyBytes);
    EXPECT_EQ(nullptr, navGetParent(n));
    EXPECT_EQ(1051, navGetType(n));
    EXPECT_EQ(0, navGetType(nullptr));
    gmFree(n);
}

TEST(NavNode, AThreeLetterNameMakes54BytesAndEmptyBringsItBack)
{
    LeakCheck leaks;
    GmHandle n = navNewNode(kNavProject);
    // The 54 bytes are the fixed 42 and one entry of 12: 4 bytes of length, 4 of key, then "abc"
    // with its terminating zero. Key numbers serve as their own mask bits, so key 2 gives mask 2.
    ASSERT_EQ(n, navSetProp(n, 2, "abc", 4));
    NavNode h = nodeHeadOf(n);
    EXPECT_EQ(54, h.length);
    EXPECT_EQ(1, h.keyCount);
    EXPECT_EQ(2, h.keyMask);
    EXPECT_EQ(12, h.keyBytes);
    EXPECT_EQ("abc", nodeText(n, 2));
    // An empty text removes the entry instead of storing a lone zero byte. An absent key takes no
    // lock, hence the lock count of 0 after navGetProp answers null.
    ASSERT_EQ(n, navSetText(n, 2, ""));
    h = nodeHeadOf(n);
    EXPECT_EQ(42, h.length);
    EXPECT_EQ(0, h.keyCount);
    EXPECT_EQ(0, h.keyMask);
    EXPECT_EQ(0, h.keyBytes);
    EXPECT_EQ(nullptr, navGetProp(n, 2));
    EXPECT_EQ(0, gmLockCount(n));
    gmFree(n);
}

TEST(NavNode, SettingAKeyAgainMovesItsEntryToTheEnd)
{
    LeakCheck leaks;
    GmHandle n = navNewNode(kNavItem);
    navSetText(n, kNavKeyName, "name");
    navSetText(n, kNavKeyDesc, "d");
    navSetText(n, kNavKeyName, "other");
    const NavNode h = nodeHeadOf(n);
    // The "d" entry is 4 + 4 + 2 = 10 bytes and "other" is 4 + 4 + 6 = 14. The replaced "name"
    // entry leaves no gap, and the mask is 2 | 4 = 6.
    EXPECT_EQ(42 + 10 + 14, h.length);
    EXPECT_EQ(6, h.keyMask);
    int32_t firstKey, secondKey;
    memcpy(&firstKey, n->bytes + 42 + 4, 4);
    memcpy(&secondKey, n->bytes + 42 + 10 + 4, 4);
    EXPECT_EQ(4, firstKey);
    EXPECT_EQ(2, secondKey);
    // On a key that is found navGetProp leaves the node locked, so the pointer stays usable. The
    // caller owes one gmUnlock before the node is freed.
    EXPECT_STREQ("other", static_cast<const char*>(navGetProp(n, 2)));
    EXPECT_EQ(1, gmLockCount(n));
    gmUnlock(n);
    EXPECT_TRUE(navRecordIsSound(n->bytes, h.length));
    gmFree(n);
}

TEST(NavNode, NamesAreCutToTheBuffer)
{
    LeakCheck leaks;
    GmHandle n = namedNode(kNavGroup, "Basic shapes");
    char buf[6];
    // Five letters and the terminator fill the buffer. A cut name still counts as success, while
    // an absent key answers false and empties the buffer.
    EXPECT_TRUE(navGetName(n, buf, sizeof buf));
    EXPECT_STREQ("Basic", buf);
    EXPECT_FALSE(navGetText(n, kNavKeyDesc, buf, sizeof buf));
    EXPECT_STREQ("", buf);
    gmFree(n);
}

TEST(NavNode, OutOfMemoryKeepsTheOldNode)
{
    LeakCheck leaks;
    MsgRecorder rec;
    GmHandle n = namedNode(kNavItem, "kept");
    std::string big(4000, 'x');
    gmFailAfter(1);
    // A failed set answers null although the old node still exists, so a caller that overwrites
    // its only handle with the result would lose the node.
    EXPECT_EQ(nullptr, navSetText(n, kNavKeyDesc, big.c_str()));
    gmFailAfter(0);
    EXPECT_EQ(54 - 4 + 5, nodeHeadOf(n).length);
    EXPECT_EQ("kept", nodeText(n, kNavKeyName));
    gmFree(n);
    gmFailAfter(1);
    EXPECT_EQ(nullptr, navNewNode(kNavGroup));
    gmFailAfter(0);
}

TEST(NavNode, LinksAndFreeingAWholeTree)
{
    LeakCheck leaks;
    GmHandle p = sampleTree();
    GmHandle g1 = navGetFirstChild(p);
    GmHandle g2 = navGetNextSibling(g1);
    EXPECT_EQ(g1, navGetPrevSibling(g2));
    EXPECT_EQ("G2", nodeText(g2, kNavKeyName));
    EXPECT_EQ("I", nodeText(navGetFirstChild(g2), kNavKeyName));
    navClearLinks(g1);
    EXPECT_EQ(nullptr, navGetNextSibling(g1));
    // g2 hangs from p only through g1's sibling link. Without linking again, navFreeTree(p) would
    // not reach g2 and its item.
    navLinkSiblings(g1, g2);
    navFreeTree(p);
}

TEST(NavNode, RecordsThatDoNotDescribeThemselvesAreNotSound)
{
    GmHandle n = namedNode(kNavItem, "abc");
    Bytes b(n->bytes, n->bytes + 54);
    gmFree(n);
    struct Case {
        size_t at;
        int32_t value;
    };
    // In order: a total below the fixed 42, an entry shorter than its 8-byte head, an entry longer
    // than the 12 bytes left, then a key count, key byte total and mask that disagree with the one
    // entry.
    const Case cases[] = {{0, 41}, {42, 7}, {42, 13}, {26, 2}, {30, 11}, {22, 6}};
    EXPECT_TRUE(navRecordIsSound(b.data(), 54));
    EXPECT_FALSE(navRecordIsSound(b.data(), 41));
    for (const Case& c : cases) {
        Bytes d = b;
        put32(d, c.at, c.value);
        EXPECT_FALSE(navRecordIsSound(d.data(), 54)) << c.at << " " << c.value;
    }
}
