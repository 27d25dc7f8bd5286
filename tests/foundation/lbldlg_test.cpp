// Label listing lines, the label chooser, the layout editor and the print
// job's page options, driven as real dialogs.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/lbl.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/labelsheet.h"
#include "tests/support/msgrecorder.h"

namespace {
// Both sample lines hold nine values after the "::", one set parted by commas and the other by
// blanks. Short has three values, too few for a layout.
const char kListing[] =
    "[Sample Sheets]\r\n"
    "S-30::3,0.1875,0.5,2.625,1,2.75,1,3,10\r\n"
    "S-10::3 0.5 0.5 4 2 4.25 2 2 5\r\n"
    "[Other Sheets]\r\n"
    "Short::1,2,3\r\n";

// Looks at bytes 6 to 63 and leaves out the length and the two names, because a refused line still
// sets the length to 178 and keeps the names.
bool valuesZero(const LabelLayoutRec& r)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&r);
    for (size_t i = 6; i < 64; ++i)
        if (p[i]) return false;
    return true;
}

std::string writeListing(const FlTestDir& dir)
{
    std::string path = dir.dir() + "labels.dat";
    // strlen leaves the closing zero out of the file.
    putFile(path, Bytes(kListing, kListing + strlen(kListing)));
    return path;
}
}  // namespace

TEST(LabelParse, NineValues)
{
    LabelLayoutRec r = {};
    // The values come in the order unit, side margin, top margin, label width, label height, pitch
    // across, pitch down, columns, rows.
    ASSERT_TRUE(lblParse(&r, "3,0.1875,0.5,2.625,1,2.75,1,3,10"));
    EXPECT_EQ(r.length, 178);
    EXPECT_EQ(r.unit, 3);
    EXPECT_DOUBLE_EQ(r.sideMargin, 0.1875);
    EXPECT_DOUBLE_EQ(r.topMargin, 0.5);
    EXPECT_DOUBLE_EQ(r.labelWidth, 2.625);
    EXPECT_DOUBLE_EQ(r.labelHeight, 1);
    EXPECT_DOUBLE_EQ(r.pitchX, 2.75);
    EXPECT_DOUBLE_EQ(r.pitchY, 1);
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(r.rows, 10);
    // The name up to "::" is passed over, and commas and blanks part values in any mixture. The
    // counts 0 and 100 are the two ends of the accepted range.
    ASSERT_TRUE(lblParse(&r, "S-10:: 6 , 1.5  1,10 5,11,6,0 100"));
    EXPECT_EQ(r.unit, 6);
    EXPECT_DOUBLE_EQ(r.pitchX, 11);
    EXPECT_EQ(r.columns, 0);
    EXPECT_EQ(r.rows, 100);
}

TEST(LabelParse, RefusedLinesZeroTheValuesAndKeepTheNames)
{
    const char* refused[] = {"3,0.1875,0.5,2.625,1,2.75,1,3",    // 8 values
                             "3,0.1875,0.5,2.625,1,2.75,1,3,10,4",
                             "3,0.1875,0.5,2.625,1,2.75,1,101,10",
                             "3,0.1875,0.5,2.625,1,2.75,1,3,-1", "", "S-1::"};
    for (const char* line : refused) {
        LabelLayoutRec r = testLabelSheet();
        // Cleared first, so that finding 178 afterwards proves the parser sets the length even
        // when it refuses the line.
        r.length = 0;
        EXPECT_FALSE(lblParse(&r, line)) << line;
        EXPECT_EQ(r.length, 178);
        EXPECT_TRUE(valuesZero(r)) << line;
        EXPECT_STREQ(r.maker, "Sample Sheets");
        EXPECT_STREQ(r.type, "S-30");
    }
    LabelLayoutRec r = testLabelSheet();
    EXPECT_FALSE(lblParse(&r, nullptr));
    EXPECT_FALSE(lblParse(nullptr, "1"));
}

