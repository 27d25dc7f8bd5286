// "Cell Style" (its sample on a memory DC and the dialog driven as a user
// would) and "Form Runtime Commands" on a form's data-options record.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/cellstyledlg.h"
#include "formlogic/fdo.h"
#include "formlogic/frmrtcdlg.h"
#include "formlogic/stydlg.h"
#include "model/frm.h"
#include "tests/support/dib32.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
const uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// Copies the text and frees the block, so it may only be given a handle that the caller owns. A
// null handle gives "", which makes a text that isn't stored read the same as an empty one.
std::string takenString(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s.assign(p.get(), strnlen(p.get(), gmSize(h)));
    gmFree(h);
    return s;
}

// Returns a copy of the form's data-options record and frees the handle fdoGet gave. With no
// record the result is empty.
std::vector<unsigned char> dataOptionBytes(GmHandle form)
{
    std::vector<unsigned char> out;
    GmHandle rec = fdoGet(form);
    if (GmLock<unsigned char> p{rec}) out.assign(p.get(), p.get() + gmSize(rec));
    gmFree(rec);
    // The block may be rounded up; the record is what its length word says.
    if (out.size() >= 4) {
        int32_t n = 0;
        memcpy(&n, out.data(), 4);
        // A length that is negative or larger than the block is ignored and the bytes stay as they
        // are, so the resize can only shorten them.
        if (n >= 0 && static_cast<size_t>(n) <= out.size()) out.resize(static_cast<size_t>(n));
    }
    return out;
}

// Copies the bytes because fields may lie at unaligned offsets, such as the 32-bit one at 6.
// Nothing checks the range here: the caller must know that the offset plus four lies within the
// record.
int32_t readI32(const std::vector<unsigned char>& b, size_t at)
{
    int32_t v = 0;
    memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t readU16(const std::vector<unsigned char>& b, size_t at)
{
    uint16_t v = 0;
    memcpy(&v, b.data() + at, 2);
    return v;
}

// Sets the box and then sends the click notification a user's click would bring, so the dialog's
// own handler runs as well.
DlgStep checkAndClick(int id, bool on = true) { return DlgStep().check(id, on).command(id, BN_CLICKED); }
}  // namespace

