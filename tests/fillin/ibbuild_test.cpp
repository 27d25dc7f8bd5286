// Building a page's input boxes: which objects make boxes and in which
// order (walk, reading order, tab-order text, groups), the boxes a table
// makes, the tab stops of a display-only form, rebinding to reloaded
// objects, the button list, and a build that runs out of memory.
#include <gtest/gtest.h>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibbuild.h"
#include "fillin/ibgroup.h"
#include "model/obgeo.h"
#include "model/objtree.h"
#include "tables/tbops.h"
#include "workspace/fiscount.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
struct IbBuild : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override { host = newHost(); }
    void TearDown() override
    {
        // A test may have destroyed the host already, so it is destroyed only if it still exists.
        if (IsWindow(host)) DestroyWindow(host);
    }
    HWND show(GmHandle form)
    {
        // The view is remembered because page() asks it for the current page; a test has to call
        // show() before page().
        view = pageWindow(host, form);
        return view;
    }
    GmHandle page() const { return wsGetCurPage(view); }
};

// A box array by hand: kind, name and rectangle per box.
struct HandBox {
    int16_t kind;
    const char* name;
    PageRect rect;
};
// Builds the array without a page or a view, so that grouping and reordering can be tested alone.
// The caller frees it with ibFreeList.
GmHandle handBoxes(std::initializer_list<HandBox> specs)
{
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(specs.size() * sizeof(InputBoxRec)));
    GmLock<InputBoxRec> b(h);
    int16_t i = 0;
    for (const HandBox& s : specs) {
        InputBoxRec& x = b.get()[i];
        x.kind = s.kind;
        // A box's index equals its place in the array; ReorderIBs has to restore this after moving
        // boxes.
        x.index = i;
        // Hand-made boxes belong to no table and, with group -1, to no group until setMembers or
        // ibBuildGroups links them.
        x.column = x.row = kIbNotInTable;
        x.group = -1;
        x.rect[0] = s.rect.left;
        x.rect[1] = s.rect.top;
        x.rect[2] = s.rect.right;
        x.rect[3] = s.rect.bottom;
        snprintf(x.name, sizeof x.name, "%s", s.name);
        ++i;
    }
    return h;
}

std::vector<int16_t> membersOf(GmHandle boxes, int16_t n)
{
    GmLock<InputBoxRec> b(boxes);
    int16_t m[16] = {0};
    // ibGroupMembers writes at most 16 indices and returns how many there are to take, which
    // bounds the vector built from them.
    const int16_t k = ibGroupMembers(&b.get()[n], m, 16);
    return std::vector<int16_t>(m, m + k);
}

int16_t groupOf(GmHandle boxes, int16_t n)
{
    GmLock<InputBoxRec> b(boxes);
    return b.get()[n].group;
}

// Links a group in both directions: the group box gets the list of its members, and each member
// gets the group's index. The list then belongs to the box array and goes with it in ibFreeList.
void setMembers(GmHandle boxes, int16_t g, std::initializer_list<int16_t> members)
{
    GmLock<InputBoxRec> b(boxes);
    // 50 bytes hold 25 words: the count in word 0 and up to 24 member indices after it.
    GmHandle list = gmReAlloc(nullptr, 50);
    GmLock<int16_t> p(list);
    p.get()[0] = static_cast<int16_t>(members.size());
    int k = 1;
    for (int16_t m : members) {
        p.get()[k++] = m;
        b.get()[m].group = g;
    }
    b.get()[g].members = list;
}
}  // namespace

