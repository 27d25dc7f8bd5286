// The page view's one undo step: recording each kind, undoing it through the
// Undo command (200), the Undo button, failed packing and unpacking, and the
// restorers later owners fill in.
#include <gtest/gtest.h>
#include <cstring>
#include "editing/eddraw.h"
#include "editing/edcmd.h"
#include "editing/selhit.h"
#include "editing/guide.h"
#include "model/obgeo.h"
#include "model/obpack.h"
#include "model/pg.h"
#include "tests/editing/edclip_util.h"
#include "workspace/wsstate.h"

namespace {
// A clipboard view with shortcuts for undoing. One step is held at a time, so a test records,
// makes the change by hand and then undoes.
struct Undo : EdClipView {
    // Undo as the user chooses it: the command with the current selection.
    GmHandle undo()
    {
        // The current object is passed in and read again afterwards, because undoing may put
        // another object in its place or leave nothing selected.
        edCommand(view, wsGetSelObj(view), 200, 0);
        return wsGetSelObj(view);
    }
    void select(GmHandle obj) { wsSetSelObj(view, obj); }
    PagePoint centre(GmHandle h)
    {
        PagePoint c = {0, 0};
        obGetCenter(h, &c);
        return c;
    }
};

// Counts the restorer calls of the table below.
int& restorerCalls()
{
    // A static counter, because the restorer signature has no room for a test's own data. Tests
    // must set it to 0 before counting.
    static int n = 0;
    return n;
}
// Hands the current object back unchanged, so the only trace of a call is the counter.
GmHandle countingRestorer(HWND, GmHandle current, const UndoStep*)
{
    ++restorerCalls();
    return current;
}
}  // namespace

TEST_F(Undo, TheBackmostObjectDeletedComesBackAsTheListHead)
{
    GmHandle a = addRect("A", 1440, 1440), b = addRect("B", 2880, 1440);
    addRect("C", 4320, 1440);
    (void)b;
    // Recording has to come before the deletion, while the object can still be packed and its
    // place in the list is known.
    ASSERT_TRUE(udRecord(view, a, nullptr, kUdDelete, 0));
    EXPECT_EQ(undoButton(), 1);
    wsDeleteObj(view, a);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
    GmHandle back = undo();
    ASSERT_NE(back, nullptr);
    // With no object before it, A returns to the front, not to the end.
    EXPECT_EQ(wsGetFirstObj(view), back);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(centre(back).x, 1440);
    EXPECT_EQ(undoButton(), 0);
    EXPECT_FALSE(udCheck(view));
    EXPECT_TRUE(wsIsModified(view));
}

// The step remembers the neighbour before the deleted object. A, the one before B, is gone at undo
// time, so B goes to the end and the list reads C, B.
TEST_F(Undo, ADeletedObjectWhosePredecessorWentIsAppended)
{
    GmHandle a = addRect("A", 1440, 1440), b = addRect("B", 2880, 1440);
    addRect("C", 4320, 1440);
    ASSERT_TRUE(udRecord(view, b, nullptr, kUdDelete, 0));
    wsDeleteObj(view, b);
    wsDeleteObj(view, a);
    undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "B"}));
    // With the predecessor still there, right after it.
    GmHandle c = wsGetFirstObj(view);
    GmHandle d = addRect("D", 5760, 1440);
    ASSERT_TRUE(udRecord(view, d, nullptr, kUdDelete, 0));
    wsDeleteObj(view, d);
    // Added behind the gap, so that putting D back after B differs from appending it: the list
    // must read B, D, E at its end.
    GmHandle e = addRect("E", 7200, 1440);
    (void)c;
    (void)e;
    undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "B", "D", "E"}));
}

// The object returns by its saved centre, so the offset of 700 and -300 need not be known to the
// step. The same handle stays valid, since nothing is unpacked.
TEST_F(Undo, AMoveGoesBackToTheSavedCentre)
{
    GmHandle a = addRect("A", 1440, 1440);
    ASSERT_TRUE(udRecord(view, a, nullptr, kUdMove, 0));
    obOffset(a, 700, -300);
    select(a);
    EXPECT_EQ(undo(), a);
    EXPECT_EQ(centre(a).x, 1440);
    EXPECT_EQ(centre(a).y, 1440);
}

