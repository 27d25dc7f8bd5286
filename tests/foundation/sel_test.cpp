// The selection dialogs, run for real and driven by the shared driver.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/sel.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string selText(GmHandle h)
{
    GmLock<char> p(h);
    std::string s = p ? p.get() : "<none>";
    return s;
}
// For results the test owns: the text is copied before the block is freed.
std::string takeSel(GmHandle h)
{
    std::string s = selText(h);
    gmFree(h);
    return s;
}
typedef std::vector<std::string> ListTexts;
}  // namespace

TEST(SelectDialog, SortedAndGivenOrder)
{
    GmHandle list = gmFromStr("b\na\nc\n");
    // Index 1 counts in the list as shown: "b" when sorted, "a" in the given order further down.
    DialogDriver d({DlgStep().select(1000, 1).press(IDOK)});
    EXPECT_EQ(takeSel(lbxSelect(nullptr, "Pick", list, '\n')), "b");
    EXPECT_EQ(d.seen(0).before.items(1000), (ListTexts{"a", "b", "c"}));
    EXPECT_EQ(d.seen(0).before.caption, "Pick");
    DialogDriver d2({DlgStep().select(1000, 1).press(IDOK)});
    EXPECT_EQ(takeSel(lbxSelectNoSort(nullptr, "", list, '\n')), "a");
    EXPECT_EQ(d2.seen(0).before.items(1000), (ListTexts{"b", "a", "c"}));
    EXPECT_EQ(d2.seen(0).before.caption, "Select");
    gmFree(list);
}

TEST(SelectDialog, StartTextAndIndex)
{
    GmHandle ap = gmFromStr("apple\napricot\n");
    DialogDriver d({dlgPress(IDOK)});
    // Both items begin with "ap" and the second one is selected; in the next list only "apple"
    // fits, and it is found although it comes first.
    EXPECT_EQ(takeSel(lbxSelectInit(nullptr, nullptr, ap, '\n', "ap")), "apricot");
    GmHandle ab = gmFromStr("apple\nbanana\n");
    DialogDriver d2({dlgPress(IDOK)});
    EXPECT_EQ(takeSel(lbxSelectInit(nullptr, nullptr, ab, '\n', "ap")), "apple");
    GmHandle three = gmFromStr("x\ny\nz\n");
    DialogDriver d3({dlgPress(IDOK)});
    EXPECT_EQ(takeSel(lbxSelectNoSortAt(nullptr, nullptr, three, '\n', 2)), "z");
    DialogDriver d4({dlgPress(IDOK)});
    // Index 5 lies past the three items, so nothing is selected and OK has nothing to return.
    EXPECT_EQ(lbxSelectNoSortAt(nullptr, nullptr, three, '\n', 5), nullptr);   // OK without a selection
    EXPECT_TRUE(d4.seen(0).before.at(1000).selected.empty());
    DialogDriver d5({DlgStep().select(1000, 0).press(IDCANCEL)});
    EXPECT_EQ(lbxSelectNoSortAt(nullptr, nullptr, three, '\n', 1), nullptr);
    // The start values hold for one dialog only.
    DialogDriver d6({dlgPress(IDOK)});
    // The dialog before this one was given index 1. Had that been kept, "y" would come back here.
    EXPECT_EQ(lbxSelectNoSort(nullptr, nullptr, three, '\n'), nullptr);
    GmHandle startBlock = gmFromStr("y");
    DialogDriver d7({dlgPress(IDOK)});
    // The start text may come as a block too; the test keeps it and frees it below.
    EXPECT_EQ(takeSel(lbxSelectNoSortInit(nullptr, nullptr, three, '\n', startBlock)), "y");
    DialogDriver d8({dlgPress(IDOK)});
    EXPECT_EQ(takeSel(lbxSelectNoSortText(nullptr, nullptr, "q|r|", '|')), "<none>");
    gmFree(startBlock);
    gmFree(ap);
    gmFree(ab);
    gmFree(three);
}

