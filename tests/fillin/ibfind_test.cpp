// Finding boxes by name over the current page and the form's pages, table
// cells by column and row, and the pending error text with its location
// lines.
#include <gtest/gtest.h>
#include "fillin/fiserror.h"
#include "fillin/fishooks.h"
#include "fillin/fmap.h"
#include "fillin/ibfind.h"
#include "fillin/ibquery.h"
#include "fillin/ibtable.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Puts hand-made box lists into a page view and checks what the lookups answer, then what the
// pending error text holds. A box has two numbers: its index on its own page and a running number
// that carries on over the pages. A lookup answers with one of these or with the page, and hands
// further details back through a record copy or pointers. Three of the four tests share the same
// seven table boxes, so their expected indices follow from the two coordinate arrays in the
// helper.
struct IbFind : PageBoxesTest {};

// Hand boxes of a 2 x 2 table named T (head and cells row by row) after a
// field.
GmHandle tableBoxes()
{
    // Gives F index 0, the table head 1, the four cells 2 to 5 and After 6. The head is the table
    // box with data type 0.
    GmHandle b = boxes({{3, "F", nullptr}, {0, "T", nullptr, kObtTable}, {3, "T", nullptr, kObtTable},
                        {3, "T", nullptr, kObtTable}, {3, "T", nullptr, kObtTable}, {3, "T", nullptr, kObtTable},
                        {3, "After", nullptr}});
    GmLock<InputBoxRec> x(b);
    // 254 stands for a box outside the table and 255 for the head; cells count from 0. Box 4, for
    // example, has column 0 and row 1, the first cell of the second row.
    const int16_t cols[] = {254, 255, 0, 1, 0, 1, 254}, rows[] = {254, 255, 0, 0, 1, 1, 254};
    for (int i = 0; i < 7; ++i) {
        x.get()[i].column = cols[i];
        x.get()[i].row = rows[i];
    }
    return b;
}

// The log hook is a plain function pointer, so the text it receives has to be kept outside the
// test object.
std::string& logged()
{
    static std::string s;
    return s;
}
void logMessage(HWND, const char* text) { logged() = text; }
}  // namespace

TEST_F(IbFind, NamesMatchIgnoringCaseAndEmptyNamesNever)
{
    installPages({{boxes({{3, "Same", nullptr}, {4, "same", nullptr}, {3, "", nullptr}}), 3}});
    // Boxes 0 and 1 both match; the lower index wins.
    EXPECT_EQ(0, ibFindByName(view, "SAME"));
    EXPECT_EQ(-1, ibFindByName(view, ""));
    EXPECT_EQ(-1, ibFindByName(view, nullptr));
    EXPECT_EQ(-1, ibFindByName(view, "Other"));
    // Starts at 7, so the -1 expected below must have been written by the failed search.
    int16_t index = 7;
    EXPECT_EQ(nullptr, ibFindObjByName(view, "Other", &index));
    EXPECT_EQ(-1, index);
    InputBoxRec copy;
    EXPECT_EQ(0, ibFindBoxRec(view, "same", -1, 0, &copy));
    EXPECT_EQ(3, copy.dataType);
    EXPECT_EQ(-1, ibFindBoxRec(view, "", -1, 0, &copy));
    EXPECT_EQ(-1, copy.index);
    EXPECT_TRUE(ibIsTabStopEntryByName(view, "x") == false);
}

TEST_F(IbFind, TableCellsByColumnAndRow)
{
    installPages({{tableBoxes(), 7}});
    InputBoxRec copy;
    EXPECT_EQ(3, ibFindBoxRec(view, "T", 1, 0, &copy));
    EXPECT_EQ(1, copy.column);
    EXPECT_EQ(0, copy.row);
    // Column -1 asks for no particular cell: the first box of that name answers, which is the
    // head.
    EXPECT_EQ(1, ibFindBoxRec(view, "T", -1, 0, &copy));
    EXPECT_EQ(-1, ibFindBoxRec(view, "T", 2, 0, &copy));
    // The table is also found with a $ in front of its name.
    EXPECT_EQ(4, ibFindCell(view, "$T", 0, 1));
    EXPECT_EQ(-1, ibFindCell(view, "F", 0, 0));
    int16_t column = -1, row = -1;
    EXPECT_TRUE(ibGetCell(view, 5, &column, &row));
    EXPECT_EQ(1, column);
    EXPECT_EQ(1, row);
    // Neither the head (box 1) nor a plain field (box 6) has a cell position to give.
    EXPECT_FALSE(ibGetCell(view, 1, &column, &row));
    EXPECT_FALSE(ibGetCell(view, 6, &column, &row));
    int16_t count = 0;
    GmHandle b = fisGetCurBoxes(view, &count);
    GmLock<InputBoxRec> x(b);
    EXPECT_EQ(1, ibTableHeadIndex(x.get(), count, 5));
    EXPECT_EQ(-1, ibTableHeadIndex(x.get(), count, 6));
    EXPECT_EQ(5, ibFindCellInTable(x.get(), count, 1, 1, 1));
}

