/*
 * Exercises the object model's links: page lists joined by prev and next, groups whose members
 * hang on a first-child and next-sibling chain, and attached objects, together with the copies,
 * counts, flag walks and frees that follow those links. Small builders make groups, long chains
 * and deep nests. Results are mostly compared as vectors of handles, so both identity and order
 * must match. A test builds its own objects and releases them itself. Where a LeakCheck is used,
 * it is declared before the blocks it accounts for, so a delta of 0 means that they were all
 * returned.
 */
#include <gtest/gtest.h>
#include <vector>
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objgeom.h"
#include "tests/model/objtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Reads the handles out while the block is locked, so the vector stays usable after the block is
// freed. Nothing here checks the count against the block size; it must be the one that came with
// the array.
std::vector<GmHandle> arrayOf(GmHandle block, int32_t count)
{
    std::vector<GmHandle> v;
    GmLock<GmHandle> p(block);
    for (int32_t i = 0; i < count; ++i) v.push_back(p.get()[i]);
    return v;
}

// Follows only the sibling chain, so a group's attached object is not included. A group without
// members gives an empty vector.
std::vector<GmHandle> membersOf(GmHandle group)
{
    std::vector<GmHandle> v;
    for (GmHandle s = obGetFirstChild(group); s; s = obGetNextSibling(s)) v.push_back(s);
    return v;
}

// Gives the object a known rectangle, in the order left, top, right, bottom, so that a test can
// work out the union a group should take.
GmHandle newAt(int16_t type, int32_t l, int32_t t, int32_t r, int32_t b)
{
    GmHandle h = newObj(type, 8);
    PageRect rect = {l, t, r, b};
    obSetRect(h, &rect);
    return h;
}

// A group of n members, chained directly (appending one by one walks the
// chain every time).
GmHandle wideGroup(int n)
{
    GmHandle g = newObj(kObtGroup);
    GmHandle last = nullptr;
    for (int i = 0; i < n; ++i) {
        GmHandle m = newObj(kObtRectangle, 8);
        // Linking the chain by hand bypasses obAppendChild, so the parent has to be set here for
        // each member.
        obSetParent(m, g);
        // Only the first member is reached from the group itself; each later one hangs on the
        // member before it. With n of 0 the group stays empty.
        if (last)
            obSetNextSibling(last, m);
        else
            obSetFirstChild(g, m);
        last = m;
    }
    return g;
}

// Nests n records, each the attached object of the one before.
GmHandle deepTree(int n)
{
    GmHandle root = newObj(kObtGroup);
    GmHandle at = root;
    // The root counts as the first record, so the loop starts at 1: deepTree(3) makes the root and
    // two more below it.
    for (int i = 1; i < n; ++i) {
        GmHandle next = newObj(kObtGroup);
        obSetAttached(at, next);
        at = next;
    }
    return root;
}
}  // namespace

TEST(ObjList, RemovingTheHeadAnswersTheSecond)
{
    LeakCheck leaks;
    GmHandle a = newObj(kObtLine), b = newObj(kObtLine), c = newObj(kObtLine);
    GmHandle head = linkList({a, b, c});
    // Removing the first object moves the head, so the caller has to keep the returned handle.
    head = obListRemove(head, a);
    EXPECT_EQ(head, b);
    EXPECT_EQ(obGetPrev(b), nullptr);
    EXPECT_EQ(listOf(head), (std::vector<GmHandle>{b, c}));
    EXPECT_EQ(obGetNext(a), b);   // the removed object's own links stay as they were
    obFreeList(head);
    // The list now starts at b, so a needs its own free. Its next link still names b, which is
    // already gone, so obFreeTree must not follow that link.
    obFreeTree(a);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjList, RemovingWhatIsNotInTheListChangesNothing)
{
    GmHandle a = newObj(kObtLine), b = newObj(kObtLine), c = newObj(kObtLine);
    GmHandle stray = newObj(kObtLine);
    GmHandle head = linkList({a, b, c});
    // Neither a stray object nor a null handle is an error: the answer is the unchanged head.
    EXPECT_EQ(obListRemove(head, stray), a);
    EXPECT_EQ(obListRemove(head, nullptr), a);
    EXPECT_EQ(listOf(head), (std::vector<GmHandle>{a, b, c}));
    // Taking out a middle object keeps the head, but both neighbours must be rejoined: a's next
    // becomes c and c's prev becomes a.
    EXPECT_EQ(obListRemove(head, b), a);
    EXPECT_EQ(listOf(head), (std::vector<GmHandle>{a, c}));
    EXPECT_EQ(obGetPrev(c), a);
    obFreeList(head);
    obFreeTree(b);
    obFreeTree(stray);
}