TEST(SelectDialog, IdTableAndFile)
{
    int32_t id = 2;
    DialogDriver d({DlgStep().command(1000, LBN_DBLCLK).select(1000, 0).press(IDOK)});
    EXPECT_EQ(lbxSelectId(nullptr, "Align", kHAlignTable, 3, &id), 1);
    EXPECT_EQ(d.seen(0).before.items(1000), (ListTexts{"Center", "Left", "Right"}));
    // The id comes from the table entry of the chosen text, not from its place in the sorted list.
    EXPECT_EQ(id, 1);   // sorted: index 0 is Center
    DialogDriver d2({dlgPress(IDCANCEL)});
    EXPECT_EQ(lbxSelectId(nullptr, "Align", kHAlignTable, 3, &id), 0);
    // Cancel must not touch the id, which still holds the 1 from the first dialog.
    EXPECT_EQ(id, 1);

    FlTestDir dir;
    std::string path = dir.write("lines.txt", "zeta\r\nalpha\r\n");
    DialogDriver d3({DlgStep().select(1000, 0).press(IDOK)});
    // Without sorting, index 0 is the first line of the file, and the text comes back without its
    // line end.
    EXPECT_EQ(takeSel(lbxSelectFromFile(nullptr, "File", path.c_str(), false)), "zeta");
    EXPECT_EQ(lbxSelectFromFile(nullptr, "File", dir.path("none.txt").c_str(), true), nullptr);
    EXPECT_EQ(lbxSelectFromFile(nullptr, "File", "", true), nullptr);
}

TEST(StringListDialog, AddingATypedText)
{
    MsgRecorder rec;
    // The answers are used in order. Cancel returns to the dialog, so the driver needs a second
    // step that types the same text and presses OK again.
    rec.answer(IDCANCEL);   // first question: keep the dialog open
    rec.answer(IDOK);
    GmHandle list = gmFromStr("red\ngreen\n");
    // One byte more than the length of 32 given to the call, for the closing zero.
    char buffer[33] = "";
    DialogDriver d({dlgSetPress(100, "Blue", IDOK), dlgSetPress(100, "Blue", IDOK)});
    EXPECT_EQ(strlistPick(nullptr, "Colour", nullptr, nullptr, &list, '\n', buffer, 32), 1);
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Blue is not in the list.  Add to list?");
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_STREQ(buffer, "Blue");
    // The new text goes to the end of the list, in the case it was typed. The list is passed by
    // address, so the handle is read again after the call.
    EXPECT_EQ(selText(list), "red\ngreen\nBlue\n");
    EXPECT_EQ(d.seen(0).before.text(101), "32");
    EXPECT_TRUE(d.seen(0).before.at(105).className.empty());   // no help keyword, no Help
    gmFree(list);
}

TEST(StringListDialog, AListedTextMovesToTheEndInTheTypedCase)
{
    MsgRecorder rec;
    GmHandle list = gmFromStr("green\nred\n");
    char buffer[33] = "gr";
    // "GREEN" is found as "green" regardless of case, so no question is asked; the old entry goes
    // and the typed form is added at the end.
    DialogDriver d({dlgSetPress(100, "GREEN", IDOK)});
    EXPECT_EQ(strlistPick(nullptr, nullptr, "Label:", "Colours", &list, '\n', buffer, 32), 1);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_STREQ(buffer, "GREEN");
    EXPECT_EQ(selText(list), "red\nGREEN\n");
    EXPECT_EQ(d.seen(0).before.text(104), "Label:");
    EXPECT_FALSE(d.seen(0).before.at(105).className.empty());
    // Cancel leaves buffer and list alone; picking from the list fills the edit.
    DialogDriver d2({DlgStep().select(102, 1).press(IDCANCEL)});
    EXPECT_EQ(strlistPick(nullptr, nullptr, nullptr, nullptr, &list, '\n', buffer, 32), 0);
    EXPECT_EQ(d2.seen(0).before.text(100), "red");
    EXPECT_STREQ(buffer, "GREEN");
    EXPECT_EQ(selText(list), "red\nGREEN\n");
    gmFree(list);
}