TEST(CellStyleSample, DoubleLeftAndTopMeetTwoPixelsInsideTheCorner)
{
    // The bitmap starts in a colour that is neither black nor white, so a white probe proves that
    // the sample painted its background there.
    Dib32 d(100, 60, 0x123456);
    RECT r = {0, 0, 100, 60};
    tbDrawCellStyleSample(d.dc, kCsSideLeft | kCsSideTop | kLineDouble, &r);
    // A double line is two one-pixel lines, 2 and 4 pixels from the edge, with white between them.
    // At the far ends the inset is also 2: in a height of 60 the last black row is 60 - 1 - 2 =
    // 57, and in a width of 100 the last black column is 97.
    struct Probe {
        int x, y;
        uint32_t colour;
    } probes[] = {
        {0, 30, kWhite},  {1, 30, kWhite},  {2, 30, kBlack},  {3, 30, kWhite},  {4, 30, kBlack}, {5, 30, kWhite},
        {50, 0, kWhite},  {50, 2, kBlack},  {50, 3, kWhite},  {50, 4, kBlack},  {50, 5, kWhite},
        // The inner lines start where they meet, 2 pixels inside the corner.
        {4, 4, kBlack},   {4, 3, kWhite},   {3, 4, kWhite},   {2, 2, kBlack},
        // Right and bottom are not chosen.
        {97, 30, kWhite}, {95, 30, kWhite}, {50, 57, kWhite}, {50, 55, kWhite},
        // The inner left line runs down to the inset bottom; the inner top to the inset right.
        {4, 57, kBlack},  {4, 58, kWhite},  {97, 4, kBlack},  {98, 4, kWhite},
    };
    for (const Probe& p : probes) EXPECT_EQ(d.at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(CellStyleSample, EachSideOnItsEdgeAndNothingForTheBlankLine)
{
    // Right and bottom mirror the left and top inset, so their lines fall on x = 97 and y = 57.
    // With all sides and a single line, x = 4 stays white because only a double line reaches it.
    // With kLineNone the sides alone draw nothing.
    struct Case {
        int32_t word;
        int x, y;
        uint32_t colour;
    } cases[] = {
        {kCsSideRight, 97, 30, kBlack},          {kCsSideRight, 2, 30, kWhite},
        {kCsSideBottom, 50, 57, kBlack},         {kCsSideBottom, 50, 2, kWhite},
        {kCsSideMask | kLineSingle, 4, 30, kWhite},   // one line only
        {kCsSideMask | kLineNone, 2, 30, kWhite}, {0, 2, 30, kWhite},
    };
    for (const Case& c : cases) {
        Dib32 d(100, 60, 0x123456);
        RECT r = {0, 0, 100, 60};
        tbDrawCellStyleSample(d.dc, c.word, &r);
        EXPECT_EQ(d.at(c.x, c.y), c.colour) << std::hex << c.word << std::dec << " " << c.x << "," << c.y;
        // The corner is white in each case, even for the word 0, so the background is painted
        // whether or not there is a line.
        EXPECT_EQ(d.at(0, 0), kWhite);
    }
}

TEST(CellStyleDialog, ShowsTheWordAndAnswersTheChosenOne)
{
    // The line part of the word picks the radio button. kLineNone opens with no radio checked,
    // while 0x700 opens on 1200.
    struct Case {
        int32_t word;
        std::vector<int> boxes;   // checked side boxes
        int radio;                // checked line radio, 0 none
    } cases[] = {
        {kCsSideLeft | kCsSideTop | kLineMedium, {kCsLeftBox, kCsTopBox}, 1201},
        {kCsSideMask | kLineNone, {kCsLeftBox, kCsRightBox, kCsTopBox, kCsBottomBox}, 0},
        {kCsSideBottom | 0x700, {kCsBottomBox}, 1200},
        {kCsSideRight | kLineDashDot, {kCsRightBox}, 1206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int32_t word = c.word;
        // Button 998 closes the dialog as Cancel does: the answer is false and the word stays as
        // it was. The snapshot is taken before the press, so it shows the dialog as it opened.
        DialogDriver d({dlgPress(998)});
        EXPECT_FALSE(tbCellStyleDlg(nullptr, &word));
        EXPECT_EQ(word, c.word);
        ASSERT_EQ(d.stepsRun(), 1u);
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ(s.caption, "Cell Style");
        for (int id = kCsLeftBox; id <= kCsBottomBox; ++id) {
            const bool want = std::find(c.boxes.begin(), c.boxes.end(), id) != c.boxes.end();
            EXPECT_EQ(s.at(id).checked, want ? 1 : 0) << id;
        }
        for (int id = kCsLineFirst; id <= kCsLineLast; ++id) EXPECT_EQ(s.at(id).checked, id == c.radio ? 1 : 0) << id;
    }

    // Sides 1 and 4 with Double, from nothing; OK answers sides | line.
    int32_t word = kCsSideRight | kLineThick;
    // Pressing 0 leaves the dialog open for the next step. The word starts as right and thick;
    // clearing that box, checking left and top and choosing 1203 leaves nothing of the old value
    // when 999 accepts.
    DialogDriver d({checkAndClick(kCsLeftBox).press(0), checkAndClick(kCsRightBox, false).press(0),
                    checkAndClick(kCsTopBox).press(0), checkAndClick(1203).press(999)});
    EXPECT_TRUE(tbCellStyleDlg(nullptr, &word));
    EXPECT_EQ(word, kCsSideLeft | kCsSideTop | kLineDouble);
    // OK under its other number.
    DialogDriver ok({checkAndClick(1205).press(IDOK)});
    EXPECT_TRUE(tbCellStyleDlg(nullptr, &word));
    EXPECT_EQ(word, kCsSideLeft | kCsSideTop | kLineDot);
    // Cancel after changes leaves the word.
    DialogDriver cancel({checkAndClick(kCsBottomBox).press(0), checkAndClick(1200).press(IDCANCEL)});
    EXPECT_FALSE(tbCellStyleDlg(nullptr, &word));
    EXPECT_EQ(word, kCsSideLeft | kCsSideTop | kLineDot);
}

TEST(CellStyleDialog, TheSampleIsDrawnAgainAtOnce)
{
    // The sample control's own pixels, read from the screen after each click.
    uint32_t before = 1, after = 1;
    // UpdateWindow makes the pending repaint happen now; without it the pixel could still be the
    // one from before the click. Column 2 is where the left side's line is drawn.
    auto probe = [](HWND dlg) {
        HWND sample = GetDlgItem(dlg, kCsSample);
        UpdateWindow(sample);
        HDC dc = GetDC(sample);
        const COLORREF c = GetPixel(dc, 2, 10);
        ReleaseDC(sample, dc);
        return static_cast<uint32_t>(c & 0xFFFFFF);
    };
    // Only the right side is chosen at first, so the probed pixel starts white and turns black
    // once the left box is clicked.
    int32_t word = kCsSideRight;
    DialogDriver d({DlgStep().run([&](HWND dlg) { before = probe(dlg); }).press(0),
                    checkAndClick(kCsLeftBox).run([&](HWND dlg) { after = probe(dlg); }).press(998)});
    tbCellStyleDlg(nullptr, &word);
    EXPECT_EQ(before, 0xFFFFFFu);
    EXPECT_EQ(after, 0u);
}

// Gives each test a new form. Storing commands can replace the handle, so tests must put a
// successful result back in this member, because TearDown frees whatever it holds.
struct RtcForm : testing::Test {
    GmHandle form = nullptr;
    void SetUp() override
    {
        form = frmNew();
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override { frmFree(form); }
};

TEST_F(RtcForm, AFormWithoutDataOptionsGetsTheDefaultRecordWithBothTexts)
{
    // A length of 0 means the form has no such record yet, so what is read later was made by the
    // dialog.
    ASSERT_EQ(frmGetResLen(form, kFdoResTag), 0);
    DialogDriver d({DlgStep().set(kRtcAfterNew, "  gopage 2\r\n").set(kRtcBeforeSave, "\r\n saverec \r\n").press(IDOK)});
    EXPECT_TRUE(frmRtcDlg(nullptr, &form));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Form Runtime Commands");
    const std::vector<unsigned char> b = dataOptionBytes(form);
    // 72-byte head, then {tag, length, text and NUL} for each text.
    ASSERT_EQ(b.size(), 72u + 6 + 9 + 6 + 8);
    // The record's first word is its own total length: 72 + 6 + 9 + 6 + 8 = 101. The two texts
    // count 9 and 8 bytes with their NULs, after the blanks and line ends have been trimmed.
    EXPECT_EQ(readI32(b, 0), 101);
    EXPECT_EQ(readU16(b, 4), 331);
    EXPECT_EQ(static_cast<uint32_t>(readI32(b, 6)), 0x80000000u);
    EXPECT_EQ(readU16(b, 54), 0x8000);
    EXPECT_EQ(takenString(fdoGetAfterNewRcdCmds(form)), "gopage 2");
    EXPECT_EQ(takenString(fdoGetBeforeSaveRcdCmds(form)), "saverec");
}

TEST_F(RtcForm, ShowsTheStoredTextsAndEmptyTextsLeaveNoEntry)
{
    form = frmRtcStore(form, "newrcd 1", "check");
    ASSERT_NE(form, nullptr);
    // The first step changes nothing and lets the snapshot show the stored texts; the second
    // empties both. Blanks and a line end trim to nothing, so both entries go and only the 72-byte
    // head is left.
    DialogDriver d({DlgStep().press(0), DlgStep().set(kRtcAfterNew, " \r\n").set(kRtcBeforeSave, "").press(999)});
    EXPECT_TRUE(frmRtcDlg(nullptr, &form));
    EXPECT_EQ(d.seen(0).before.text(kRtcAfterNew), "newrcd 1");
    EXPECT_EQ(d.seen(0).before.text(kRtcBeforeSave), "check");
    EXPECT_EQ(dataOptionBytes(form).size(), 72u);
    EXPECT_EQ(takenString(fdoGetAfterNewRcdCmds(form)), "");
    // Stored on a form without a record, two empty texts still make it.
    GmHandle other = frmNew();
    other = frmRtcStore(other, "", "  ");
    EXPECT_EQ(dataOptionBytes(other).size(), 72u);
    frmFree(other);
}

TEST_F(RtcForm, CancelAndARecordThatCannotBeMadeLeaveTheForm)
{
    // The size is compared at the end to show that neither way of cancelling altered the form's
    // block.
    const int32_t size = static_cast<int32_t>(gmSize(form));
    DialogDriver d({DlgStep().set(kRtcAfterNew, "gopage 3").press(IDCANCEL)});
    EXPECT_FALSE(frmRtcDlg(nullptr, &form));
    EXPECT_EQ(frmGetResLen(form, kFdoResTag), 0);
    DialogDriver d2({DlgStep().set(kRtcAfterNew, "gopage 3").press(998)});
    EXPECT_FALSE(frmRtcDlg(nullptr, &form));
    EXPECT_EQ(frmGetResLen(form, kFdoResTag), 0);
    EXPECT_EQ(static_cast<int32_t>(gmSize(form)), size);

    MsgRecorder boxes;
    LeakCheck leaks;
    gmFailAfter(1);
    // The result goes into its own variable because a failed store returns null and leaves the
    // form with the caller. Assigning it to the member would lose the handle TearDown has to free.
    GmHandle out = frmRtcStore(form, "gopage 3", "");
    gmFailAfter(0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(frmGetResLen(form, kFdoResTag), 0);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(RtcTrim, BlanksCrAndLfAtBothEnds)
{
    // Only the two ends are trimmed: the line break between line1 and line2 stays. A tab is not
    // among the trimmed characters, so "\ta\t" comes back unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""}, {" \r\n ", ""}, {"a", "a"}, {" a b ", "a b"}, {"\r\nline1\r\nline2\r\n", "line1\r\nline2"},
        {"\ta\t", "\ta\t"},
    };
    for (const Case& c : cases) EXPECT_EQ(frmRtcTrim(c.in), c.out) << c.in;
}
