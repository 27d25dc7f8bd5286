// The DataView's record operations over real record databases: delete,
// undo, save, undelete, sorting by every key kind, narrowed views at Save,
// finding in each mode, the column sum, column width and the refusal to
// save over another writer's records.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "formlogic/fdb.h"
#include "foundation/fldlg.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/dvops.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/rtdatabase/rdbtest_pump.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Each row holds a record name, then Customer, Qty and a third data field. Names and Qty already
// rise in file order, so of the ascending sorts only the one by Customer moves rows: Alder,
// Harbour, Zed gives Second, First, Third. The find test leans on the letters too: "a" occurs in
// the first two rows only, "ir" in the names First and Third only.
std::vector<Row> threeRows()
{
    return {{"First", "Harbour", "3", "n1"}, {"Second", "Alder", "4", "n2"}, {"Third", "Zed", "5", "n3"}};
}

// The names in the order the view shows them, which may be sorted, narrowed or short of deleted
// records. A DvRef that tests false gives an empty list, not a failure.
std::vector<std::string> rowNames(HWND v)
{
    std::vector<std::string> out;
    DvRef d(v);
    const int32_t n = d ? d->rowCount : 0;
    for (int32_t i = 0; i < n; ++i) {
        char name[32];
        dvRowName(v, i, name);
        out.push_back(name);
    }
    return out;
}

// The valid entries' names of the file, in slot order.
std::vector<std::string> dbFileNames(HWND owner, GmHandle lib)
{
    std::vector<std::string> out;
    // The directory is read again through the library on each call, so the result tells what a
    // Save wrote and not what a view holds in memory.
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    const int32_t n = olbHdrSlots(hdr.get());
    for (int32_t i = 0; i < n; ++i) {
        GmLock<uint8_t> h(hdr.get());
        const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
        // Rejected slots are skipped, so a position in the result is not a slot number. strnlen
        // stops at 32 bytes, so a name without a terminator there is still cut correctly.
        if (olbEntryIsValid(&e[i])) out.push_back(std::string(e[i].name, strnlen(e[i].name, 32)));
    }
    return out;
}

// Fixture for tests that show one record database in a view. The find state is shared by all
// views, so it is reset on both sides of a test; otherwise the mode and position of one search
// would carry into the next test.
class DvOps : public ::testing::Test {
protected:
    void SetUp() override { dvFindReset(nullptr); }
    void TearDown() override
    {
        // Runs from the end, so the index stays valid while destroyed views leave the list. It
        // also closes views that a test opened besides the one from open().
        for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
        // Messages left over from the closing windows are handled while the database still exists;
        // only then is it deleted.
        pumpAll();
        delete db;
        dvFindReset(nullptr);
    }
    // Call it once per test, since TearDown deletes only the database that db points to last. The
    // check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    HWND open(const std::vector<Row>& rows)
    {
        db = new OrderDb(rows);
        HWND v = dvShowDb(db->host, db->view, db->path.c_str());
        EXPECT_NE(nullptr, v);
        return v;
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it spans the closing
    // of the views as well.
    DbHooks hooks;
    OrderDb* db = nullptr;
};
}  // namespace