TEST(LabelParse, DamagedLinesAreParsedOrRefused)
{
    // A fixed seed makes the same damaged lines on each run, so a failure can be repeated.
    Rng rng(0x1AB5);
    GuardedBytes guard;
    const std::string good = "S-30::3,0.1875,0.5,2.625,1,2.75,1,3,10";
    for (int i = 0; i < 2000; ++i) {
        Bytes b(good.begin(), good.end());
        // One to six edits per line; about a third insert a byte and the rest overwrite one. A
        // drawn zero is swapped for a comma or a blank, as it would end the string early and leave
        // the rest untested.
        for (int k = 0, n = 1 + static_cast<int>(rng.below(6)); k < n; ++k) {
            size_t at = rng.below(static_cast<uint32_t>(b.size()));
            uint8_t c = static_cast<uint8_t>(rng.next());
            if (rng.below(3) == 0) b.insert(b.begin() + static_cast<long>(at), c ? c : ',');
            else b[at] = c ? c : ' ';
        }
        // About a third of the lines grow to between 2000 and 2399 bytes, with a tail of commas or
        // of sevens: many empty places in one case, one enormous number in the other.
        if (rng.below(3) == 0) b.resize(2000 + rng.below(400), static_cast<uint8_t>(rng.below(2) ? ',' : '7'));
        // The terminator has to be the last byte of the block, so that reading past the end of the
        // line also means reading past the block.
        b.push_back(0);
        const char* line = reinterpret_cast<const char*>(guard.place(b));
        LabelLayoutRec r = testLabelSheet();
        if (lblParse(&r, line)) {
            EXPECT_GE(r.columns, 0);
            EXPECT_LE(r.columns, 100);
            EXPECT_GE(r.rows, 0);
            EXPECT_LE(r.rows, 100);
        } else {
            EXPECT_TRUE(valuesZero(r));
        }
        // Holds for both outcomes: accepted counts are within 0 to 100, refused ones are zero, and
        // the names from the sample sheet are still terminated.
        EXPECT_TRUE(lblIsValid(&r, sizeof r));
    }
}

TEST(LabelChooser, MissingListing)
{
    MsgRecorder boxes;
    LabelLayoutRec r = testLabelSheet();
    EXPECT_FALSE(lblChooseDialog(nullptr, "C:\\no such folder\\labels.dat", &r));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Could not find label listing source: \r\nC:\\no such folder\\labels.dat");
}

TEST(LabelChooser, PicksATypeOfAMaker)
{
    FlTestDir dir;
    std::string path = writeListing(dir);
    MsgRecorder boxes;
    LabelLayoutRec r = {};
    r.length = kLblRecSize;
    // The first step presses OK with a maker but no type, which the dialog must survive; the
    // second picks the type and the third accepts it.
    DialogDriver d({DlgStep().selectText(110, "Sample Sheets").press(IDOK),
                    DlgStep().selectText(111, "S-10").press(0), DlgStep().press(IDOK)});
    ASSERT_TRUE(lblChooseDialog(nullptr, path.c_str(), &r));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Label Type");
    // Both lists are sorted, since Other Sheets comes second in the file. The types are those of
    // the maker picked in this same step.
    EXPECT_EQ(s.items(110), (std::vector<std::string>{"Other Sheets", "Sample Sheets"}));
    EXPECT_EQ(s.items(111), (std::vector<std::string>{"S-10", "S-30"}));
    // OK without a type refuses and stays.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "You must select a label or select the Cancel button.");
    EXPECT_TRUE(d.seen(0).after.open);
    const DlgSnapshot& t = d.seen(1).before;
    // Fields 120 and 121 show the columns and rows of S-10, the last two of its nine values.
    EXPECT_EQ(t.text(120), "2");
    EXPECT_EQ(t.text(121), "5");
    EXPECT_EQ(t.text(150), "inches");
    EXPECT_STREQ(r.maker, "Sample Sheets");
    EXPECT_STREQ(r.type, "S-10");
    EXPECT_EQ(r.unit, 3);
    EXPECT_DOUBLE_EQ(r.pitchX, 4.25);
    EXPECT_EQ(r.columns, 2);

    // Cancel leaves the caller's record.
    LabelLayoutRec before = r;
    DialogDriver c({DlgStep().selectText(111, "S-30").press(IDCANCEL)});
    EXPECT_FALSE(lblChooseDialog(nullptr, path.c_str(), &r));
    // The whole record is compared, so a choice that was shown but not accepted may not leak into
    // any field.
    EXPECT_EQ(memcmp(&before, &r, sizeof r), 0);
}