TEST_F(IbFind, FieldsOverThePagesThroughTheirMaps)
{
    installPages({{boxes({{3, "A", nullptr}, {3, "B", nullptr}}), 2}, {boxes({{3, "C", nullptr}}), 1},
                  {tableBoxes(), 7}});
    InputBoxRec copy;
    // The answer is the page, counted from 0; the index on that page comes back in the copy.
    EXPECT_EQ(2, fisFindBoxRec(view, "after", -1, 0, &copy));
    EXPECT_EQ(6, copy.index);
    EXPECT_EQ(2, fisFindBoxRec(view, "T", 0, 1, &copy));
    EXPECT_EQ(4, copy.index);
    EXPECT_EQ(-1, fisFindBoxRec(view, "T", 3, 3, &copy));
    EXPECT_EQ(-1, fisFindBoxRec(view, "Z", -1, 0, &copy));
    int16_t page = -1;
    FmapEntryHead head = {0, 0};
    EXPECT_EQ(2, fisFindField(view, "c", &page, &head));
    EXPECT_EQ(1, page);
    EXPECT_EQ(3, head.dataType);
    EXPECT_EQ(0x0205, head.format);
    // Pages 0 and 1 hold 2 + 1 boxes, so page 2 starts at running number 3. Column 1, row 0 is box
    // 3 there, hence 3 + 3 = 6.
    EXPECT_EQ(6, fisFindFieldBox(view, "T", 1, 0, &page, nullptr));
    EXPECT_EQ(-3, fisFindFieldBox(view, "T", 1, -3, &page, nullptr));
    EXPECT_EQ(4, fisFindFieldBox(view, "T", -1, 0, &page, nullptr));
    EXPECT_EQ(4, fisRunningBoxNo(view, 2, 1));
    EXPECT_EQ(-1, fisRunningBoxNo(view, 3, 1));
    int16_t p = -1, box = -1;
    EXPECT_TRUE(fisFieldToBox(view, 9, &p, &box));
    EXPECT_EQ(2, p);
    EXPECT_EQ(6, box);
    // The pages hold 2 + 1 + 7 = 10 boxes, so 9 is the last running number.
    EXPECT_FALSE(fisFieldToBox(view, 10, &p, &box));
}

TEST_F(IbFind, PendingErrorsGatherUnderTheirLocations)
{
    MsgRecorder rec;
    installPages({{tableBoxes(), 7}});
    char text[96];
    ibLocationText(view, 4, text, sizeof text);
    // Box 4 is column 0, row 1; the text counts both from 1.
    EXPECT_STREQ("Location: T at cell: (1, 2)", text);
    ibLocationText(view, 1, text, sizeof text);
    EXPECT_STREQ("Location: T", text);
    // An index past the seven boxes must empty the buffer, which still holds the previous text.
    ibLocationText(view, 9, text, sizeof text);
    EXPECT_STREQ("", text);
    {
        // Column 2, row 0 is cell 3, 1 counted from 1.
        InputBoxRec* b = ibLockBox(view, 3);
        b->column = 2;
        ibUnlockList(view);
        ibLocationText(view, 3, text, sizeof text);
        EXPECT_STREQ("Location: T at cell: (3, 1)", text);
    }
    fisSetError(view, 0, 6013, nullptr, nullptr);
    fisSetError(view, 3, 6020, "first", "");
    // Errors add up in the order they were set, each under its own location. A null or empty extra
    // text adds no line.
    EXPECT_EQ("Location: F\r\nMust be an integer\r\nLocation: T at cell: (3, 1)\r\nNon-numeric data in buffer\r\nfirst",
              lastError());
    EXPECT_EQ(3, fisGetErrorCode(view));
    GmHandle made = fisErrorText(view, 6, 0, "one", "two");
    EXPECT_EQ("Location: After\r\none\r\ntwo", std::string(static_cast<char*>(gmLock(made))));
    // The caller owns the returned block and must unlock and free it.
    gmUnlock(made);
    gmFree(made);
    fisClearLastError(view);
    EXPECT_EQ("", lastError());
    EXPECT_EQ(0u, rec.count());
    // Without a window the text goes to the runtime's message log.
    FisHooks h = fisDesignHooks();
    // Replaces this one entry and keeps the rest of the design hooks.
    h.rmwLogMessage = logMessage;
    fisSetHooks(&h);
    logged().clear();
    fisSetError(nullptr, 0, 6013, "extra", nullptr);
    // With no view there is no box to locate, so a fixed heading stands in for the location line.
    EXPECT_EQ("MainWin Err:\r\nMust be an integer\r\nextra", logged());
}