// Commands used here: 3010 deletes the selected row, 200 undoes, 102 saves and 3011 undeletes.
// Deleting and undoing change only the view's state; the file follows at 102.
TEST_F(DvOps, DeletingTheLastRecordEmptiesTheGridUndoBringsItBackUntilSave)
{
    MsgRecorder boxes;
    HWND v = open({{"Only", "Harbour", "3", "n1"}});
    // Without a selected row, then without rows.
    SendMessageA(v, WM_COMMAND, 3010, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Must highlight a record first", boxes.last().text);
    dvSelectRow(v, 0);
    SendMessageA(v, WM_COMMAND, 3010, 0);
    EXPECT_EQ(std::vector<std::string>{}, rowNames(v));
    EXPECT_TRUE(dvIsModified(v));
    EXPECT_TRUE(dvCanUndo(v));
    // With the grid empty the answer is the message about missing records, not the one about
    // highlighting a row.
    SendMessageA(v, WM_COMMAND, 3010, 0);
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("No records in the database.", boxes.last().text);
    SendMessageA(v, WM_COMMAND, 200, 0);
    EXPECT_EQ(std::vector<std::string>{"Only"}, rowNames(v));
    // One Undo uses up the stored step, so undoing is not itself undoable.
    EXPECT_FALSE(dvCanUndo(v));
    // The file is untouched until Save.
    EXPECT_EQ(std::vector<std::string>{"Only"}, dbFileNames(db->view, db->lib));
    dvSelectRow(v, 0);
    SendMessageA(v, WM_COMMAND, 3010, 0);
    EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, 102, 0));
    EXPECT_FALSE(dvIsModified(v));
    EXPECT_FALSE(dvCanUndo(v));
    EXPECT_EQ(std::vector<std::string>{}, dbFileNames(db->view, db->lib));
    OlbBlock hdr(olbReadLibHdr(db->view, db->lib));
    // Save does not keep the removed record as a deleted entry in the file. That is why the
    // Undelete that follows finds nothing to offer, and why it leaves no undo step either.
    EXPECT_EQ(0, olbCountDeleted(hdr.get()));
    SendMessageA(v, WM_COMMAND, 3011, 0);
    ASSERT_EQ(3u, boxes.count());
    EXPECT_EQ("Nothing to undelete", boxes.last().text);
    EXPECT_FALSE(dvCanUndo(v));
}

TEST_F(DvOps, UndeleteBringsBackTheChosenDeletedRecord)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    dvSelectRow(v, 1);
    SendMessageA(v, WM_COMMAND, 3010, 0);
    EXPECT_EQ((std::vector<std::string>{"First", "Third"}), rowNames(v));
    // The steps must be queued before the command is sent, because SendMessage returns only after
    // the dialog has closed. List 100 holds the deleted records, so index 0 is Second, the only
    // one.
    DialogDriver driver({DlgStep().multiSelect(100, {0}).press(IDOK)});
    SendMessageA(v, WM_COMMAND, 3011, 0);
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ("Undelete", driver.seen(0).before.caption);
    EXPECT_EQ(std::vector<std::string>{"Second"}, driver.seen(0).before.items(100));
    // The record returns to its old place between First and Third and is not appended at the end.
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third"}), rowNames(v));
    EXPECT_TRUE(dvIsModified(v));
    EXPECT_EQ(0u, boxes.count());
}

// 3026 sorts ascending and 3027 descending by the selected column. The cases run on the same view,
// so each one starts from the order the previous one left.
TEST_F(DvOps, SortsByTextNumberAndNameBothWays)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    struct Case {
        int32_t column;
        int command;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0, 3026, {"Second", "First", "Third"}},   // Customer: Alder, Harbour, Zed
        {0, 3027, {"Third", "First", "Second"}},
        {1, 3027, {"Third", "Second", "First"}},   // Qty 5, 4, 3
        {1, 3026, {"First", "Second", "Third"}},
        {kDvNameSel, 3027, {"Third", "Second", "First"}},
        {kDvNameSel, 3026, {"First", "Second", "Third"}},
    };
    for (const Case& c : cases) {
        dvSelectColumn(v, c.column);
        EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, static_cast<WPARAM>(c.command), 0)) << c.column;
        EXPECT_EQ(c.rows, rowNames(v)) << c.column << " " << c.command;
        EXPECT_TRUE(dvCanUndo(v));
    }
    // Without a column: 501.
    dvClearSelection(v);
    SendMessageA(v, WM_COMMAND, 3012, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Must highlight a column first", boxes.last().text);
    // The sorted order reaches the file at Save.
    dvSelectColumn(v, 0);
    SendMessageA(v, WM_COMMAND, 3026, 0);
    EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, 102, 0));
    EXPECT_EQ((std::vector<std::string>{"Second", "First", "Third"}), dbFileNames(db->view, db->lib));
}

