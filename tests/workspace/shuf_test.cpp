// The "Shuffle Items" dialog: the button states, moving and inserting items,
// OK writing the new order into the caller's block and Cancel leaving it.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "foundation/gm.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/shuf.h"

namespace {
// The length is bounded by the size of the block, so a block without a NUL is not read past its
// end. A handle that gives no pointer reads as "(none)", which no expected list equals.
std::string shufTextOf(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : "(none)";
}

// Gives a braced list a type, which EXPECT_EQ needs to compare it, and its parentheses keep the
// commas from splitting the macro arguments.
std::vector<std::string> list(const std::vector<std::string>& v) { return v; }
}  // namespace

TEST(ShuffleCalc, SplitJoinAndButtons)
{
    // The array size includes the closing NUL, which must not show up in the last piece. The empty
    // piece between the two bars is dropped, so three items come back.
    const char text[] = "one|two||three";
    EXPECT_EQ(shufSplit(text, sizeof text, '|'), list({"one", "two", "three"}));
    EXPECT_EQ(shufSplit(text, 5, '|'), list({"one", "t"}));   // the bound holds without a NUL
    EXPECT_EQ(shufJoin({"a", "b"}, '|'), "a|b|");
    // The flags in want stand in the order move, up, down, OK, insert before, insert after. While
    // an item is held only the inserts can be enabled, and they need a selection as well. OK stays
    // off then, so a held item cannot be lost from the written order.
    struct Case {
        bool held;
        int sel, count;
        ShufButtons want;
    } cases[] = {
        {false, 0, 3, {true, false, true, true, false, false}},
        {false, 2, 3, {true, true, false, true, false, false}},
        {false, -1, 3, {false, false, false, true, false, false}},
        {true, 1, 2, {false, false, false, false, true, true}},
        {true, -1, 2, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        ShufButtons b = shufButtonStates(c.held, c.sel, c.count);
        EXPECT_EQ(b.move, c.want.move);
        EXPECT_EQ(b.moveUp, c.want.moveUp);
        EXPECT_EQ(b.moveDown, c.want.moveDown);
        EXPECT_EQ(b.ok, c.want.ok);
        EXPECT_EQ(b.insertBefore, c.want.insertBefore);
        EXPECT_EQ(b.insertAfter, c.want.insertAfter);
    }
}

TEST(ShuffleDialog, MoveUpOnTheLastItemThenOk)
{
    GmHandle items = gmFromStr("A|B|C|");
    // The steps are set up before the call because shufShowDialog returns only once the dialog has
    // closed, so the last step has to press a closing button. Step 0 makes the selection and gives
    // a snapshot of the buttons for it.
    DialogDriver d({DlgStep().select(kShufList, 2).press(0), DlgStep().press(kShufMoveUp), dlgPress(IDOK)});
    EXPECT_EQ(shufShowDialog(nullptr, nullptr, items, '|'), 1);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Shuffle Items");
    EXPECT_EQ(s.items(kShufList), list({"A", "B", "C"}));
    EXPECT_FALSE(s.at(kShufMoveDown).enabled);   // the last item
    EXPECT_TRUE(s.at(kShufMoveUp).enabled);
    EXPECT_TRUE(s.at(kShufMove).enabled);
    EXPECT_FALSE(s.at(kShufInsertBefore).enabled);
    EXPECT_FALSE(s.at(kShufInsertAfter).enabled);
    // The selection follows the moved item from index 2 to index 1, so pressing the button again
    // would go on moving C.
    const DlgSnapshot& up = d.seen(1).after;
    EXPECT_EQ(up.items(kShufList), list({"A", "C", "B"}));
    EXPECT_EQ(up.at(kShufList).selected, std::vector<int>{1});
    EXPECT_EQ(up.text(kShufHeld), "");
    EXPECT_EQ(shufTextOf(items), "A|C|B|");
    gmFree(items);
}

TEST(ShuffleDialog, MoveThenCancelLeavesTheList)
{
    GmHandle items = gmFromStr("A|B|C|");
    DialogDriver d({DlgStep().select(kShufList, 0).press(kShufMove), dlgPress(IDCANCEL)});
    EXPECT_EQ(shufShowDialog(nullptr, "Shuffle Pages", items, '|'), 0);
    // Move takes A out of the list into the held text. The order is then incomplete, which is why
    // OK is disabled while both inserts are offered.
    const DlgSnapshot& s = d.seen(0).after;
    EXPECT_EQ(s.caption, "Shuffle Pages");
    EXPECT_EQ(s.text(kShufHeld), "A");
    EXPECT_EQ(s.items(kShufList), list({"B", "C"}));
    EXPECT_FALSE(s.at(IDOK).enabled);
    EXPECT_FALSE(s.at(kShufMove).enabled);
    EXPECT_TRUE(s.at(kShufInsertBefore).enabled);
    EXPECT_TRUE(s.at(kShufInsertAfter).enabled);
    EXPECT_EQ(shufTextOf(items), "A|B|C|");
    gmFree(items);
}

TEST(ShuffleDialog, InsertBeforeAfterAndMoveDown)
{
    // The literals are split because a hex escape swallows all hex digits after it: B, C and D
    // would otherwise become part of the escape. The text has no separator at its end, but the
    // written result has one after every item.
    GmHandle items = gmFromStr("A\x1b" "B\x1b" "C\x1b" "D");
    DialogDriver d({DlgStep().select(kShufList, 0).press(kShufMove),      // holds A: B C D
                    DlgStep().select(kShufList, 2).press(kShufInsertAfter),   // B C D A
                    DlgStep().select(kShufList, 0).press(kShufMoveDown),      // C B D A
                    DlgStep().select(kShufList, 2).press(kShufMove),          // holds D: C B A
                    DlgStep().select(kShufList, 0).press(kShufInsertBefore),  // D C B A
                    dlgPress(IDOK)});
    // The separator 27 is the same character as \x1b in the text.
    EXPECT_EQ(shufShowDialog(nullptr, nullptr, items, 27), 1);
    EXPECT_EQ(d.seen(2).after.items(kShufList), list({"C", "B", "D", "A"}));
    EXPECT_EQ(d.seen(4).after.at(kShufList).selected, std::vector<int>{0});
    EXPECT_EQ(shufTextOf(items), "D\x1b" "C\x1b" "B\x1b" "A\x1b");
    gmFree(items);
}

TEST(ShuffleDialog, MoveWithoutASelection)
{
    MsgRecorder rec;
    GmHandle items = gmFromStr("A|B|");
    // LB_SETCURSEL sends no selection notice to the dialog, so the selection can vanish without
    // the button states being worked out again. Move then has to check for itself, and it reports
    // the problem instead of taking an item.
    DialogDriver d({DlgStep().run([](HWND dlg) { SendDlgItemMessageA(dlg, kShufList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); })
                        .press(kShufMove),
                    dlgPress(IDCANCEL)});
    EXPECT_EQ(shufShowDialog(nullptr, nullptr, items, '|'), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Must select an item to move");
    EXPECT_EQ(d.seen(0).after.items(kShufList), list({"A", "B"}));
    gmFree(items);
}