TEST(ObjList, LinkWithNoFirstOnlyClearsPrev)
{
    GmHandle a = newObj(kObtLine), b = newObj(kObtLine);
    obLink(a, b);
    // Only b's side is cleared. The earlier link from a to b stays, since a null first object
    // gives obLink no way to reach a.
    obLink(nullptr, b);
    EXPECT_EQ(obGetPrev(b), nullptr);
    EXPECT_EQ(obGetNext(a), b);
    obLink(nullptr, nullptr);
    gmFree(a);
    gmFree(b);
}

TEST(ObjList, WalksCountsAndMembership)
{
    GmHandle a = newObj(kObtLine), b = newObj(kObtLine), c = newObj(kObtLine);
    linkList({a, b, c});
    EXPECT_EQ(obGetFirst(c), a);
    EXPECT_EQ(obGetLast(a), c);
    EXPECT_EQ(obCountList(a), 3);
    // The count runs forward from the handle given, not from the list's head, so starting at b
    // finds b and c.
    EXPECT_EQ(obCountList(b), 2);
    EXPECT_EQ(obCountList(nullptr), 0);
    EXPECT_TRUE(obInList(a, c));
    // Membership also looks forward only: a stands before b, so it is not found from there.
    EXPECT_FALSE(obInList(b, a));
    EXPECT_FALSE(obInList(a, nullptr));
    EXPECT_EQ(obGetFirst(nullptr), nullptr);
    obFreeList(a);
}