TEST_F(DvOps, TextKeysAreCaseBlindAndCutAtTheSortLength)
{
    HWND v = open({{"A", "zeta", "1", ""}, {"B", "Alpha", "1", ""}, {"C", "ALPHA2", "1", ""}, {"D", "alpha1", "1", ""}});
    dvSelectColumn(v, 0);
    SendMessageA(v, WM_COMMAND, 3026, 0);
    // Without regard to case the keys are alpha, alpha1, alpha2 and zeta, which gives B, D, C, A.
    EXPECT_EQ((std::vector<std::string>{"B", "D", "C", "A"}), rowNames(v));
    // Five characters: alpha, alpha, alpha equal; their order stays as it was.
    {
        DvRef d(v);
        d->sortKeyLength = 5;
    }
    SendMessageA(v, WM_COMMAND, 3027, 0);
    // Cut to five characters, B, D and C all have the key alpha, and zeta goes first. The ties
    // stay B, D, C even in a descending sort; with full keys it would be A, C, D, B. Turning an
    // ascending result round would therefore fail here.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "D", "C"}), rowNames(v));
}

TEST_F(DvOps, KeyKindsByDataType)
{
    struct Case {
        int16_t type;
        int kind;
    };
    // Many data types share one kind of key: text, integer, float, time or date. Types 11, 12 and
    // 0 give kDvKeyNone.
    const Case cases[] = {{3, kDvKeyText},  {14, kDvKeyText},  {31, kDvKeyText}, {4, kDvKeyInt},  {5, kDvKeyInt},
                          {17, kDvKeyInt},  {101, kDvKeyInt},  {110, kDvKeyInt}, {6, kDvKeyFloat}, {7, kDvKeyFloat},
                          {8, kDvKeyTime},  {61, kDvKeyTime},  {9, kDvKeyDate},  {15, kDvKeyDate}, {60, kDvKeyDate},
                          {11, kDvKeyNone}, {12, kDvKeyNone}, {0, kDvKeyNone}};
    for (const Case& c : cases) EXPECT_EQ(c.kind, dvSortKeyKind(c.type)) << c.type;
    // A time key counts minutes from midnight: 9 * 60 + 30 = 570, and pm adds 720 to make 1290.
    // Text without am or pm, or empty text, gives -1, which lies below the key of any real time.
    EXPECT_EQ(570, dvTimeKey("09:30 am", 8, 0));
    EXPECT_EQ(1290, dvTimeKey("09:30 pm", 8, 0));
    EXPECT_EQ(-1, dvTimeKey("9:30", 8, 0));
    EXPECT_EQ(-1, dvTimeKey("", 8, 0));
    // Style 2 dates (month/day/year): the keys follow the calendar.
    const double a = dvDateKey("01/02/80", 15, 0), b = dvDateKey("12/31/80", 15, 0), c = dvDateKey("01/01/81", 15, 0);
    // Zero is the key of an unreadable date, so a real date must lie above it.
    EXPECT_LT(0, a);
    EXPECT_LT(a, b);
    // Compared as text, 01/01/81 would come before 12/31/80; the key has to put the year first.
    EXPECT_LT(b, c);
    // A day that does not exist gives 0 and is not carried over into March.
    EXPECT_EQ(0, dvDateKey("02/30/80", 15, 0));
    EXPECT_EQ(0, dvDateKey("soon", 15, 0));
    // The same text gives the same key for type 15 with last argument 0 and type 60 with last
    // argument 2.
    EXPECT_EQ(a, dvDateKey("01/02/80", 60, 2));
}

// Builds a directory by hand, so the order can be checked without a view or a file. Every lock
// sits in its own braces and is released before dvReorderDir gets the handle.
TEST_F(DvOps, ReorderPutsRowsThenUnshownValidThenDeletedThenFree)
{
    GmHandle dir = gmReAlloc(nullptr, kOlbHeadSize + 5 * kOlbEntrySize);
    {
        GmLock<uint8_t> h(dir);
        memset(h.get(), 0, kOlbHeadSize + 5 * kOlbEntrySize);
        LibHdr* head = reinterpret_cast<LibHdr*>(h.get());
        head->size = kOlbHeadSize + 5 * kOlbEntrySize;
        head->code = kOlbHdrCode;
        head->slots = 5;
        // Counts A, C and E. B is marked deleted below and the fourth slot is free, so neither is
        // included.
        head->used = 3;
        LibEntry* e = reinterpret_cast<LibEntry*>(h.get() + kOlbHeadSize);
        const char* names[] = {"A", "B", "C", "", "E"};
        for (int i = 0; i < 5; ++i) {
            strcpy(e[i].name, names[i]);
            // Entries with a name get a nonzero offset; the free slot keeps an empty name and
            // offset 0.
            e[i].offset = names[i][0] ? 1000 + i : 0;
        }
        e[1].deleted = 1;
    }
    // The list names slots in their old numbering: 4 is E and 0 is A. C is valid but not listed,
    // so it follows them, then deleted B, although B stood before C, and the free slot comes last.
    ASSERT_TRUE(dvReorderDir(dir, {4, 0}));
    {
        GmLock<uint8_t> h(dir);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
        EXPECT_STREQ("E", e[0].name);
        EXPECT_STREQ("A", e[1].name);
        EXPECT_STREQ("C", e[2].name);
        EXPECT_STREQ("B", e[3].name);
        EXPECT_EQ(1, e[3].deleted);
        EXPECT_STREQ("", e[4].name);
    }
    // A list that names a slot twice is refused, and so is one that goes past the last slot: with
    // five slots, 4 is the highest index.
    EXPECT_FALSE(dvReorderDir(dir, {4, 4}));
    EXPECT_FALSE(dvReorderDir(dir, {5}));
    gmFree(dir);
}