TEST_F(Undo, ANewObjectIsFreedAndNothingIsCurrent)
{
    addRect("A", 1440, 1440);
    GmHandle n = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    // Adds the object, selects it and records the step by itself, so no udRecord call is needed
    // here.
    edAddNewObj(view, n);
    EXPECT_EQ(wsGetSelObj(view), n);
    EXPECT_EQ(names().size(), 2u);
    // Cleared so that the flag checked after the undo can come only from the undo.
    wsClearModified(view);
    EXPECT_EQ(undo(), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    // The handle is compared against the list here, not locked, as the object has been freed.
    EXPECT_FALSE(wsHasObj(view, n));
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(Undo, TheMarginsComeBack)
{
    GmHandle page = wsGetCurPage(view);
    const PageRect before = {720, 1080, 720, 1440};
    pgSetRes(page, kPgResMargins, &before, sizeof before);
    // Takes no object: the margins are read from the current page. It must therefore stand between
    // the two pgSetRes calls, or it would save the dragged left margin of 2000 in place of 720.
    ASSERT_TRUE(udRecord(view, nullptr, nullptr, kUdMargins, 0));
    const PageRect dragged = {2000, 1080, 720, 1440};
    pgSetRes(page, kPgResMargins, &dragged, sizeof dragged);
    undo();
    PageRect m;
    pgGetMarginRect(page, &m);
    EXPECT_EQ(m, before);
}

TEST_F(Undo, AGuideDragMovesBackOnlyTheObjectsStillOnThePage)
{
    GmHandle page = wsGetCurPage(view);
    GmHandle guides = guideNew();
    int added = 0;
    guides = guideAdd(guides, 2880, kGuideVert, &added);
    pgSetGuides(page, guides);
    GmHandle a = addRect("A", 2880, 1440), b = addRect("B", 2880, 2880);
    // The guide and both objects on it moved 720 to the right; B is deleted
    // afterwards.
    GmHandle moved[2] = {a, b};
    // The step gets its own duplicate of the guides as they were, the distance 720 and the two
    // handles moved along. It is recorded before the guide and the objects are shifted.
    ASSERT_TRUE(guideRecordMoveUndo(view, gmDup(guides), 2, kGuideVert, 720, moved));
    gmFree(guides);
    {
        GmHandle now = pgGetGuidesOf(page);
        {
            GmLock<GuideBlock> g(now);
            guideMove(g.get(), 0, 3600, kGuideVert);
        }
        // The changed block has to be set back on the page, after the lock is released; the local
        // block is freed separately.
        pgSetGuides(page, now);
        gmFree(now);
    }
    obOffset(a, 720, 0);
    obOffset(b, 720, 0);
    wsDeleteObj(view, b);
    undo();
    // A was at 2880 + 720 = 3600 and goes back by 720. The handle of B is still in the step but no
    // longer on the page, so undoing has to pass over it.
    EXPECT_EQ(centre(a).x, 2880);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    GmHandle back = pgGetGuidesOf(page);
    {
        GmLock<GuideBlock> g(back);
        ASSERT_EQ(guideCount(g.get(), kGuideVert), 1);
        EXPECT_EQ(guideAt(g.get(), 0, kGuideVert), 2880);
    }
    gmFree(back);
}

// This form of guideMove takes the view and records the step itself. A move to the present
// position or an index past the last guide returns false and leaves no step.
TEST_F(Undo, AGuideMovedByThePageViewComesBack)
{
    GmHandle page = wsGetCurPage(view);
    int added = 0;
    GmHandle guides = guideAdd(nullptr, 1440, kGuideHorz, &added);
    pgSetGuides(page, guides);
    gmFree(guides);
    EXPECT_FALSE(guideMove(view, 0, 1440, kGuideHorz));   // already there: no step
    EXPECT_FALSE(udCheck(view));
    EXPECT_FALSE(guideMove(view, 3, 200, kGuideHorz));    // no such guide
    ASSERT_TRUE(guideMove(view, 0, 4320, kGuideHorz));
    EXPECT_TRUE(wsIsModified(view));
    // Reads the guide afresh on each call, so the value is what the page holds now and not what an
    // earlier block held.
    auto at = [&] {
        GmHandle g = pgGetGuidesOf(page);
        int32_t y;
        {
            GmLock<GuideBlock> b(g);
            y = guideAt(b.get(), 0, kGuideHorz);
        }
        gmFree(g);
        return y;
    };
    EXPECT_EQ(at(), 4320);
    undo();
    EXPECT_EQ(at(), 1440);
}

TEST_F(Undo, UndoRightAfterUndoDoesNothingAndTheButtonIsGrey)
{
    GmHandle a = addRect("A", 1440, 1440);
    ASSERT_TRUE(udRecord(view, a, nullptr, kUdMove, 0));
    obOffset(a, 100, 100);
    select(a);
    undo();
    EXPECT_EQ(undoButton(), 0);
    obOffset(a, 50, 0);
    // A value that neither state of the button uses, so the 0 expected below shows that the second
    // undo set the button again.
    undoButton() = -1;
    EXPECT_EQ(undo(), a);
    // The first undo brought the centre back to 1440 and the later shift made it 1490. A second
    // undo that still used the old step would give 1440.
    EXPECT_EQ(centre(a).x, 1490);
    EXPECT_FALSE(udCheck(view));
    EXPECT_EQ(undoButton(), 0);
}

// The failed recording must leave no step, a grey button and no block behind, so a later undo
// cannot act on a half-made copy.
TEST_F(Undo, AChangeWhosePackingFailsLeavesNoStepAndAGreyButton)
{
    GmHandle a = addRect("A", 1440, 1440);
    MsgRecorder boxes;
    LeakCheck leaks;
    gmFailAfter(1);
    const bool recorded = udRecordDelete(view, a);
    gmFailAfter(0);
    EXPECT_FALSE(recorded);
    EXPECT_FALSE(wsHasUndo(view));
    EXPECT_EQ(undoButton(), 0);
    EXPECT_EQ(leaks.delta(), 0);
    // Kinds that keep a block the caller gives free it when they fail.
    EXPECT_FALSE(udRecord(view, a, nullptr, kUdTextProps, 0));
    EXPECT_FALSE(udRecord(view, a, nullptr, kUdShapeEdit, 0));
    EXPECT_FALSE(udRecord(view, a, nullptr, 6, 0));
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Undo, AChangeIsUndoneByItsPackedCopy)
{
    GmHandle a = addRect("A", 1440, 1440), b = addRect("B", 2880, 1440);
    (void)b;
    ASSERT_TRUE(udRecordDelete(view, a));
    {
        GmLock<ObjRec> r(a);
        r->fillColor = 0x00FF00;
    }
    select(a);
    GmHandle back = undo();
    ASSERT_NE(back, nullptr);
    // The object is replaced by one unpacked from the saved copy, so the old handle is no longer
    // valid. The new object must take the same place in the list.
    EXPECT_NE(back, a);
    EXPECT_EQ(wsGetFirstObj(view), back);
    EXPECT_EQ(header(back).fillColor, 0x0000FF);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
}

// Runs five kinds that rely on a packed copy through the same damage. In each case the page stays
// as it was, one message appears, the step is dropped and nothing is left selected.
TEST_F(Undo, AFailedUnpackLeavesThePageAndDiscardsTheStep)
{
    const int16_t kinds[] = {kUdChange, kUdDelete, kUdReplace, kUdTextProps, kUdObjMenu};
    for (int16_t kind : kinds) {
        GmHandle a = addRect("A", 1440, 1440);
        GmHandle given = nullptr;
        // For these two kinds the caller supplies the packed copy; the others pack the object
        // themselves.
        if (kind == kUdTextProps || kind == kUdObjMenu) given = obPackTree(a);
        ASSERT_TRUE(udRecord(view, a, given, kind, 0)) << kind;
        // The saved copy damaged: its first record's length becomes 3.
        if (GmLock<uint8_t> p{udGetSaved(view)}) {
            const int32_t three = 3;
            // The length sits 4 bytes into the block; 3 is too short for a record, so unpacking
            // must stop there.
            memcpy(p.get() + 4, &three, 4);
        }
        if (kind == kUdDelete) wsDeleteObj(view, a);
        else select(a);
        const std::vector<std::string> before = names();
        MsgRecorder boxes;
        LeakCheck leaks;
        EXPECT_EQ(undo(), nullptr) << kind;
        EXPECT_EQ(names(), before) << kind;
        EXPECT_FALSE(udCheck(view)) << kind;
        ASSERT_EQ(boxes.count(), 1u) << kind;
        EXPECT_EQ(boxes.last().text, "Input file data error");
        // May be negative: dropping the step frees its saved block, which was allocated before the
        // leak check began.
        EXPECT_LE(leaks.delta(), 0) << kind;
        // Empties the page, so the names compared for the next kind start from one object again.
        wsFreeObjList(view, wsGetFirstObj(view));
    }
}

// The name is restored only when the step's object is the current one. With B selected A stays
// "Sum"; with A selected "Third" goes back to "Sum", the name at the second recording.
TEST_F(Undo, TheNameComesBackOnTheSameObjectOnly)
{
    GmHandle a = addRect("Total", 1440, 1440), b = addRect("B", 2880, 1440);
    ASSERT_TRUE(udRecord(view, a, nullptr, kUdPart, kUdPartName));
    char other[] = "Sum";
    obSetName(a, other);
    select(b);
    undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"Sum", "B"}));
    ASSERT_TRUE(udRecord(view, a, nullptr, kUdPart, kUdPartName));
    char third[] = "Third";
    obSetName(a, third);
    select(a);
    EXPECT_EQ(undo(), a);
    EXPECT_EQ(names(), (std::vector<std::string>{"Sum", "B"}));
}