TEST_F(IbBuild, WhichObjectsMakeBoxes)
{
    TbSpec plain;
    plain.columns = plain.rows = 2;
    // No cell of this table is made an entry cell, so it should yield neither an object nor a box.
    GmHandle noEntry = named(tbMakeTable(plain), "Plain");
    TbSpec rep;
    rep.type = kObtReport;
    rep.columns = rep.rows = 1;
    GmHandle form = formOf({{field("E", 3, at(720, 720)), field("L", 3, at(720, 1440), kObtListField),
                             control(kObtButton, "B", at(720, 2160)), control(kObtCheckbox, "C", at(720, 2880)),
                             entryTable("T", 2, 1, 720, 3600), noEntry, named(tbMakeTable(rep), "R"),
                             control(kObtRadioButton, "Rd", at(720, 6480)), control(kObtGroupBox, "G", at(3600, 6480)),
                             named(makeCounter(1, 0, at(720, 7200)), "N"),
                             field("Q", 7, at(720, 7920), kObtEquationField), newRect("Shape", 400)}});
    show(form);
    int16_t objects = 0, boxCount = 0;
    // Buttons count only as boxes of old forms: the table makes its head and
    // two cells, the table without entry cells, the shape and the button
    // none.
    int16_t got = 0;
    // The first argument decides whether buttons count, as they do in old forms; here "B" is
    // therefore in the list.
    GmHandle objs = ibCollectObjects(true, page(), &got);
    EXPECT_EQ(Names({"E", "L", "B", "C", "T", "R", "Rd", "G", "N", "Q"}), objectNames(objs, got));
    gmFree(objs);
    // Without the button, nine objects remain. Eight of them make one box each and table T makes
    // three, its head and two cells: 8 + 3 = 11.
    EXPECT_TRUE(ibCountObjects(false, page(), &objects, &boxCount));
    EXPECT_EQ(9, objects);
    EXPECT_EQ(11, boxCount);
    EXPECT_TRUE(ibCountObjects(true, page(), &objects, &boxCount));
    EXPECT_EQ(10, objects);
    EXPECT_EQ(12, boxCount);
    // Pages are stamped with the same count when they are saved.
    EXPECT_EQ(11, fisCountPageFields(page(), false));
    EXPECT_EQ(12, fisCountPageFields(page(), true));
    // Without a page the count fails, and the object count is set to 0 instead of keeping the 10
    // from the call before.
    EXPECT_FALSE(ibCountObjects(false, nullptr, &objects, &boxCount));
    EXPECT_EQ(0, objects);
}

TEST_F(IbBuild, WalkTakesMembersLastFirstThenTheirGroup)
{
    GmHandle a = field("A", 3, at(720, 720));
    GmHandle b = field("B", 3, at(720, 1440));
    // The group makes no box itself, so only its effect on the order shows: B, its second member,
    // comes before A, and C follows because it stands after the group on the page.
    GmHandle group = obMakeGroup(kObtGroup, a, b, nullptr);
    GmHandle form = formOf({{group, field("C", 3, at(720, 2160))}});
    show(form);
    int16_t n = 0;
    GmHandle objs = ibCollectObjects(false, page(), &n);
    EXPECT_EQ(Names({"B", "A", "C"}), objectNames(objs, n));
    gmFree(objs);
}

TEST_F(IbBuild, ReadingOrderTakesTopsWithinSixtyUnitsAsOneLine)
{
    // 60 units apart: one line, read left to right; 61 apart: two lines.
    GmHandle form = formOf({{field("A", 3, at(3000, 1000)), field("B", 3, at(1000, 1060)),
                             field("D", 3, at(1000, 3000)), field("E", 3, at(100, 3061))}});
    show(form);
    int16_t n = 0;
    GmHandle b = ibBuildList(view, false, false, page(), &n);
    // B's top is 60 below A's, so they share a line and B comes first, being further left. E lies
    // further left than D too, but its top is 61 lower, which puts it on the next line.
    EXPECT_EQ(Names({"B", "A", "D", "E"}), namesOf(b, n));
    ibFreeList(b, n);
}

TEST_F(IbBuild, TabOrderTextMovesTheNamedObjectsOnce)
{
    // "D" and "d" differ only in case, so a line naming either one means both objects.
    GmHandle form = formOf({{field("A", 3, at(720, 720)), field("B", 3, at(720, 1440)), field("C", 3, at(720, 2160)),
                             field("D", 3, at(720, 2880)), field("d", 3, at(720, 3600))}});
    show(form);
    const struct {
        const char* text;
        Names want;
    } cases[] = {
        {"c\nA", {"C", "A", "B", "D", "d"}},
        {"b\r\n\nc\nb", {"B", "C", "A", "D", "d"}},                          // a name twice moves once
        {"D\nC", {"D", "d", "C", "A", "B"}},                                 // both named, in their order
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg\nC", {"C", "A", "B", "D", "d"}},   // 33 characters: ignored
        {"", {"A", "B", "C", "D", "d"}},
    };
    for (const auto& c : cases) {
        int16_t n = 0;
        // ibApplyTabOrder rearranges the array it is given, so every case collects the objects
        // anew.
        GmHandle objs = ibCollectObjects(false, page(), &n);
        // Objects are collected in walk order; sorting them first gives the reading order in which
        // the objects the text does not name have to stay.
        obSortByPosition(objs, n);
        // The length leaves out the terminating zero. Carriage returns and empty lines in the text
        // name nothing, as the second case shows.
        ibApplyTabOrder(objs, n, c.text, static_cast<int32_t>(strlen(c.text)));
        EXPECT_EQ(c.want, objectNames(objs, n)) << c.text;
        gmFree(objs);
    }
    // The page's own tab-order text orders the built boxes.
    // "d" names two objects (case is ignored): both move, in their order.
    GmHandle order = gmFromStr("d\nb");
    pgSetTabOrder(page(), order);
    // The block can be freed at once: the build below still follows the text, so the page does not
    // depend on this handle.
    gmFree(order);
    int16_t n = 0;
    GmHandle b = ibBuildList(view, false, false, page(), &n);
    EXPECT_EQ(Names({"D", "d", "B", "A", "C"}), namesOf(b, n));
    ibFreeList(b, n);
}