TEST_F(DvOps, SortingANarrowedViewKeepsTheUnshownRecordsAtSave)
{
    HWND v = open(threeRows());
    // Room for two int32_t row indexes, 2 * 4 = 8 bytes. They select Third and then First, leaving
    // Second out of the view. The block is handed to the view and not freed here.
    GmHandle rows = gmReAlloc(nullptr, 8);
    {
        GmLock<int32_t> r(rows);
        r.get()[0] = 2;
        r.get()[1] = 0;
    }
    dvSetRows(v, rows, 2);
    EXPECT_EQ((std::vector<std::string>{"Third", "First"}), rowNames(v));
    dvSelectColumn(v, 0);
    SendMessageA(v, WM_COMMAND, 3026, 0);
    EXPECT_EQ((std::vector<std::string>{"First", "Third"}), rowNames(v));
    EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, 102, 0));
    // The shown rows come first in their sorted order, and Second, which the view does not show,
    // is kept behind them. A Save that wrote only the shown rows would lose it.
    EXPECT_EQ((std::vector<std::string>{"First", "Third", "Second"}), dbFileNames(db->view, db->lib));
}

TEST_F(DvOps, SaveOverAnotherWritersChangeAsksToReloadAndKeepsTheirRecords)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    dvSelectRow(v, 0);
    // Gives the view an unsaved change of its own, so Save has something that would collide with
    // the other writer's record.
    SendMessageA(v, WM_COMMAND, 3010, 0);
    GmHandle img = rcdEmptyImage(db->formId);
    ASSERT_EQ(1, rcdDbAppend(db->view, db->lib, img, "Fourth"));
    gmFree(img);
    {
        DvRef d(v);
        // The append can come so soon after the load that both have the same file time. Moving the
        // remembered time back makes the view's copy count as older.
        d->fileTime -= 7;   // loaded before the other writer's store
    }
    boxes.answer(IDNO);
    // With No nothing is written: the file still has First, which the view deleted, as well as
    // Fourth, and the view stays modified.
    EXPECT_EQ(0, dvSaveDb(v));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_NE(std::string::npos, boxes.last().text.find("Reload the database first"));
    EXPECT_TRUE(dvIsModified(v));
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third", "Fourth"}), dbFileNames(db->view, db->lib));
    boxes.answer(IDYES);
    // With Yes the view is loaded anew, so its own deletion is dropped and First is back. The
    // result is still 0, because nothing was saved.
    EXPECT_EQ(0, dvSaveDb(v));
    EXPECT_FALSE(dvIsModified(v));
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third", "Fourth"}), rowNames(v));
}

