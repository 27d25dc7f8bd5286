// The data commit dialog on a table block, and the database interface and
// data commit commands in table edit mode and on a selected table: the
// entries they store (fixed bytes), their undo steps and their refusals.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formlogic/tbdbidlg.h"
#include "tables/tbcommitdlg.h"
#include "tables/tbdbicmd.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbcelltest.h"
#include "tests/tables/tbdbitest.h"

using namespace dbitest;

namespace {
// Runs the commit dialog and the table commands around it with scripted input, then compares the
// stored entries byte by byte as hex. tbDataCommitDlg works on a data block held by the caller;
// the edit mode commands store into the header of the open table and leave an undo step; the
// object commands rewrite the header of a table handle. A commit needs a database interface in the
// same table, so the tests put one in first. A DialogDriver has to exist before the call it
// serves, because the call returns after the dialog has closed.
const char kNoInterface[] =
    "To define table-commit, you must define its database interface first.  Please refer to the Database "
    "Interface command in the table menu.";

// A commit entry in hex: 56, the column, the name, the action, 14 zeros.
std::string commitHex(int column, const std::string& name, int action)
{
    // The head takes 6 bytes and the tail 18, which leaves 32 of the 56 for the name. The column
    // is stored counting from 0 and the action counting from 1.
    Bytes head(6, 0), tail(18, 0);
    put32(head, 0, 56);
    put16(head, 4, column);
    put32(tail, 0, action);
    return hexOf(head) + nameHex(name) + hexOf(tail);
}

// Owns the block under test, so a test that stops at an ASSERT still gets it freed. The helpers
// that change a block return the handle to go on with, and the result has to be kept.
struct TbDbiCmd : TbCellTest {
    FlTestDir dir;
    std::string db;
    MsgRecorder boxes;
    GmHandle block = nullptr;
    void SetUp() override
    {
        TbCellTest::SetUp();
        db = dir.path("orders.xdb");
        writeDb(db, fdbBytes(orderFields()));
    }
    void TearDown() override
    {
        // The block is still null in tests that work on an open table or a table object.
        gmFree(block);
        tbUndoClear();
        TbCellTest::TearDown();
    }
    // A table of n columns whose block names the database.
    GmHandle linkedBlock(int16_t columns, int16_t type = 45)
    {
        TbSpec s;
        s.columns = columns;
        s.type = type;
        GmHandle t = tbMakeTable(s);
        GmHandle rec = interfaceFor(db);
        // The link call returns the table handle to use from here on, while the record stays with
        // this function and is freed here.
        t = tbSetDbLink(t, rec);
        gmFree(rec);
        GmHandle b = tbCopyData(t);
        gmFree(t);
        return b;
    }
    GmHandle withCommit(GmHandle b, int16_t column, const char* field, int32_t action)
    {
        // Zeroing first matters because the tests compare all 56 bytes, including those after the
        // name's NUL and after the action.
        TbCommitExt e = {};
        e.length = 56;
        e.column = column;
        strcpy(e.field, field);
        e.action = action;
        return tbSetExtBlock(b, &e, sizeof e, kTbExtCommit);
    }
};
}  // namespace

TEST_F(TbDbiCmd, CommitRefusesWithoutAnInterface)
{
    TbSpec s;
    GmHandle t = tbMakeTable(s);
    block = tbCopyData(t);
    gmFree(t);
    // No DialogDriver is set up, because the refusal comes before a dialog opens.
    EXPECT_FALSE(tbDataCommitDlg(view, 3, &block));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kNoInterface);
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONEXCLAMATION));
    EXPECT_EQ(extHex(block, kTbExtCommit, 56), "");
}

TEST_F(TbDbiCmd, CommitOkBuildsThe56ByteEntry)
{
    block = linkedBlock(5);
    // Column 3 on screen is stored as 2, and list index 1, "Subtract value", is stored as action
    // 2.
    DialogDriver d({DlgStep().set(kCommitColumn, "3").selectText(kCommitField, "QTY").select(kCommitAction, 1).press(1)});
    ASSERT_TRUE(tbDataCommitDlg(view, 5, &block));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Define Table Database Commit");
    EXPECT_EQ(s.items(kCommitField), (std::vector<std::string>{"NAME", "QTY", "PRICE", "TOTAL"}));
    EXPECT_EQ(s.items(kCommitAction), (std::vector<std::string>{"Add value", "Subtract value", "Replace value"}));
    EXPECT_EQ(extHex(block, kTbExtCommit, 56), commitHex(2, "QTY", 2));
    // The interface is still there.
    EXPECT_NE(extHex(block, kTbExtDbLink, 54), "");
}