TEST_F(IbBuild, TableOfFourEntryCellsAndACheckBoxMakeSixBoxes)
{
    // The table is added to the form after the check box but lies above it, so its boxes come
    // first in reading order.
    GmHandle table = entryTable("T", 2, 2, 720, 720);
    GmHandle form = formOf({{control(kObtCheckbox, "C", at(720, 2160)), table}});
    show(form);
    for (uint8_t order : {1, 0}) {
        {
            // tbAreasOf gives pointers into the locked record, so the tab sequence is written
            // while the lock is held. The block ends before ibBuildList reads the table.
            GmLock<ObjRec> r(table);
            TbAreas a;
            ASSERT_TRUE(tbAreasOf(r.get(), &a));
            a.head->tabSeq = order;
        }
        int16_t n = 0;
        GmHandle b = ibBuildList(view, false, true, page(), &n);
        // One box for the table's head, four for its cells and one for the check box. The head is
        // named with 255 in both places, and the tab sequence decides which of the two cell
        // numbers runs first.
        ASSERT_EQ(6, n);
        if (order)
            EXPECT_EQ(Names({"T(255,255)", "T(0,0)", "T(1,0)", "T(0,1)", "T(1,1)", "C"}), namesOf(b, n));
        else
            EXPECT_EQ(Names({"T(255,255)", "T(0,0)", "T(0,1)", "T(1,0)", "T(1,1)", "C"}), namesOf(b, n));
        EXPECT_TRUE(ibIsTableHead(b, n, 0));
        EXPECT_FALSE(ibIsTableHead(b, n, 1));
        int16_t cells = 0;
        EXPECT_TRUE(ibTableCellCount(n, b, 0, &cells));
        // The head is not counted among the cells it leads.
        EXPECT_EQ(4, cells);
        // Box 5 is the check box. It is no table head, so there is no cell count to give.
        EXPECT_FALSE(ibTableCellCount(n, b, 5, &cells));
        ibFreeList(b, n);
    }
}