// The selection at the first search picks the mode: 3 for every cell, 1 for one column, 4 for
// record names and 2 for one row. The second argument is true for a new search and false for Find
// Next; the last one makes case count.
TEST_F(DvOps, FindModesFollowTheSelection)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    // Nothing selected: every cell; Find Next goes on at the next row.
    EXPECT_EQ(1, dvFindText(v, true, "a", false));
    EXPECT_EQ(3, dvFindStateRef().mode);
    EXPECT_EQ(0, dvGetSelRow(v));
    EXPECT_EQ(0, dvGetSelColumn(v));
    EXPECT_EQ(1, dvFindText(v, false, "a", false));
    EXPECT_EQ(1, dvGetSelRow(v));
    EXPECT_EQ(0u, boxes.count());
    // Harbour and Alder were the two hits. Row 2 has no "a", and the search does not wrap round to
    // row 0.
    EXPECT_EQ(0, dvFindText(v, false, "a", false));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("End of data", boxes.last().text);
    // A data column without a row: down that column.
    dvFindReset(v);
    dvClearSelection(v);
    dvSelectColumn(v, 1);
    EXPECT_EQ(1, dvFindText(v, true, "4", false));
    EXPECT_EQ(1, dvFindStateRef().mode);
    EXPECT_EQ(1, dvGetSelRow(v));
    EXPECT_EQ(1, dvGetSelColumn(v));
    EXPECT_EQ(0, dvFindText(v, false, "4", false));
    EXPECT_EQ("End of data", boxes.last().text);
    // The name column: record names.
    dvFindReset(v);
    dvClearSelection(v);
    dvSelectColumn(v, kDvNameSel);
    // "IR" matches First and Third without regard to case, so Find Next passes over row 1. With
    // case kept, the same text matches no name at all.
    EXPECT_EQ(1, dvFindText(v, true, "IR", false));
    EXPECT_EQ(4, dvFindStateRef().mode);
    EXPECT_EQ(0, dvGetSelRow(v));
    EXPECT_EQ(1, dvFindText(v, false, "IR", false));
    EXPECT_EQ(2, dvGetSelRow(v));
    EXPECT_EQ(0, dvFindText(v, true, "IR", true));
    // A row: across it, case kept.
    dvFindReset(v);
    // The hit n3 is in row 2, so this selects column 0 of row 2, and the search moves along that
    // row to column 2.
    dvSelectCell(v, 0, 2);
    EXPECT_EQ(1, dvFindText(v, true, "n3", true));
    EXPECT_EQ(2, dvFindStateRef().mode);
    EXPECT_EQ(2, dvGetSelColumn(v));
    // The time column is refused and the state kept.
    const DvFindState before = dvFindStateRef();
    dvShowTimeColumn(v, true);
    dvSelectColumn(v, kDvTimeSel);
    boxes.clear();
    EXPECT_EQ(0, dvFindText(v, true, "n", false));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Can not search time column.", boxes.last().text);
    EXPECT_EQ(before.mode, dvFindStateRef().mode);
    EXPECT_EQ(before.lastColumn, dvFindStateRef().lastColumn);
}

TEST_F(DvOps, ColumnSumRangeChecks)
{
    struct Case {
        const char* from;
        const char* to;
        int32_t high;
        int result;
    };
    // Result 0 accepts the range, 1 means a bad low number, 2 a bad high number and 3 a low above
    // the high. Limits are inclusive, so 1 to 1 of 1 passes, while 11 of 10 gives 2. Text that is
    // not a whole number, such as "2.5" or "a", counts as bad.
    const Case cases[] = {{"1", "3", 3, 0}, {"5", "3", 10, 3}, {"0", "3", 10, 1}, {"1", "11", 10, 2},
                          {"a", "3", 10, 1}, {"2", "", 10, 2},  {"1", "1", 1, 0},  {"2.5", "3", 10, 1}};
    for (const Case& c : cases) {
        int32_t low = 0, top = 0;
        EXPECT_EQ(c.result, dvSumCheckRange(c.from, c.to, c.high, &low, &top)) << c.from << " " << c.to;
    }
}