TEST_F(Undo, KindsOfLaterOwnersGoThroughTheTableAndAnEmptyEntryChangesNothing)
{
    GmHandle a = addRect("A", 1440, 1440);
    select(a);
    restorerCalls() = 0;
    // The array is handed over to the step and not freed here, unlike the shape copy further down.
    ASSERT_TRUE(udRecord(view, nullptr, obListToCountedArray(wsGetFirstObj(view)), kUdOrder, 0));
    EXPECT_EQ(undo(), a);
    // With no entry for this kind in the table, the undo leaves the page alone but still uses up
    // the step.
    EXPECT_EQ(restorerCalls(), 0);
    EXPECT_FALSE(udCheck(view));
    // The table is shared and not tied to a view, so it is saved here and put back at the end;
    // otherwise the counting restorer would stay in use for later tests.
    const UdRestorers saved = udGetRestorers();
    UdRestorers t = {};
    t.order = countingRestorer;
    t.cube = countingRestorer;
    udSetRestorers(&t);
    ASSERT_TRUE(udRecord(view, nullptr, obListToCountedArray(wsGetFirstObj(view)), kUdOrder, 0));
    undo();
    GmHandle copy = gmPrefixFromStr("a cube's saved copy");
    ASSERT_TRUE(udRecord(view, a, copy, kUdShapeEdit, 0));
    gmFree(copy);   // the step keeps a copy of its own
    undo();
    // One call for the order step and one for the shape step, which goes to the cube entry.
    EXPECT_EQ(restorerCalls(), 2);
    // An entry left empty in the table gives the object back as it came.
    EXPECT_EQ(udTbPasteFixup(view, a), a);
    udSetRestorers(&saved);
}

// Just the first new object is recorded; undoing removes it and everything behind it, so Copy2
// goes too. The order of the list is therefore part of the step's meaning.
TEST_F(Undo, ClonesAndImportsGoFromTheFirstToTheEnd)
{
    addRect("A", 1440, 1440);
    GmHandle first = addRect("Copy1", 2880, 1440);
    addRect("Copy2", 4320, 1440);
    ASSERT_TRUE(udRecord(view, first, nullptr, kUdClone, 0));
    wsClearModified(view);
    EXPECT_EQ(undo(), nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(wsIsModified(view));
    GmHandle imported = addRect("Imported", 2880, 1440);
    ASSERT_TRUE(udRecord(view, imported, nullptr, kUdImport, 0));
    wsClearModified(view);
    undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    // Undoing an import leaves the cleared flag alone, whereas undoing a clone sets it.
    EXPECT_FALSE(wsIsModified(view));
}