TEST_F(IbBuild, GroupMembersFollowTheirGroupRenumbered)
{
    MsgRecorder rec;
    LeakCheck leaks;
    GmHandle b = handBoxes({{kObtEntry, "A", at(0, 0)}, {kObtGroupBox, "G", at(0, 0)}, {kObtEntry, "B", at(0, 0)},
                            {kObtRadioButton, "M1", at(0, 0)}, {kObtRadioButton, "M2", at(0, 0)}});
    // The members stand behind B, which does not belong to the group, so B has to move back to let
    // them follow G directly.
    setMembers(b, 1, {3, 4});
    // The boxes are rearranged in their own block, and the same handle comes back.
    EXPECT_EQ(b, ReorderIBs(b, 5));
    EXPECT_EQ(Names({"A", "G", "M1", "M2", "B"}), namesOf(b, 5));
    {
        GmLock<InputBoxRec> x(b);
        for (int16_t i = 0; i < 5; ++i) EXPECT_EQ(i, x.get()[i].index);
    }
    // The member list holds places in the array, so it has to be rewritten with the move: M1 goes
    // from 3 to 2 and M2 from 4 to 3. The members' own group stays 1, because G did not move.
    EXPECT_EQ(std::vector<int16_t>({2, 3}), membersOf(b, 1));
    EXPECT_EQ(1, groupOf(b, 2));
    EXPECT_EQ(1, groupOf(b, 3));
    EXPECT_EQ(-1, groupOf(b, 4));
    ibFreeList(b, 5);
    // A group without members keeps its place.
    GmHandle c = handBoxes({{kObtGroupBox, "G", at(0, 0)}, {kObtEntry, "A", at(0, 0)}});
    ReorderIBs(c, 2);
    EXPECT_EQ(Names({"G", "A"}), namesOf(c, 2));
    ibFreeList(c, 2);
    EXPECT_EQ(0u, rec.count());
    // The member list made by setMembers is among the blocks that must be gone after ibFreeList.
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(IbBuild, ReorderPlacingAnotherCountKeepsTheOrder)
{
    MsgRecorder rec;
    GmHandle b = handBoxes({{kObtGroupBox, "G", at(0, 0)}, {kObtRadioButton, "M", at(0, 0)},
                            {kObtEntry, "A", at(0, 0)}});
    // M is listed twice, so following the list does not place exactly the three boxes there are.
    // ReorderIBs then reports the error and leaves the array as it was.
    setMembers(b, 0, {1, 1});
    ReorderIBs(b, 3);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Error in ReorderIBs", rec.last().text);
    EXPECT_EQ(Names({"G", "M", "A"}), namesOf(b, 3));
    EXPECT_EQ(std::vector<int16_t>({1, 1}), membersOf(b, 0));
    {
        // The marks have to be back at 0 after the failure too, not only the order and the member
        // list.
        GmLock<InputBoxRec> x(b);
        for (int16_t i = 0; i < 3; ++i) EXPECT_EQ(0, x.get()[i].mark) << i;
    }
    ibFreeList(b, 3);
}

TEST_F(IbBuild, InnerGroupClaimsItsBoxesAndIsNoMember)
{
    GmHandle b = handBoxes({{kObtGroupBox, "Outer", {0, 0, 9000, 9000}},
                            {kObtGroupBox, "Inner", {1000, 1000, 5000, 5000}},
                            {kObtRadioButton, "R", {2000, 2000, 3000, 2400}},
                            {kObtCheckbox, "C", {6000, 6000, 7000, 6400}},
                            {kObtEntry, "Out", {9500, 0, 9900, 400}}});
    // R lies inside both group boxes and goes to Inner, the smaller one. C lies inside Outer
    // alone, and Out begins at 9500, to the right of both.
    ibBuildGroups(b, 5);
    EXPECT_EQ(std::vector<int16_t>({3}), membersOf(b, 0));
    EXPECT_EQ(std::vector<int16_t>({2}), membersOf(b, 1));
    EXPECT_EQ(1, groupOf(b, 2));
    EXPECT_EQ(0, groupOf(b, 3));
    // Inner lies wholly inside Outer and still gets no group: a group box does not become a member
    // of another one.
    EXPECT_EQ(-1, groupOf(b, 1));
    EXPECT_EQ(-1, groupOf(b, 4));
    ibFreeList(b, 5);
}

TEST_F(IbBuild, DisplayOnlyFormHasNoTabStops)
{
    for (bool displayOnly : {false, true}) {
        GmHandle form = formOf({{field("A", 3, at(720, 720)), control(kObtCheckbox, "C", at(720, 1440))}});
        // The flag is set before the window is made and the boxes are built, since the tab stops
        // are decided while building.
        if (displayOnly) setDataFlags(form, kFdoDisplayCopy);
        HWND v = pageWindow(host, form);
        int16_t n = 0;
        GmHandle b = ibBuildList(v, false, true, wsGetCurPage(v), &n);
        // Being display-only takes the tab stops away, not the boxes: both are still there.
        ASSERT_EQ(2, n);
        {
            GmLock<InputBoxRec> x(b);
            for (int16_t i = 0; i < n; ++i) EXPECT_EQ(!displayOnly, (x.get()[i].flags & kIbfTabStop) != 0) << i;
        }
        ibFreeList(b, n);
        DestroyWindow(v);
    }
}

TEST_F(IbBuild, RebindingNeedsTheSameCount)
{
    show(formOf({{field("A", 3, at(720, 720)), field("B", 3, at(720, 1440))}}));
    int16_t n = 0;
    GmHandle b = ibBuildList(view, false, true, page(), &n);
    ASSERT_EQ(2, n);
    // The lock lasts only for the lambda's call, so the array is not held locked while
    // ibRebindObjects works on it.
    auto objectOf = [&](int i) {
        GmLock<InputBoxRec> x(b);
        return x.get()[i].object;
    };
    auto clear = [&](int i) {
        GmLock<InputBoxRec> x(b);
        x.get()[i].object = nullptr;
    };
    const GmHandle first = objectOf(0);
    // Clearing the object stands in for a page whose objects were reloaded; rebinding has to find
    // the same one again by its place in the order.
    clear(0);
    EXPECT_TRUE(ibRebindObjects(view, page(), b, n));
    EXPECT_EQ(first, objectOf(0));
    // Now the page yields three boxes against an array of two. Rebinding refuses as a whole, so
    // the cleared box stays empty and is not bound to a wrong object.
    pgAppendObj(page(), field("C", 3, at(720, 2160)));
    clear(1);
    EXPECT_FALSE(ibRebindObjects(view, page(), b, n));
    EXPECT_EQ(nullptr, objectOf(1));
    // With no array there is nothing to bind, and that counts as success although the page has
    // objects.
    EXPECT_TRUE(ibRebindObjects(view, page(), nullptr, 0));
    ibFreeList(b, n);
}

TEST_F(IbBuild, ButtonsAreBoxesOnlyInOldForms)
{
    for (bool legacy : {true, false}) {
        HWND v = pageWindow(host, formOf({{field("A", 3, at(720, 720)), control(kObtButton, "Go", at(720, 1440))}},
                                          legacy));
        fisBuildPage(v, -1, false);
        fisEnterPage(v);
        if (legacy) {
            EXPECT_EQ(Names({"A", "Go"}), shownNames(v));
            // In an old form the button is already a box, so no separate button list is built.
            EXPECT_FALSE(fisBuildButtonList(v));
        } else {
            EXPECT_EQ(Names({"A"}), shownNames(v));
            int16_t count = 0;
            FisButtonEntry* e = fisLockButtonList(v, &count);
            // The list holds the entry field as well as the button. The field carries its box
            // number 0; the button has none and carries -1, so it is reached through its object.
            ASSERT_EQ(2, count);
            EXPECT_EQ(0, e[0].box);
            EXPECT_EQ(-1, e[1].box);
            EXPECT_EQ(kObtButton, obGetType(e[1].object));
            // The list is unlocked before the window that holds it is destroyed.
            fisUnlockButtonList(v);
        }
        DestroyWindow(v);
    }
}

TEST_F(IbBuild, MemoryRunningOutGivesNoArrayAndRebindingKeepsTheObjects)
{
    MsgRecorder rec;
    show(formOf({{field("A", 3, at(720, 720)), entryTable("T", 2, 1, 720, 1440),
                  control(kObtGroupBox, "G", {500, 500, 9000, 9000}), control(kObtCheckbox, "C", at(720, 3600))}}));
    int16_t full = 0;
    GmHandle whole = ibBuildList(view, false, true, page(), &full);
    // One box for A, three for the table's head and two cells, one for G and one for C.
    ASSERT_EQ(6, full);
    // Taken once "whole" exists, so its blocks are part of the number every round must come back
    // to.
    const int32_t before = gmLiveBlocks();
    int sawNone = 0;
    // Each round moves the allocation failure further along, so the build is broken off at
    // different stages. gmFailAfter(0) switches the failure off again before anything is checked.
    for (int k = 1; k <= 12; ++k) {
        gmFailAfter(k);
        int16_t n = 0;
        GmHandle b = ibBuildList(view, false, true, page(), &n);
        gmFailAfter(0);
        // There is no partial result: either no array and a count of 0, or the full count. In both
        // cases the live blocks must be back at the earlier number.
        if (!b) {
            ++sawNone;
            EXPECT_EQ(0, n);
        } else {
            EXPECT_EQ(full, n) << k;
            ibFreeList(b, n);
        }
        EXPECT_EQ(before, gmLiveBlocks()) << k;
        // Rebinding that runs out keeps the boxes' objects.
        GmHandle objects[6];
        {
            GmLock<InputBoxRec> x(whole);
            for (int i = 0; i < 6; ++i) objects[i] = x.get()[i].object;
        }
        gmFailAfter(k);
        // The result is not checked, because a later k may let the rebinding succeed. Success or
        // not, the six objects must be the ones noted before.
        ibRebindObjects(view, page(), whole, full);
        gmFailAfter(0);
        GmLock<InputBoxRec> x(whole);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(objects[i], x.get()[i].object) << k;
    }
    // If no round had failed, the loop would have proved nothing about running out.
    EXPECT_GT(sawNone, 0);
    ibFreeList(whole, full);
}