TEST_F(DvOps, ColumnSumDialogOffersTheRowsAndRefusesABackwardRange)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    dvSelectColumn(v, 0);
    // Customer is text, so the command ends with a message before any dialog opens, and no driver
    // is needed yet.
    SendMessageA(v, WM_COMMAND, 3106, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("The selected column is not a numeric type", boxes.last().text);
    boxes.clear();
    dvSelectColumn(v, 1);
    // Fields 100 and 102 take the low and high row and button 121 asks for the sum. The refused
    // range 3 to 2 leaves the dialog open, so a second step has to close it.
    DialogDriver driver({DlgStep().set(100, "3").set(102, "2").press(121), dlgPress(IDOK)});
    SendMessageA(v, WM_COMMAND, 3106, 0);
    ASSERT_EQ(2u, driver.stepsRun());
    EXPECT_EQ("Column Sum", driver.seen(0).before.caption);
    EXPECT_EQ("Enter row range between 1 and 3.", driver.seen(0).before.text(111));
    // Field 110 shows the sum and is blank after a refusal, so no figure stands beside a range it
    // does not belong to.
    EXPECT_EQ("", driver.seen(0).after.text(110));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Your Low number is higher than the High number.", boxes.last().text);
    EXPECT_FALSE(driver.seen(1).after.open);
}

TEST_F(DvOps, ColumnSumOfOneRecordOffersOneToOne)
{
    MsgRecorder boxes;
    HWND v = open({{"Only", "Harbour", "7", "n1"}});
    dvSelectColumn(v, 1);
    DialogDriver driver({DlgStep().set(102, "2").press(121), dlgPress(IDOK)});
    SendMessageA(v, WM_COMMAND, 3106, 0);
    ASSERT_EQ(2u, driver.stepsRun());
    EXPECT_EQ("Enter row range between 1 and 1.", driver.seen(0).before.text(111));
    EXPECT_EQ("1", driver.seen(0).before.text(100));
    EXPECT_EQ("Must enter integer number that is between 1 and 1", boxes.last().text);
    // The sum is already filled in when the dialog opens, before button 121 is pressed.
    EXPECT_NE("", driver.seen(0).before.text(110));
}

TEST_F(DvOps, ColumnWidthWithoutAColumnSetsEveryColumn)
{
    HWND v = open(threeRows());
    int32_t charWidth;
    {
        // The character width is read in its own scope, so this DvRef is gone before the dialog
        // runs.
        DvRef d(v);
        charWidth = d->charWidth;
    }
    DialogDriver driver({DlgStep().set(100, "10").press(999)});
    SendMessageA(v, WM_COMMAND, 3101, 0);
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ("Column Width", driver.seen(0).before.caption);
    DvRef d(v);
    // The dialog takes characters and the view keeps the product with charWidth. With no column
    // selected, the default changes along with each existing column.
    EXPECT_EQ(10 * charWidth, d->defaultWidth);
    for (int32_t i = 0; i < d->columnCount; ++i) EXPECT_EQ(10 * charWidth, dvColumnWidth(d.get(), i)) << i;
}

TEST_F(DvOps, RenameFieldRefusesBadNamesAndRewritesTheFormId)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    SendMessageA(v, WM_COMMAND, 3050, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Must select a data column in order to change field name.", boxes.last().text);
    boxes.clear();
    dvSelectColumn(v, 1);
    // Answers are used up in the order the boxes appear, one for each dialog step below, so the
    // two lists must stay in step.
    boxes.answer(IDOK);    // empty
    boxes.answer(IDYES);   // its own name: retry
    boxes.answer(IDOK);    // another field's name
    boxes.answer(IDNO);    // "1abc": no help
    boxes.answer(IDNO);    // "a b": no help
    boxes.answer(IDOK);    // update the database now
    // " qty " counts as the field's own name Qty, so blanks at the ends and case are ignored.
    // "1abc" fails on its leading digit and "a b" on the blank inside. Each refusal leaves the
    // dialog open for the next step; Amount passes and closes it.
    DialogDriver driver({DlgStep().set(101, "").press(IDOK), DlgStep().set(101, " qty ").press(IDOK),
                         DlgStep().set(101, "Customer").press(IDOK), DlgStep().set(101, "1abc").press(IDOK),
                         DlgStep().set(101, "a b").press(IDOK), DlgStep().set(101, "Amount").press(IDOK)});
    SendMessageA(v, WM_COMMAND, 3050, 0);
    ASSERT_EQ(6u, driver.stepsRun());
    EXPECT_EQ("Change Field Name", driver.seen(0).before.caption);
    EXPECT_EQ("Qty", driver.seen(0).before.text(100));
    const std::vector<std::string> texts = {
        "You must enter a name, or you can cancel it.",
        "You have same field name. Retry?",
        "The new field name is already in the database.  You must use a different name.",
        "Field name contains invalid characters. Want help?",
        "Field name contains invalid characters. Want help?",
        "The database will be updated now.  OK to continue?",
    };
    ASSERT_EQ(texts.size(), boxes.count());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], boxes.boxes()[i].text) << i;
    EXPECT_FALSE(driver.seen(5).after.open);
    // The file's FormID names the field anew; the view shows the same records.
    GmHandle fresh = fdbRead(db->path.c_str());
    FormDbFieldInfo info;
    EXPECT_EQ(1, fdbLookupField(fresh, "Amount", &info));
    EXPECT_EQ(0, fdbLookupField(fresh, "Qty", &info));
    gmFree(fresh);
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third"}), rowNames(v));
    char name[32] = "";
    // The view's own column has to show the new name too, without being opened again.
    const DvColumn c = dvGetColumn(v, 1);
    dvColumnName(olbGetIdBlock(dvGetDb(v)), &c, name);
    EXPECT_STREQ("Amount", name);
}