TEST_F(TbDbiCmd, CommitShowsTheStoredEntryAndItsColumnSpinsAndWraps)
{
    block = withCommit(linkedBlock(5), 4, "PRICE", 3);
    char up[8] = "", down[8] = "";
    // Stored column 4 shows as 5, the last one. SB_LINEUP counts upward here and wraps from 5 to
    // 1, and SB_LINEDOWN then wraps from 1 back to 5.
    DialogDriver d({DlgStep()
                        .scroll(kCommitSpin, SB_LINEUP)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kCommitColumn, up, sizeof up); })
                        .scroll(kCommitSpin, SB_LINEDOWN)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kCommitColumn, down, sizeof down); })
                        .press(2)});
    EXPECT_FALSE(tbDataCommitDlg(view, 5, &block));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.text(kCommitField), "PRICE");
    EXPECT_EQ(s.text(kCommitAction), "Replace value");
    EXPECT_STREQ(up, "1");
    EXPECT_STREQ(down, "5");
    // Cancel: the entry as it was.
    EXPECT_EQ(extHex(block, kTbExtCommit, 56), commitHex(4, "PRICE", 3));
}

TEST_F(TbDbiCmd, WithoutAnEntryColumn1AndNoActionAreShown)
{
    block = linkedBlock(2);
    DialogDriver d({dlgPress(2)});
    EXPECT_FALSE(tbDataCommitDlg(view, 2, &block));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.text(kCommitColumn), "1");
    EXPECT_EQ(s.text(kCommitField), "");
    EXPECT_EQ(s.text(kCommitAction), "");
    // The action box has no selection at all, which is more than showing an empty text.
    EXPECT_TRUE(s.at(kCommitAction).selected.empty());
}

// "Remove Commit" empties the column box; OK then once stored column -1.
// An empty column box now removes the entry, as an empty field name does.
TEST_F(TbDbiCmd, RemoveCommitThenOkRemovesTheEntry)
{
    const struct {
        DlgStep step;
    } cases[] = {
        {DlgStep().press(kCommitRemove)},
        {DlgStep().set(kCommitField, "")},
        {DlgStep().set(kCommitColumn, "")},
    };
    for (const auto& k : cases) {
        // Each pass needs a fresh block, since a successful OK has taken the commit entry out of
        // the one before.
        gmFree(block);
        block = withCommit(linkedBlock(3), 1, "QTY", 1);
        // The first step makes the change and the second presses OK, so the removal is seen to
        // happen at OK with the box already empty.
        DialogDriver d({DlgStep(k.step), dlgPress(1)});
        ASSERT_TRUE(tbDataCommitDlg(view, 3, &block));
        EXPECT_EQ(extHex(block, kTbExtCommit, 56), "");
        EXPECT_NE(extHex(block, kTbExtDbLink, 54), "");
    }
}

TEST_F(TbDbiCmd, ACommitColumnOutsideTheTableIsRefused)
{
    block = withCommit(linkedBlock(5), 0, "QTY", 1);
    // A refused OK leaves the dialog open, so the script goes on with the next value and has to
    // end with Cancel. The range is checked on the number as shown, from 1 to 5.
    DialogDriver d({dlgSetPress(kCommitColumn, "9", 1), dlgSetPress(kCommitColumn, "0", 1), dlgPress(2)});
    EXPECT_FALSE(tbDataCommitDlg(view, 5, &block));
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, "The column number must be within 1 and 5.");
    EXPECT_EQ(extHex(block, kTbExtCommit, 56), commitHex(0, "QTY", 1));
}

TEST_F(TbDbiCmd, EditModeInterfaceStoresTheEntryWithAHeaderUndoStep)
{
    TbSpec s;
    s.columns = 2;
    open(s);
    // Setting the text does not count as leaving the name box, so that notice is sent by hand; it
    // fills the field list from which NAME is then picked.
    DialogDriver d({DlgStep()
                        .set(kDbiName, db)
                        .command(kDbiName, EN_KILLFOCUS)
                        .select(kDbiLines, 0)
                        .selectText(kDbiFields, "NAME")
                        .set(kDbiKeyColumn, "1")
                        .press(1)});
    ASSERT_TRUE(tbDbInterfaceCmd(view));
    EXPECT_EQ(tbUndoPendingKind(), kTbUdHeader);
    EXPECT_EQ(tbFake().modified, 1);
    GmHandle rec = tbGetExtEntry(tbEditHead(), kTbExtDbLink);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(entryHex(rec, 1), linkHex(0, 0, "NAME", "030000000000"));
    gmFree(rec);
    // Undo: no interface again.
    ASSERT_TRUE(tbUndo(view));
    EXPECT_EQ(tbGetExtEntry(tbEditHead(), kTbExtDbLink), nullptr);
}