TEST(LabelLayoutEditor, RefusedFieldsKeepTheFocus)
{
    MsgRecorder boxes;
    LabelLayoutRec r = testLabelSheet();
    // Focus can be read only while the dialog is up, so the step after each refusal notes it
    // together with the edit's handle, and the two are compared once the dialog has closed.
    HWND focusAfterBad = nullptr, badEdit = nullptr, focusAfterPitch = nullptr, pitchEdit = nullptr;
    // Three rounds of OK: text that is no number, then a pitch of 2.5 that is less than the 2.625
    // label width, then a pitch of 3 that passes.
    DialogDriver d({DlgStep().set(141, "abc").press(IDOK),
                    DlgStep().run([&](HWND dlg) { focusAfterBad = GetFocus(); badEdit = GetDlgItem(dlg, 141); })
                        .set(141, "0.25").set(131, "2.5").press(IDOK),
                    DlgStep().run([&](HWND dlg) { focusAfterPitch = GetFocus(); pitchEdit = GetDlgItem(dlg, 131); })
                        .set(131, "3").set(120, "2").press(IDOK)});
    ASSERT_TRUE(lblLayoutDialog(nullptr, &r));
    EXPECT_EQ(d.seen(0).before.caption, "Label Specification");
    EXPECT_EQ(d.seen(0).before.text(121), "10");
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Data error");
    EXPECT_EQ(focusAfterBad, badEdit);
    EXPECT_EQ(focusAfterPitch, pitchEdit);
    // This value was typed in the round refused for its pitch, and it is still there when the next
    // OK succeeds.
    EXPECT_DOUBLE_EQ(r.topMargin, 0.25);
    EXPECT_DOUBLE_EQ(r.pitchX, 3);
    EXPECT_EQ(r.columns, 2);
    // Cancel restores the record whole.
    LabelLayoutRec before = r;
    DialogDriver c({DlgStep().set(120, "7").press(IDCANCEL)});
    EXPECT_FALSE(lblLayoutDialog(nullptr, &r));
    EXPECT_EQ(memcmp(&before, &r, sizeof r), 0);
}

TEST(PageOptions, CancelAfterLayoutKeepsTheLayoutNotTheRadio)
{
    LabelLayoutRec r = testLabelSheet();
    LabelSheetLayout layout = {};
    lblLayoutToPage(&layout, &r);
    int32_t options = 0;
    // Button 185 opens the layout editor on top, so the second step runs in that dialog, and the
    // Cancel in the third belongs to the page options again.
    DialogDriver d({DlgStep().check(130, false).check(131).press(185),
                    DlgStep().set(120, "4").press(IDOK), DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(pgoDialog(nullptr, nullptr, &r, &layout, &options));
    EXPECT_EQ(d.seen(0).before.caption, "Page Options");
    EXPECT_EQ(d.seen(0).before.at(130).className, "BUTTON");
    EXPECT_EQ(options, 0);
    // The inner OK has already changed both the record and the converted layout, and the outer
    // Cancel does not take that back; it drops only the radio choice.
    EXPECT_EQ(r.columns, 4);
    EXPECT_EQ(layout.columns, 4);

    DialogDriver ok({DlgStep().check(130, false).check(131).press(IDOK)});
    EXPECT_TRUE(pgoDialog(nullptr, nullptr, &r, &layout, &options));
    EXPECT_EQ(options, kPgoEntireSheet);
    // Going back to radio 130 clears the whole-sheet option set by the run before, so options ends
    // at 0 rather than keeping its old value.
    DialogDriver back({DlgStep().check(131, false).check(130).run([](HWND dlg) { SendMessageA(dlg, WM_COMMAND, 184, 0); }).press(IDOK)});
    EXPECT_TRUE(pgoDialog(nullptr, nullptr, &r, &layout, &options));   // no chooser: nothing
    EXPECT_EQ(options, 0);
}