TEST_F(DvOps, SplitByTimeOnTheThirtiethOfFebruaryBeeps)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    // Lists 101 and 102 count from 0, so 1 and 29 mean 30 February, which does not exist even in
    // the leap year 2024. The second step fails on the year "20x4". Fields keep their values
    // between steps, so the third has a valid 1 February 2024 and fails only on the empty file
    // name.
    DialogDriver driver({DlgStep().set(100, "2024").select(101, 1).select(102, 29).set(498, "x.xdb").press(IDOK),
                         DlgStep().set(100, "20x4").select(102, 0).press(IDOK),
                         DlgStep().set(100, "2024").set(498, "").press(IDOK), dlgPress(IDCANCEL)});
    EXPECT_EQ(0, SendMessageA(v, WM_COMMAND, 3132, 0));
    ASSERT_EQ(4u, driver.stepsRun());
    EXPECT_EQ("Split DB", driver.seen(0).before.caption);
    EXPECT_EQ(1, driver.seen(0).before.at(400).checked);
    EXPECT_EQ(1, driver.seen(0).before.at(110).checked);
    EXPECT_EQ(12u, driver.seen(0).before.items(101).size());
    EXPECT_EQ(31u, driver.seen(0).before.items(102).size());
    EXPECT_EQ(10u, driver.seen(0).before.items(100).size());
    EXPECT_TRUE(driver.seen(0).after.open);
    EXPECT_TRUE(driver.seen(1).after.open);
    // The two bad dates only beep; the empty file name brings the one real message box.
    EXPECT_EQ(2u, boxes.beeps());
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("You must enter or select an output file.", boxes.last().text);
}

TEST_F(DvOps, SplitByRowsMovesTheRowsANarrowedViewShows)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    GmHandle rows = gmReAlloc(nullptr, 8);
    {
        GmLock<int32_t> r(rows);
        r.get()[0] = 2;
        r.get()[1] = 0;
    }
    dvSetRows(v, rows, 2);
    const std::string out = db->dir + "split.xdb";
    // 400 is cleared and 401 set explicitly, so the result does not depend on one button resetting
    // the other.
    DialogDriver driver({DlgStep().check(400, false).check(401).set(498, out).press(IDOK)});
    EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, 3134, 0));
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ("Split Database", driver.seen(0).before.caption);
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ((std::vector<std::string>{"Second"}), dbFileNames(db->view, db->lib));
    // A duplicate of the library handle is pointed at the new file, so db->lib keeps its own path.
    // The moved records stand there in view order, Third before First; the duplicate must be freed
    // separately.
    GmHandle lib = olbDupLib(db->lib);
    olbSetPath(lib, out.c_str());
    EXPECT_EQ((std::vector<std::string>{"Third", "First"}), dbFileNames(db->view, lib));
    olbFreeLib(lib);
}