TEST(ObjList, ArraysRoundTripAndRelinkInArrayOrder)
{
    LeakCheck leaks;
    GmHandle a = newObj(kObtLine), b = newObj(kObtLine), c = newObj(kObtLine);
    linkList({a, b, c});
    int16_t n = 0;
    GmHandle arr = obListToArray(a, &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(arrayOf(arr, n), (std::vector<GmHandle>{a, b, c}));
    {
        // Swapping the ends turns a, b, c into c, b, a, which gives the relink an order that
        // differs from the current links. The inner scope ends the lock before the array is used
        // again.
        GmLock<GmHandle> p(arr);
        std::swap(p.get()[0], p.get()[2]);
    }
    EXPECT_EQ(obRelinkFromArray(arr, n), c);
    EXPECT_EQ(listOf(c), (std::vector<GmHandle>{c, b, a}));
    // The old links at both ends must be overwritten: c used to have b before it, and a used to
    // have b after it.
    EXPECT_EQ(obGetPrev(c), nullptr);
    EXPECT_EQ(obGetNext(a), nullptr);
    // A count beyond the block relinks only what the block holds.
    EXPECT_EQ(obRelinkFromArray(arr, 1000), c);
    EXPECT_EQ(obCountList(c), 3);
    gmFree(arr);
    GmHandle counted = obListToCountedArray(c);
    ASSERT_NE(counted, nullptr);
    {
        GmLock<int32_t> p(counted);
        // The first word is the size in bytes including itself: one word plus three handles of 4
        // bytes each makes 16. The handles therefore start at index 1, and the third is at index
        // 3.
        EXPECT_EQ(p.get()[0], 16);
        EXPECT_EQ(reinterpret_cast<GmHandle>(p.get()[1]), c);
        EXPECT_EQ(reinterpret_cast<GmHandle>(p.get()[3]), a);
    }
    gmFree(counted);
    // n still holds 3 from the earlier call, so the 0 checked next shows that the count is written
    // even when no array is made.
    EXPECT_EQ(obListToArray(nullptr, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(obListToCountedArray(nullptr), nullptr);
    EXPECT_EQ(obRelinkFromArray(nullptr, 3), nullptr);
    obFreeList(c);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjGroup, MakeGroupAppendsInOrderAndUnitesTheRectangles)
{
    LeakCheck leaks;
    GmHandle a = newAt(kObtRectangle, 0, 0, 100, 100);
    GmHandle b = newAt(kObtEllipse, 200, 50, 300, 400);
    // The member list is variable in length and ends at the null handle, so the terminator must be
    // passed.
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(obGetType(g), kObtGroup);
    EXPECT_EQ(header(g).length, 86);
    EXPECT_EQ(membersOf(g), (std::vector<GmHandle>{a, b}));
    EXPECT_EQ(obGetParent(a), g);
    EXPECT_EQ(obGetParent(b), g);
    EXPECT_EQ(obGetRoot(b), g);
    EXPECT_EQ(obCountChildren(g), 2);
    // The union takes the smallest left and top and the largest right and bottom: left is 0 from 0
    // and 200, right is 300 from 100 and 300, bottom is 400 from 100 and 400.
    PageRect r;
    obGetRect(g, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 400);
    // A null first member ends the list at once, so there is nothing to group and a, which follows
    // it, must stay with g.
    EXPECT_EQ(obMakeGroup(kObtGroup, nullptr, a, nullptr), nullptr);
    obFreeTree(g);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjGroup, DetachAndSetChildren)
{
    GmHandle a = newObj(kObtLine), b = newObj(kObtLine), c = newObj(kObtLine);
    GmHandle g = obMakeGroup(kObtChain, a, b, c, nullptr);
    int16_t n = 0;
    GmHandle arr = obDetachChildren(g, &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(obGetFirstChild(g), nullptr);
    // Detaching clears the sibling links but leaves the parent in place, so a detached member
    // still names g until something sets it anew.
    for (GmHandle m : {a, b, c}) {
        EXPECT_EQ(obGetNextSibling(m), nullptr);
        EXPECT_EQ(obGetParent(m), g);
    }
    // The detached array is enough to rebuild the chain in its former order.
    obSetChildren(g, arr, n);
    EXPECT_EQ(membersOf(g), (std::vector<GmHandle>{a, b, c}));
    gmFree(arr);
    GmHandle empty = newObj(kObtGroup);
    EXPECT_EQ(obGetChildArray(empty, &n), nullptr);
    EXPECT_EQ(n, 0);
    obFreeTree(empty);
    obFreeTree(g);
}

TEST(ObjGroup, UngroupPutsTheMembersInTheGroupsPlace)
{
    LeakCheck leaks;
    GmHandle x = newObj(kObtLine), y = newObj(kObtLine);
    GmHandle a = newObj(kObtRectangle), b = newObj(kObtCircle);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    obSetExtra(g, gmPrefixFromStr("group data"));
    linkList({x, g, y});
    // The baseline is taken after everything is built, so the difference shows just what
    // ungrouping releases.
    int32_t before = gmLiveBlocks();
    EXPECT_EQ(obUngroup(g), a);
    EXPECT_EQ(gmLiveBlocks(), before - 2);   // the group and its extra data
    EXPECT_EQ(listOf(x), (std::vector<GmHandle>{x, a, b, y}));
    EXPECT_EQ(obGetPrev(y), b);
    EXPECT_EQ(obGetPrev(a), x);
    // The members are now page list entries joined by prev and next. A leftover sibling link would
    // let a tree walk from a reach b, which the list already reaches as the next entry.
    for (GmHandle m : {a, b}) {
        EXPECT_EQ(obGetParent(m), nullptr);
        EXPECT_EQ(obGetNextSibling(m), nullptr);
    }
    obFreeList(x);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjGroup, UngroupWithoutMembersAnswersTheGroup)
{
    GmHandle x = newObj(kObtLine), g = newObj(kObtGroup), y = newObj(kObtLine);
    linkList({x, g, y});
    // With no members to take its place, the group stays in the list and is itself the answer.
    EXPECT_EQ(obUngroup(g), g);
    EXPECT_EQ(listOf(x), (std::vector<GmHandle>{x, g, y}));
    obFreeList(x);
}

TEST(ObjCopy, GroupCopyOwnsItsMembersAndAttachedObject)
{
    LeakCheck leaks;
    GmHandle a = newObj(kObtRectangle, 8), b = newObj(kObtCircle, 8);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    GmHandle t = newObj(kObtText, 4);
    obSetAttached(g, t);
    obSetExtra(a, gmPrefixFromStr("member data"));
    char name[] = "G1";
    obSetName(g, name);
    // Four records: the group, its two members and the attached text. Extra data is not an object
    // and does not count.
    EXPECT_EQ(obCountTree(g), 4);

    GmHandle copy = obCopyTree(g, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(nameOf(copy), "G1");
    std::vector<GmHandle> members = membersOf(copy);
    ASSERT_EQ(members.size(), 2u);
    for (GmHandle m : members) {
        EXPECT_NE(m, a);
        EXPECT_NE(m, b);
        EXPECT_EQ(obGetParent(m), copy);
    }
    GmHandle at = obGetAttached(copy);
    ASSERT_NE(at, nullptr);
    EXPECT_NE(at, t);
    // An attached object is not a member, so its parent stays null even though the copied members
    // point to the copy.
    EXPECT_EQ(obGetParent(at), nullptr);
    GmHandle extra = obGetExtra(members[0]);
    ASSERT_NE(extra, nullptr);
    // The handles must differ while the contents agree; with a shared block, freeing the copy
    // would take the source's data with it.
    EXPECT_NE(extra, obGetExtra(a));
    EXPECT_EQ(gmPrefixCompare(extra, obGetExtra(a)), 0);
    EXPECT_EQ(obGetParent(copy), nullptr);

    obFreeTree(copy);
    obFreeTree(g);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjCopy, CopyOfAMemberTakesItsFollowingSiblingsAndTheGivenParent)
{
    GmHandle a = newObj(kObtRectangle), b = newObj(kObtCircle);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    GmHandle other = newObj(kObtGroup);
    // The copy starts at a and goes on along the sibling chain, so b is copied too, and both
    // copies get the given parent in place of g.
    GmHandle copy = obCopyTree(a, other);
    ASSERT_NE(copy, nullptr);
    GmHandle second = obGetNextSibling(copy);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(obGetType(second), kObtCircle);
    EXPECT_EQ(obGetParent(copy), other);
    EXPECT_EQ(obGetParent(second), other);
    EXPECT_EQ(obCopyTree(nullptr, other), nullptr);
    obFreeTree(copy);
    obFreeTree(other);
    obFreeTree(g);
}

TEST(ObjCopy, CountOfAGroupWithTwoMembersIsThree)
{
    GmHandle g = obMakeGroup(kObtGroup, newObj(kObtLine), newObj(kObtLine), nullptr);
    EXPECT_EQ(obCountTree(g), 3);
    EXPECT_EQ(obCountTree(nullptr), 0);
    obFreeTree(g);
}

TEST(ObjCopy, FailureAtEveryAllocationLeavesNothingBehind)
{
    MsgRecorder rec;
    GmHandle a = newObj(kObtRectangle, 8), b = newObj(kObtCircle, 8);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    obSetAttached(g, newObj(kObtText, 4));
    obSetExtra(g, gmPrefixFromStr("group"));
    obSetExtra(b, gmPrefixFromStr("member"));
    const int allocations = 4 + 2;   // four records, two extra-data blocks
    for (int n = 1; n <= allocations; ++n) {
        // A fresh baseline in each round counts only what the copy leaves behind. In the last
        // round five blocks have already been allocated and must all be released.
        LeakCheck leaks;
        rec.clear();
        // Makes the nth allocation from here fail. The setting is put back to 0 straight after the
        // copy so that it cannot affect later allocations.
        gmFailAfter(n);
        EXPECT_EQ(obCopyTree(g, nullptr), nullptr) << "failing allocation " << n;
        gmFailAfter(0);
        EXPECT_EQ(leaks.delta(), 0) << "failing allocation " << n;
        // One failed copy reports once, however many records were already copied.
        EXPECT_EQ(rec.count(), 1u);
    }
    // With the seventh allocation set to fail, the copy must succeed on six. This confirms the
    // count above; if copying ever needs another block, the constant has to change.
    gmFailAfter(allocations + 1);
    GmHandle copy = obCopyTree(g, nullptr);
    gmFailAfter(0);
    EXPECT_NE(copy, nullptr);
    EXPECT_EQ(obCountTree(copy), 4);
    // The source is untouched by the failed copies.
    EXPECT_EQ(membersOf(g), (std::vector<GmHandle>{a, b}));
    obFreeTree(copy);
    obFreeTree(g);
}

TEST(ObjCopy, DamagedMemberFailsTheWholeCopy)
{
    GmHandle a = newObj(kObtRectangle), b = newObj(kObtCircle);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    {
        GmLock<ObjRec> r(b);
        r->length = 5000;   // claims more than its block
    }
    // Declared after the damaged source is built, so the check covers only pieces of the copy made
    // before the bad member was met.
    LeakCheck leaks;
    EXPECT_EQ(obCopyTree(g, nullptr), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
    obFreeTree(g);
}

TEST(ObjTree, TenThousandMembersAreWalkedWithoutRecursion)
{
    LeakCheck leaks;
    GmHandle g = wideGroup(10000);
    EXPECT_EQ(obCountTree(g), 10001);
    GmHandle copy = obCopyTree(g, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(obCountTree(copy), 10001);
    obSetFlagsTree(copy, kObfLock, true);
    std::vector<GmHandle> members = membersOf(copy);
    ASSERT_EQ(members.size(), 10000u);
    // Looking at the last member shows that the flag walk ran to the end of the chain.
    EXPECT_TRUE(obIsLocked(members.back()));
    EXPECT_EQ(obGetParent(members.back()), copy);
    obFreeTree(copy);
    obFreeTree(g);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjTree, LongPageListIsFreedWhole)
{
    LeakCheck leaks;
    std::vector<GmHandle> objs;
    for (int i = 0; i < 10000; ++i) objs.push_back(newObj(kObtLine));
    GmHandle head = linkList(objs);
    // Each line has no members or attached object, so it is a tree of one and the total equals the
    // list length.
    EXPECT_EQ(obCountListTrees(head), 10000);
    obFreeList(head);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjTree, NestingIsBoundedAndDeepTreesAreStillFreed)
{
    LeakCheck leaks;
    GmHandle deep = deepTree(5000);
    // Walks stop at the bound; a copy refuses a tree it cannot copy whole.
    EXPECT_EQ(obCountTree(deep), kObMaxTreeDepth);
    {
        LeakCheck copyLeaks;
        EXPECT_EQ(obCopyTree(deep, nullptr), nullptr);
        EXPECT_EQ(copyLeaks.delta(), 0);
    }
    // Unlike counting, freeing must go past the depth bound, or the records below it would remain
    // and the delta would not be 0.
    obFreeTree(deep);
    EXPECT_EQ(leaks.delta(), 0);

    // The bound is inclusive: a nest of exactly kObMaxTreeDepth records, root included, can still
    // be copied whole.
    GmHandle fits = deepTree(kObMaxTreeDepth);
    GmHandle copy = obCopyTree(fits, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(obCountTree(copy), kObMaxTreeDepth);
    obFreeTree(copy);
    obFreeTree(fits);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjTree, FreeTreeReturnsTheLiveCountToItsBaseline)
{
    LeakCheck leaks;
    GmHandle inner = obMakeGroup(kObtGroup, newObj(kObtLine), newObj(kObtLine), nullptr);
    obSetExtra(obGetFirstChild(inner), gmPrefixFromStr("x"));
    GmHandle outer = obMakeGroup(kObtChain, inner, newObj(kObtRectangle), nullptr);
    GmHandle at = newObj(kObtText);
    obSetAttached(at, newObj(kObtLabel));
    obSetAttached(outer, at);
    obSetExtra(outer, gmPrefixFromStr("y"));
    // Seven records: outer, inner, inner's two lines, the rectangle, the attached text and the
    // label attached to that text. The two extra-data blocks add nothing to the count but must
    // still be freed.
    EXPECT_EQ(obCountTree(outer), 7);
    obFreeTree(outer);
    EXPECT_EQ(leaks.delta(), 0);
    EXPECT_EQ(obDelete(nullptr), 0);
}

TEST(ObjTree, DeleteUnlinksThenFrees)
{
    GmHandle a = newObj(kObtLine), b = newObj(kObtLine), c = newObj(kObtLine);
    linkList({a, b, c});
    obSetAttached(b, newObj(kObtText));
    // The neighbours have to be joined before b is released, since its links are needed to find
    // them. The object attached to b belongs to its tree.
    EXPECT_EQ(obDelete(b), 1);
    EXPECT_EQ(listOf(a), (std::vector<GmHandle>{a, c}));
    EXPECT_EQ(obGetPrev(c), a);
    obFreeListTrees(a);
}

TEST(ObjTree, TreeArrayIsInPostOrder)
{
    LeakCheck leaks;
    GmHandle a1 = newObj(kObtLine);
    GmHandle a = obMakeGroup(kObtGroup, a1, nullptr);
    GmHandle at = newObj(kObtText);
    obSetAttached(a, at);
    GmHandle b = newObj(kObtCircle);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    GmHandle t = newObj(kObtLabel);
    obSetAttached(g, t);
    GmHandle y = newObj(kObtRectangle);
    linkList({g, y});
    int32_t n = 0;
    // For each object the order is its members, its following siblings, its attached object, then
    // itself. That is why b, a sibling of a, comes before a, and why a record follows everything
    // reached through it.
    GmHandle arr = obListToTreeArray(g, &n);
    ASSERT_EQ(n, 7);
    // tree(a) = a1, tree(b), at, a; then g's attached t; then g; then y.
    EXPECT_EQ(arrayOf(arr, n), (std::vector<GmHandle>{a1, b, at, a, t, g, y}));
    gmFree(arr);
    EXPECT_EQ(obCountListTrees(g), 7);
    EXPECT_EQ(obListToTreeArray(nullptr, &n), nullptr);
    obFreeListTrees(g);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjTree, PredicatesSeeMembersSiblingsAndAttached)
{
    // Each row gives the expected answer of four predicates for a group that holds one member of
    // that type.
    struct Row { int16_t member; bool field, area, line, plain; };
    const Row rows[] = {
        {kObtRadioButton, true, false, false, false}, {kObtCheckbox, true, false, false, false},
        {kObtDiamond, false, true, false, true},      {kObtBezier, false, false, true, true},
        {kObtText, false, false, false, false},       {kObtLabel, false, false, false, false},
        {kObtBitmap, false, false, false, true},      {kObtPolyHV, false, false, false, true},
    };
    for (const Row& row : rows) {
        // The tested member stands second, behind an empty group, so a predicate must follow the
        // sibling chain to find it.
        GmHandle g = obMakeGroup(kObtGroup, newObj(kObtGroup), newObj(row.member), nullptr);
        EXPECT_EQ(obTreeHasField(g), row.field) << row.member;
        EXPECT_EQ(obTreeHasArea(g), row.area) << row.member;
        EXPECT_EQ(obTreeHasLine(g), row.line) << row.member;
        EXPECT_EQ(obTreeIsPlainGraphic(g), row.plain) << row.member;
        EXPECT_TRUE(obTreeHasType(g, row.member));
        obFreeTree(g);
    }
    GmHandle host = newObj(kObtRectangle);
    obSetAttached(host, newObj(kObtButton));
    EXPECT_TRUE(obTreeHasField(host));
    EXPECT_TRUE(obTreeHasType(host, kObtButton));
    EXPECT_FALSE(obTreeHasType(host, kObtLine));
    EXPECT_FALSE(obTreeHasBitmap(host));
    uint8_t pattern = kFillPattern;
    // A pattern fill alone makes obTreeHasBitmap answer true, with no bitmap object in the tree.
    // Here it is found on the attached button, not on the host.
    obSetAttr(obGetAttached(host), kAttrFillKind, &pattern);
    EXPECT_TRUE(obTreeHasBitmap(host));
    obFreeTree(host);
    for (auto pred : {obTreeHasField, obTreeHasArea, obTreeHasLine, obTreeIsPlainGraphic,
                      obTreeHasSingleLineField, obTreeHasBitmap})
        EXPECT_FALSE(pred(nullptr));
}

TEST(ObjTree, SingleLineFieldInAGroup)
{
    GmHandle multi = newObj(kObtEntry, 100);
    int16_t several = 1;
    // A record without data is 86 bytes long, so this writes two bytes at offset 76 of the entry's
    // own 100 bytes of data. With that value set, the entry must not count as a single-line field.
    gmWriteBytes(multi, 86 + 76, &several, 2);
    GmHandle g = obMakeGroup(kObtGroup, multi, nullptr);
    EXPECT_FALSE(obTreeHasSingleLineField(g));
    // One matching member is enough: the answer turns true although the first entry still does not
    // qualify.
    obAppendChild(g, newObj(kObtEquationField));
    EXPECT_TRUE(obTreeHasSingleLineField(g));
    obFreeTree(g);
}

TEST(ObjTree, FlagSettersCoverWhatTheyName)
{
    // The group itself must always get the bit; member and attached say whether the setter must
    // also reach those records. The subtree and hidden setters leave the attached object alone.
    struct Row { const char* what; void (*apply)(GmHandle); bool member, attached; uint32_t bit; };
    const Row rows[] = {
        {"flags tree", [](GmHandle h) { obSetFlagsTree(h, kObfLock, true); }, true, true, kObfLock},
        {"toggle tree", [](GmHandle h) { obToggleFlagsTree(h, kObfShadow); }, true, true, kObfShadow},
        {"subtree", [](GmHandle h) { obSetFlagsSubtree(h, kObfNoPrint, true); }, true, false, kObfNoPrint},
        {"hidden tree", [](GmHandle h) { obSetHiddenTree(h, true); }, true, false, kObfHide},
    };
    for (const Row& row : rows) {
        GmHandle m = newObj(kObtRectangle);
        GmHandle g = obMakeGroup(kObtGroup, m, nullptr);
        GmHandle at = newObj(kObtText);
        obSetAttached(g, at);
        row.apply(g);
        EXPECT_EQ((header(g).flags & row.bit) != 0, true) << row.what;
        EXPECT_EQ((header(m).flags & row.bit) != 0, row.member) << row.what;
        EXPECT_EQ((header(at).flags & row.bit) != 0, row.attached) << row.what;
        obFreeTree(g);
    }
    GmHandle t = newObj(kObtText);
    obSetFlags(t, kObfUntouchedText | kObfLock, true);
    GmHandle g = obMakeGroup(kObtGroup, t, nullptr);
    obClearUntouchedTree(g);
    // Comparing the whole flags word shows both that the untouched bit is gone and that the lock
    // bit set with it survived.
    EXPECT_EQ(header(t).flags, kObfLock);
    obFreeTree(g);
}

TEST(ObjTree, PatternAndFillKindOnTrees)
{
    GmHandle rect = newObj(kObtRectangle, 8);
    GmHandle line = newObj(kObtPolyline, 2);
    GmHandle g = obMakeGroup(kObtGroup, rect, line, nullptr);
    // The twenty bytes not listed are zero.
    const unsigned char pattern[24] = {7, 7, 7, 7};
    EXPECT_TRUE(obSetPatternFillTree(g, pattern));
    EXPECT_FALSE(obSetPatternFillTree(g, pattern));   // nothing changed the second time
    EXPECT_EQ(obGetFillKind(rect), kFillPattern);
    // The polyline takes no fill, so both tree setters pass over it while changing the rectangle
    // beside it.
    EXPECT_EQ(obGetFillKind(line), kFillNone);
    obSetFillKindTree(g, kFillSolid);
    EXPECT_EQ(obGetFillKind(rect), kFillSolid);
    EXPECT_EQ(obGetFillKind(line), kFillNone);
    obFreeTree(g);
}

TEST(ObjLinks, NoneHandlesAnswerNoneAndSettersDoNothing)
{
    GmHandle (*const getters[])(GmHandle) = {obGetExtra, obGetPrev, obGetNext, obGetParent,
                                             obGetFirstChild, obGetNextSibling, obGetAttached};
    for (auto get : getters) EXPECT_EQ(get(nullptr), nullptr);
    GmHandle some = newObj(kObtLine);
    void (*const setters[])(GmHandle, GmHandle) = {obSetExtra, obSetPrev, obSetNext, obSetParent,
                                                   obSetFirstChild, obSetNextSibling, obSetAttached};
    for (auto set : setters) set(nullptr, some);
    obAppendChild(nullptr, some);
    obAppendChild(some, nullptr);
    // Neither append may have given the object a parent, since each had a null handle on one side.
    EXPECT_EQ(obGetParent(some), nullptr);
    EXPECT_EQ(obCountChildren(nullptr), 0);
    EXPECT_EQ(obGetRoot(nullptr), nullptr);
    obFreeTree(nullptr);
    obFreeList(nullptr);
    obUnlink(nullptr);
    {
        GmLock<ObjRec> r(some);
        // Pointing the object at itself gives obClearLinks non-null links to clear. It works on
        // the record, not the handle, so the lock must be held during the call.
        r->prev = some;
        r->attached = some;
        obClearLinks(r.get());
        EXPECT_EQ(r->prev, nullptr);
        EXPECT_EQ(r->attached, nullptr);
    }
    gmFree(some);
}
