// The one-number and column-and-row dialogs.
#include <gtest/gtest.h>
#include <windows.h>
#include "foundation/valdlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

TEST(NumberDialogs, ShortValueWrapsPastTheMaximum)
{
    // Step, limits and value must all have the type that the kind names: int16_t for kValShort,
    // int32_t for kValLong and double for kValDouble. One step up from 255 passes the maximum and
    // wraps to 16.
    int16_t value = 255, step = 1, lo = 16, hi = 255;
    DialogDriver d({DlgStep().scroll(kValSpin, SB_LINEUP).press(kValOk)});
    EXPECT_EQ(dlgValue(nullptr, "Grid Size", "Size:", kValShort, &step, &lo, &hi, &value, 6, 2), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Grid Size");
    EXPECT_EQ(d.seen(0).before.text(kValPrompt), "Size:");
    // The "before" snapshot already shows the result of the scroll: it is taken after the step's
    // edits and just before its button is pressed.
    EXPECT_EQ(d.seen(0).before.text(kValEdit), "16");
    EXPECT_EQ(value, 16);

    int32_t big = 16, bstep = 5, blo = 16, bhi = 255;
    // One step down gives 16 - 5 = 11, below the minimum, so the value wraps to 255 and does not
    // stop at 16.
    DialogDriver down({DlgStep().scroll(kValSpin, SB_LINEDOWN).press(IDOK)});
    EXPECT_EQ(dlgEditValue(nullptr, "", "Value:", kValLong, &bstep, &blo, &bhi, &big), 1);
    EXPECT_EQ(down.seen(0).before.caption, "Update Value");
    EXPECT_EQ(big, 255);
}

TEST(NumberDialogs, RealsAndUnreadableTexts)
{
    double value = 3.14159, step = 0.5, lo = 0, hi = 10;
    // The first OK cannot read "abc", so a second step is needed to close the dialog. Blanks
    // around the number are accepted.
    DialogDriver d({DlgStep().set(kValEdit, "abc").press(kValOk), DlgStep().set(kValEdit, " 2.5 ").press(kValOk)});
    EXPECT_EQ(dlgEditValue(nullptr, "Scale", "Factor:", kValDouble, &step, &lo, &hi, &value), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Scale");
    EXPECT_TRUE(d.seen(0).after.open);   // no message, the dialog stays
    EXPECT_EQ(value, 2.5);
    value = 3.14159;
    DialogDriver shown({DlgStep().press(kValCancel)});
    EXPECT_EQ(dlgValue(nullptr, "Scale", "Factor:", kValDouble, &step, &lo, &hi, &value, 6, 2), 0);
    // The field shows a rounded text, but cancelling keeps the full value in the variable.
    EXPECT_EQ(shown.seen(0).before.text(kValEdit), "3.14");
    EXPECT_EQ(value, 3.14159);
    int16_t s = 5, sstep = 1, slo = 0, shi = 9;
    // The spin bar has no number to count from, so it leaves the typed text alone.
    DialogDriver typed({DlgStep().set(kValEdit, "x").scroll(kValSpin, SB_LINEUP).press(kValCancel)});
    dlgValue(nullptr, "", "", kValShort, &sstep, &slo, &shi, &s, 6, 2);
    EXPECT_EQ(typed.seen(0).before.text(kValEdit), "x");   // not a number: unchanged
}

TEST(NumberDialogs, ColumnsAndRowsMustBePositiveIntegers)
{
    MsgRecorder rec;
    int16_t cols = 0, rows = 2;
    int focus1 = 0, focus2 = 0, focus3 = 0;
    // Each later step records the focus before it types, so it sees where the rejected OK of the
    // step before put it: on the field that was wrong.
    auto focusOf = [](int* out) {
        return [out](HWND) { *out = GetDlgCtrlID(GetFocus()); };
    };
    // Columns start at 0, so the first OK is refused. "x" and a row count of 0 are refused next,
    // and only the fourth OK, with 3 and 4, closes the dialog.
    DialogDriver d({dlgPress(IDOK),
                    DlgStep().run(focusOf(&focus1)).set(kColEdit, "x").press(IDOK),
                    DlgStep().run(focusOf(&focus2)).set(kColEdit, "3").set(kRowEdit, "0").press(IDOK),
                    DlgStep().run(focusOf(&focus3)).set(kRowEdit, "4").press(IDOK)});
    EXPECT_EQ(dlgColRow(nullptr, "", 64, &cols, 64, &rows), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Grid");
    ASSERT_EQ(rec.count(), 3u);
    EXPECT_EQ(rec.boxes()[0].text, "Number of columnes must be greater than 0");
    EXPECT_EQ(rec.boxes()[1].text, "Must be an integer");
    EXPECT_EQ(rec.boxes()[2].text, "Number of rows must be greater than 0");
    EXPECT_EQ(focus1, kColEdit);
    EXPECT_EQ(focus2, kColEdit);
    EXPECT_EQ(focus3, kRowEdit);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 4);
}

TEST(NumberDialogs, GridSpinBarsWrapAtTheMaxima)
{
    // Both values start at a limit: 64 columns go up to 1, and row 1 goes down to the maximum of
    // 10.
    int32_t cols = 64, rows = 1;
    DialogDriver d({DlgStep().scroll(kColSpin, SB_LINEUP).scroll(kRowSpin, SB_LINEDOWN).press(IDOK)});
    EXPECT_EQ(dlgColRowInt(nullptr, "Table", 64, &cols, 10, &rows), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Table");
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rows, 10);
    int16_t c = 2, r = 2;
    // The typed 9 is dropped on cancel, and the caller's variable still holds 2.
    DialogDriver cancel({DlgStep().set(kColEdit, "9").press(IDCANCEL)});
    EXPECT_EQ(dlgColRow(nullptr, nullptr, 64, &c, 64, &r), 0);
    EXPECT_EQ(c, 2);
}