TEST_F(DvOps, ColumnPropertiesAndTheEnvironment)
{
    HWND v = open(threeRows());
    {
        DialogDriver driver({dlgPress(IDOK)});
        EXPECT_EQ(1, dvColumnProps(v, 1));
        ASSERT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Field Property ", driver.seen(0).before.caption);
        EXPECT_EQ("Qty", driver.seen(0).before.text(200));
        EXPECT_NE("", driver.seen(0).before.text(201));
    }
    // The name column is not a data field, so it has no properties: the call returns 0 and no
    // dialog opens.
    EXPECT_EQ(0, dvColumnProps(v, kDvNameSel));
    // Selected on purpose, because the dialog is about to hide this column.
    dvSelectColumn(v, kDvNameSel);
    {
        DialogDriver driver({DlgStep().check(121, false).check(120).check(110, false).check(111).press(IDOK)});
        EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, 3125, 0));
        ASSERT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Dataview Environment", driver.seen(0).before.caption);
    }
    DvRef d(v);
    EXPECT_EQ(kDvTimeColumn, d->flags & (kDvNameColumn | kDvTimeColumn));
    EXPECT_EQ(11, d->timeStyle);
    // Hiding the name column also clears the selection that stood on it.
    EXPECT_EQ(kDvNoSel, d->selColumn);
}

namespace {
// The paths the file dialogs answer, in turn; Cancel when none is left.
std::vector<std::string> gAnswers;
std::vector<std::string> gTitles;
// Takes the place of the system's file dialog for both opening and saving. It records the title on
// every call, even a cancelled one, so gTitles shows how often the user was asked.
BOOL answerDialog(bool, OPENFILENAMEA* ofn)
{
    gTitles.push_back(ofn->lpstrTitle ? ofn->lpstrTitle : "");
    if (gAnswers.empty()) return FALSE;
    lstrcpynA(ofn->lpstrFile, gAnswers.front().c_str(), static_cast<int>(ofn->nMaxFile));
    gAnswers.erase(gAnswers.begin());
    return TRUE;
}
}  // namespace

TEST_F(DvOps, SaveAsOpenAndTheirRefusals)
{
    MsgRecorder boxes;
    HWND v = open(threeRows());
    // A second database shown in a second view.
    OrderDb other({{"Else", "Birch", "1", ""}});
    HWND w = dvShowDb(other.host, other.view, other.path.c_str());
    ASSERT_NE(nullptr, w);
    gAnswers = {other.path};
    gTitles.clear();
    // The runner is shared by the whole process, so the old one is kept and put back at the end.
    const FlDialogRunFn old = flSetDialogRunner(answerDialog);
    EXPECT_EQ(0, SendMessageA(v, WM_COMMAND, 103, 0));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Can not save to the specified file because the file to save to is currently opened in another "
              "dataview window",
              boxes.last().text);
    EXPECT_EQ(std::vector<std::string>{"Save Database As"}, gTitles);
    // Its own name in other letters: a plain Save.
    dvSelectRow(v, 0);
    // Gives the view a change, so the Save that follows can be seen in the file.
    SendMessageA(v, WM_COMMAND, 3010, 0);
    std::string upper = db->path;
    CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
    gAnswers = {upper};
    // The path is compared without regard to case, so the view's own file is not taken for one
    // open elsewhere, and the pending deletion is written to it.
    EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, 103, 0));
    EXPECT_FALSE(dvIsModified(v));
    EXPECT_EQ((std::vector<std::string>{"Second", "Third"}), dbFileNames(db->view, db->lib));
    // Another name: a copy the view then shows.
    const std::string copy = db->dir + "copy.xdb";
    gAnswers = {copy};
    // After saving under a new name the view belongs to the copy, and later saves would go there.
    EXPECT_EQ(1, SendMessageA(v, WM_COMMAND, 103, 0));
    char shown[MAX_PATH] = "";
    dvGetDbPath(v, shown);
    EXPECT_EQ(copy, std::string(shown));
    EXPECT_EQ((std::vector<std::string>{"Second", "Third"}), rowNames(v));
    // Open of a file another view shows: 502, and the dialog again.
    boxes.clear();
    gAnswers = {other.path};
    gTitles.clear();
    // Opening asks again after the refusal, unlike Save As above, which asked once. The second
    // dialog finds gAnswers empty and cancels, which ends the command with 0.
    EXPECT_EQ(0, SendMessageA(v, WM_COMMAND, 101, 0));
    flSetDialogRunner(old);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("The selected database is already opened", boxes.last().text);
    EXPECT_EQ((std::vector<std::string>{"Select Database", "Select Database"}), gTitles);
}
