// The insert and two-choice dialogs on their own: what they show, the
// count's spin, and values handed back only on OK.
#include <gtest/gtest.h>
#include <windows.h>
#include "tables/tbinsdlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// The tests fill a TbInsertValues, run tbInsertDlg on it with scripted steps, and check the
// returned result and the values afterwards. Its last two numbers are the room left for columns
// and for rows, which limits the count the dialog accepts. The final test drives tbChoiceDlg,
// which returns the choice itself instead of filling a structure.
enum { kBefore = 100, kAfter = 101, kCount = 102, kSpin = 103, kColumn = 110, kRow = 111, kInsertOk = 999, kInsertCancel = 998 };

TEST(TbInsDlg, TheCountSpinsFrom1To16AndWraps)
{
    MsgRecorder boxes;
    // A room of 100 both ways keeps the limit out of the way of the spin.
    TbInsertValues v = {false, false, 1, 100, 100};
    char up[16] = "", down[16] = "";
    DialogDriver d({DlgStep()
                        .set(kCount, "16")
                        .scroll(kSpin, SB_LINEUP)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kCount, up, sizeof up); })
                        .scroll(kSpin, SB_LINEDOWN)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kCount, down, sizeof down); })
                        .press(kInsertOk)});
    ASSERT_NE(tbInsertDlg(nullptr, &v), 0);
    EXPECT_STREQ(up, "1");
    EXPECT_STREQ(down, "16");
    EXPECT_EQ(v.count, 16);
    EXPECT_FALSE(v.column);
    EXPECT_FALSE(v.after);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(TbInsDlg, OkHandsBackTheChoicesAndCancelKeepsTheCallersValues)
{
    MsgRecorder boxes;
    TbInsertValues v = {false, false, 1, 10, 10};
    {
        // The script sets both buttons of a pair, clearing one and checking the other, so that
        // exactly one is on.
        DialogDriver d({DlgStep().check(kRow, false).check(kColumn).check(kBefore, false).check(kAfter).set(kCount, "4").press(kInsertCancel)});
        EXPECT_EQ(tbInsertDlg(nullptr, &v), 0);
    }
    EXPECT_FALSE(v.column);
    EXPECT_FALSE(v.after);
    EXPECT_EQ(v.count, 1);
    {
        DialogDriver d({DlgStep().check(kRow, false).check(kColumn).check(kBefore, false).check(kAfter).set(kCount, "4").press(kInsertOk)});
        EXPECT_NE(tbInsertDlg(nullptr, &v), 0);
    }
    EXPECT_TRUE(v.column);
    EXPECT_TRUE(v.after);
    EXPECT_EQ(v.count, 4);
}

TEST(TbInsDlg, TheRowRoomIsCheckedForRows)
{
    MsgRecorder boxes;
    // Rows are chosen and there is room for one, so a count of 2 is refused with the message and 1
    // is then accepted. The column room of 100 must play no part.
    TbInsertValues v = {false, false, 1, 100, 1};
    DialogDriver d({dlgSetPress(kCount, "2", kInsertOk), dlgSetPress(kCount, "1", kInsertOk)});
    EXPECT_NE(tbInsertDlg(nullptr, &v), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "A table can have at most 128 rows. Only 1 more can be inserted.");
    EXPECT_EQ(v.count, 1);
}

TEST(TbInsDlg, TheTwoChoiceDialogAnswersItsRadio)
{
    const struct {
        // Buttons 1 and 999 both accept, and 2 and 998 both cancel. The answer is 1 for a column,
        // 2 for a row and 0 for a cancel, even when Row was chosen before it.
        DlgStep step;
        int answer;
    } cases[] = {
        {dlgPress(1), 1},
        {dlgPress(999), 1},
        {DlgStep().check(111, false).check(112).press(1), 2},
        {dlgPress(2), 0},
        {DlgStep().check(111, false).check(112).press(998), 0},
    };
    for (const auto& k : cases) {
        DialogDriver d({k.step});
        EXPECT_EQ(tbChoiceDlg(nullptr, "tbdeloptn", "Delete"), k.answer);
        EXPECT_EQ(d.seen(0).before.caption, "Delete");
        EXPECT_EQ(d.seen(0).before.at(111).text, "Column");
        EXPECT_EQ(d.seen(0).before.at(112).text, "Row");
    }
}
}  // namespace