TEST_F(TbDbiCmd, EditModeCancelRecordsNothing)
{
    TbSpec s;
    open(s);
    DialogDriver d({dlgPress(2)});
    EXPECT_FALSE(tbDbInterfaceCmd(view));
    EXPECT_EQ(tbUndoPendingKind(), 0);
    EXPECT_EQ(tbFake().modified, 0);
}

TEST_F(TbDbiCmd, EditModeCommitIsForTablesOnly)
{
    TbSpec s;
    // Type 54 is a report table and 45 an ordinary one. The report table is turned down without a
    // message box.
    s.type = 54;
    open(s);
    EXPECT_FALSE(tbDataCommitCmd(view));
    EXPECT_EQ(boxes.count(), 0u);
    // Edit mode is left before the table is freed, and open then starts over with the other type.
    tbCloseEdit();
    gmFree(table);
    s.type = 45;
    open(s);
    // A table without an interface: the warning, no step.
    EXPECT_FALSE(tbDataCommitCmd(view));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kNoInterface);
    EXPECT_EQ(tbUndoPendingKind(), 0);
}

TEST_F(TbDbiCmd, EditModeCommitStoresTheEntry)
{
    TbSpec s;
    // The table is built by hand so that the interface is already in it when edit mode starts;
    // without one the command would stop at the warning.
    table = tbMakeTable(s);
    GmHandle rec = interfaceFor(db);
    table = tbSetDbLink(table, rec);
    gmFree(rec);
    ASSERT_TRUE(tbOpenEdit(table));
    tbSetPixelSizes();
    // The column box is left alone and shows 1, so column 0 is stored; list index 0 is stored as
    // action 1.
    DialogDriver d({DlgStep().selectText(kCommitField, "TOTAL").select(kCommitAction, 0).press(1)});
    ASSERT_TRUE(tbDataCommitCmd(view));
    EXPECT_EQ(tbUndoPendingKind(), kTbUdHeader);
    GmHandle e = tbGetExtEntry(tbEditHead(), kTbExtCommit);
    ASSERT_NE(e, nullptr);
    Bytes b;
    {
        // The inner block ends the lock before the entry is freed.
        GmLock<uint8_t> p(e);
        b.assign(p.get(), p.get() + 56);
    }
    gmFree(e);
    EXPECT_EQ(hexOf(b), commitHex(0, "TOTAL", 1));
}

TEST_F(TbDbiCmd, SelectedTableCommandsReplaceTheObjectsHeader)
{
    TbSpec s;
    s.columns = 2;
    GmHandle t = tbMakeTable(s);
    {
        // The braces end this driver before the one for the commit dialog is made.
        DialogDriver d({DlgStep()
                            .set(kDbiName, db)
                            .command(kDbiName, EN_KILLFOCUS)
                            .select(kDbiLines, 1)
                            .selectText(kDbiFields, "QTY")
                            .press(1)});
        // The handle is passed by value and used again below, so the command has to put the new
        // header into the same object.
        ASSERT_TRUE(tbDbiObjCmd(view, t));
    }
    EXPECT_EQ(tbFake().modified, 1);
    GmHandle rec = tbGetDbLink(t);
    ASSERT_NE(rec, nullptr);
    // The list head is 8 bytes, or 16 hex digits, and a link 46 bytes, or 92 digits; skipping both
    // leaves the link of column 2.
    EXPECT_EQ(entryHex(rec, 8).substr(16 + 92), linkHex(46, 1, "QTY", "040005030201"));
    gmFree(rec);
    {
        DialogDriver d({DlgStep().set(kCommitColumn, "2").selectText(kCommitField, "QTY").select(kCommitAction, 2).press(1)});
        ASSERT_TRUE(tbDataCommitObjCmd(view, t));
    }
    GmHandle c = tbGetObjExt(t, kTbExtCommit);
    ASSERT_NE(c, nullptr);
    Bytes b;
    {
        GmLock<uint8_t> p(c);
        b.assign(p.get(), p.get() + 56);
    }
    gmFree(c);
    // Column 2 on screen is stored as 1, and list index 2, "Replace value", as action 3.
    EXPECT_EQ(hexOf(b), commitHex(1, "QTY", 3));
    gmFree(t);
}

TEST_F(TbDbiCmd, SelectedReportTableTakesNoCommit)
{
    TbSpec s;
    s.type = 54;
    GmHandle t = tbMakeTable(s);
    EXPECT_FALSE(tbDataCommitObjCmd(view, t));
    // A null table handle is turned down just as quietly.
    EXPECT_FALSE(tbDbiObjCmd(view, nullptr));
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(t);
}