TEST(TwoListDialog, OpensWithTheSelectionAndMovesItems)
{
    GmHandle source = gmFromStr("a\nb\nc\n");
    GmHandle selected = gmFromStr("c\na\n");
    // List 100 holds what is not yet chosen, here only "b". Selecting it is enough to move it to
    // the end of list 101, even before OK is pressed.
    DialogDriver d({DlgStep().select(100, 0).press(IDOK)});
    EXPECT_EQ(msPick(nullptr, "Columns", source, '\n', false, &selected), 1);
    // The chosen items keep the order of the selection handed in, not that of the source.
    EXPECT_EQ(d.seen(0).before.items(101), (ListTexts{"c", "a", "b"}));
    EXPECT_TRUE(d.seen(0).before.items(100).empty());
    EXPECT_EQ(selText(selected), "c\na\nb\n");
    gmFree(selected);
    selected = gmFromStr("c\na\n");
    DialogDriver d2({dlgPress(IDCANCEL)});
    EXPECT_EQ(msPick(nullptr, nullptr, source, '\n', false, &selected), 0);
    EXPECT_EQ(d2.seen(0).before.items(100), ListTexts{"b"});
    // Nothing is selected in list 101 when the dialog opens, so there is nothing to remove.
    EXPECT_FALSE(d2.seen(0).before.at(103).enabled);
    EXPECT_EQ(selText(selected), "c\na\n");
    gmFree(selected);
    gmFree(source);
}

TEST(TwoListDialog, RemovingKeepsASelection)
{
    GmHandle source = gmFromStr("a\nb\nc\n");
    GmHandle selected = gmFromStr("a\nb\nc\n");
    // The steps remove "c", move the selected "b" up, remove all, then choose "a" and remove it
    // again before OK.
    DialogDriver d({DlgStep().select(101, 2).press(103), DlgStep().press(200), dlgPress(105),
                    DlgStep().select(100, 0).press(103), dlgPress(IDOK)});
    EXPECT_EQ(msPick(nullptr, nullptr, source, '\n', false, &selected), 1);
    EXPECT_EQ(d.seen(0).after.items(101), (ListTexts{"a", "b"}));
    // With the last item gone, the selection falls on the new last one, so the next button has an
    // item to work on.
    EXPECT_EQ(d.seen(0).after.at(101).selected, std::vector<int>{1});
    EXPECT_EQ(d.seen(0).after.items(100), ListTexts{"c"});
    EXPECT_EQ(d.seen(1).after.items(101), (ListTexts{"b", "a"}));
    EXPECT_EQ(d.seen(2).after.items(100), (ListTexts{"a", "b", "c"}));
    EXPECT_TRUE(d.seen(3).before.items(101) == ListTexts{"a"});
    EXPECT_FALSE(d.seen(3).after.at(103).enabled);   // the only one removed
    // An empty choice gives a null handle and not an empty block, so only the source is left to
    // free.
    EXPECT_EQ(selected, nullptr);
    gmFree(source);
}

TEST(MultiSelectDialog, SelectedItemsInListOrder)
{
    GmHandle list = gmFromStr("b|a|c|");
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(slmPick(nullptr, nullptr, list, '|', false), nullptr);
    // The items are picked as 2 and then 0, but the result follows the list: "b" before "c".
    DialogDriver d2({DlgStep().multiSelect(100, {2, 0}).press(IDOK)});
    EXPECT_EQ(takeSel(slmPick(nullptr, "Many", list, '|', false)), "b|c|");
    // Button 104 selects everything, and with sorting on the result comes in sorted order, not in
    // that of the block.
    DialogDriver d3({DlgStep().press(104), dlgPress(IDOK)});
    EXPECT_EQ(takeSel(slmPick(nullptr, nullptr, list, '|', true)), "a|b|c|");
    // Cancel gives null whatever the buttons did to the selection before.
    DialogDriver d4({DlgStep().press(104), DlgStep().press(106), dlgPress(IDCANCEL)});
    EXPECT_EQ(slmPick(nullptr, nullptr, list, '|', true), nullptr);
    gmFree(list);
}
