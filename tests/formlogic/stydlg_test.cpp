// The style-word dialogs run for real and driven step by step (number
// format, border style, line style, line width and pen attributes), and
// their samples drawn on a memory DC.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/msg.h"
#include "formlogic/stydlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// BM_CLICK makes the button act as if the user had clicked it, so the dialog gets its notification
// and updates its other controls. Merely setting the check mark would not do that. The step is
// returned so that a press can be chained to it.
DlgStep buttonClicked(int id)
{
    DlgStep s;
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}

std::vector<int> sel(int i) { return std::vector<int>{i}; }

// ---- number format ----

TEST(NumberFormat, OpensWithTheRowsOfTheCodeAndItsSample)
{
    int32_t code = 0x00020305;   // kind 5, 3 decimals, suffix "#", no prefix
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(fmtNumberDlg(nullptr, &code));
    // The "before" picture is taken after the settings of a step but before its button is pressed;
    // "after" shows the dialog once the button was handled.
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Field Numeric Format");
    EXPECT_EQ(s.items(kFmtKindList), (std::vector<std::string>{"Integer", "#,###,###", "m.n", "#,###.00",
                                                               "#,###.00 RN", "#,###.00 PN", "#.###,00", "E+00"}));
    EXPECT_EQ(s.items(kFmtPrefixList), (std::vector<std::string>{"None", "$", "#", "*", "~", "%"}));
    // The row is not the kind itself: kind 5 is row 3, "#,###.00". Suffix 2 and prefix 0 are used
    // as rows directly.
    EXPECT_EQ(s.at(kFmtKindList).selected, sel(3));
    EXPECT_EQ(s.at(kFmtSuffixList).selected, sel(2));
    EXPECT_EQ(s.at(kFmtPrefixList).selected, sel(0));
    EXPECT_EQ(s.text(kFmtDecimals), "3");
    EXPECT_TRUE(s.at(kFmtDecimals).enabled);
    // The sample puts the parts together: kind 5 groups the thousands, the 3 gives three decimals,
    // and the suffix is added at the end.
    EXPECT_EQ(s.text(kFmtSample), "1,234.000#");
    EXPECT_EQ(code, 0x00020305);
}

TEST(NumberFormat, KindsForceOrFreeTheDecimals)
{
    // Every case starts from kind 5 with three decimals. Rows 0, 1 and 6 force the decimals to 0,
    // 2 and 2 and lock the field, while rows 2 and 7 leave the 3 free to change. Row 6 thus turns
    // 0x01000305 into 0x0100020A: kind 0x0A, 2 decimals, prefix kept.
    struct Case {
        int row;
        const char* decimals;
        bool enabled;
        const char* sample;
        int32_t code;
    } cases[] = {
        {0, "0", false, "$1234", 0x01000001},     {1, "2", false, "$1,234", 0x01000206},
        {2, "3", true, "$1234.000", 0x01000303},  {7, "3", true, "$1.234E+03", 0x01000304},
        {6, "2", false, "$1.234,00", 0x0100020A},
    };
    for (const Case& c : cases) {
        int32_t code = 0x01000305;   // "$" prefix, 3 decimals
        DialogDriver d({DlgStep().select(kFmtKindList, c.row).press(IDOK)});
        ASSERT_TRUE(fmtNumberDlg(nullptr, &code)) << c.row;
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ(s.text(kFmtDecimals), c.decimals) << c.row;
        EXPECT_EQ(s.at(kFmtDecimals).enabled, c.enabled) << c.row;
        // The spin has to follow the edit field; otherwise a forced number could still be changed
        // with the arrows.
        EXPECT_EQ(s.at(kFmtSpin).enabled, c.enabled) << c.row;
        EXPECT_EQ(s.text(kFmtSample), c.sample) << c.row;
        EXPECT_EQ(code, c.code) << c.row;
    }
}

TEST(NumberFormat, TooManyDecimalsAreRefusedWithTheMessage)
{
    MsgRecorder boxes;
    int32_t code = 0x00000203;
    // Both steps work on one dialog: 25 is refused and keeps it open, then 24 is just allowed. 24
    // is 0x18, so the code ends as 0x1803.
    DialogDriver d({DlgStep().set(kFmtDecimals, "25").press(IDOK), DlgStep().set(kFmtDecimals, "24").press(IDOK)});
    ASSERT_TRUE(fmtNumberDlg(nullptr, &code));
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The decimal digits mut not exceed 24.");
    EXPECT_NE(boxes.last().type & MB_ICONERROR, 0u);
    EXPECT_EQ(code, 0x00001803);
}

TEST(NumberFormat, NegativeOrNonNumericDecimalsKeepTheDialogOpen)
{
    MsgRecorder boxes;
    int32_t code = 0x00000205;
    // The first three inputs are turned down without any message, unlike a number over 24. Just
    // the 4 closes the dialog.
    DialogDriver d({DlgStep().set(kFmtDecimals, "-1").press(IDOK), DlgStep().set(kFmtDecimals, "x").press(IDOK),
                    DlgStep().set(kFmtDecimals, "").press(IDOK), DlgStep().set(kFmtDecimals, "4").press(IDOK)});
    ASSERT_TRUE(fmtNumberDlg(nullptr, &code));
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    EXPECT_TRUE(d.seen(2).after.open);
    EXPECT_EQ(boxes.count(), 0u);
    // Every byte of the code keeps its own part.
    EXPECT_EQ(code, 0x00000405);
}

TEST(NumberFormat, TheSpinWrapsBetweenZeroAndTwentyFour)
{
    int32_t code = 0x00001803;   // 24 decimals
    // Up from 24 wraps to 0, down from 0 wraps back to 24, and one more down gives 23, which is
    // the 0x17 in the final code.
    DialogDriver d({DlgStep().scroll(kFmtSpin, SB_LINEUP).press(0), DlgStep().scroll(kFmtSpin, SB_LINEDOWN).press(0),
                    DlgStep().scroll(kFmtSpin, SB_LINEDOWN).press(IDOK)});
    ASSERT_TRUE(fmtNumberDlg(nullptr, &code));
    EXPECT_EQ(d.seen(0).before.text(kFmtDecimals), "0");
    // With no decimals the sample loses its decimal point as well.
    EXPECT_EQ(d.seen(0).before.text(kFmtSample), "1234");
    EXPECT_EQ(d.seen(1).before.text(kFmtDecimals), "24");
    EXPECT_EQ(code, 0x00001703);
}

TEST(NumberFormat, AKindWithoutARowSelectsNoneAndIsKept)
{
    int32_t code = 0x00000508;
    DialogDriver d({DlgStep().press(IDOK)});
    ASSERT_TRUE(fmtNumberDlg(nullptr, &code));
    EXPECT_TRUE(d.seen(0).before.at(kFmtKindList).selected.empty());
    // Kind 8 has no row and is still written back, because no row was chosen in its place. The
    // decimals come back as 2 and not as the 5 they went in with.
    EXPECT_EQ(code, 0x00000208);
}

TEST(NumberFormat, ComposingCutsEveryPartToItsByte)
{
    EXPECT_EQ(fmtComposeCode(5, 2, 1, 3), 0x03010205);
    // Kind, decimals, suffix and prefix go from the lowest byte to the highest. 0x105 is cut to
    // 05, -1 to FF and 0x102 to 02, so no part can spill into its neighbour.
    EXPECT_EQ(fmtComposeCode(0x105, -1, 0x102, 0), 0x0002FF05);
    EXPECT_EQ(fmtComposeCode(3, 24, 0, 5), 0x05001803);
}

TEST(NumberFormat, CancelChangesNothing)
{
    int32_t code = 0x00000203;
    // The other row is selected first, so the test shows that changes made in the dialog stay
    // there until OK.
    DialogDriver d({DlgStep().select(kFmtKindList, 0).press(IDCANCEL)});
    EXPECT_FALSE(fmtNumberDlg(nullptr, &code));
    EXPECT_EQ(code, 0x00000203);
}

// ---- border style ----

TEST(BorderStyle, OpensWithTheKindAndLineOfTheWord)
{
    // The low byte is the kind and the high byte the line type. 3 checks radio 1103 and 2 checks
    // radio 1202.
    int16_t style = 0x0203;   // round rectangle, thick
    uint32_t corner = 0x00050005;
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(styBorderDlg(nullptr, "Counter Style", &style, &corner));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Counter Style");
    EXPECT_EQ(s.at(1103).checked, 1);
    EXPECT_EQ(s.at(1101).checked, 0);
    EXPECT_EQ(s.at(1202).checked, 1);
    // This radio belongs to the dialog with sides and must stay hidden in the plain one.
    EXPECT_FALSE(s.at(1105).visible);
    EXPECT_EQ(s.text(1103), "Round rectangle");
    EXPECT_EQ(style, 0x0203);
    EXPECT_EQ(corner, 0x00050005u);
}

TEST(BorderStyle, LeavingTheRoundedKindClearsTheCorner)
{
    int16_t style = 0x0203;
    uint32_t corner = 0x00050005;
    // One driver serves both dialogs below, a step for each, in the order they are opened.
    DialogDriver d({buttonClicked(1101).press(IDOK), buttonClicked(1204).press(IDOK)});
    ASSERT_TRUE(styBorderDlg(nullptr, "", &style, &corner));
    EXPECT_EQ(d.seen(0).before.caption, "Field Style");
    // Only the low byte changes, from 03 to 01. The line type 02 stays, and the corner becomes 0
    // because the frame is no longer round.
    EXPECT_EQ(style, 0x0201);
    EXPECT_EQ(corner, 0u);
    // Staying rounded keeps the corner.
    style = 0x0003;
    corner = 0x00050005;
    ASSERT_TRUE(styBorderDlg(nullptr, nullptr, &style, &corner));
    // Just the line radio was clicked this time, so 0x0003 becomes 0x0403 and the rounded kind
    // stays.
    EXPECT_EQ(style, 0x0403);
    EXPECT_EQ(corner, 0x00050005u);
}

TEST(BorderStyle, WordsWithoutRadiosKeepTheirParts)
{
    struct Case {
        int16_t style;
        int kindRadio;
        int lineRadio;   // 0: none checked
    } cases[] = {{0x0F01, 1101, 0}, {0x0707, 1101, 1200}, {0x0000, 1100, 1200}, {0x060C, 1101, 1206}};
    for (const Case& c : cases) {
        int16_t style = c.style;
        uint32_t corner = 9;
        DialogDriver d({DlgStep().press(IDOK)});
        ASSERT_TRUE(styBorderDlg(nullptr, nullptr, &style, &corner));
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ(s.at(c.kindRadio).checked, 1) << c.style;
        // All seven line radios are looked at. A lineRadio of 0 matches no id, so in that case
        // every one has to be unchecked.
        for (int id = 1200; id <= 1206; ++id) EXPECT_EQ(s.at(id).checked, id == c.lineRadio ? 1 : 0) << c.style << " " << id;
        EXPECT_EQ(style, c.style);
        // None of these words is of the rounded kind, so the 9 is cleared even though nothing was
        // clicked.
        EXPECT_EQ(corner, 0u);
    }
}

TEST(BorderStyle, TheSidesDialogShowsTwoSides)
{
    int16_t style = 0x000C;
    uint32_t corner = 0;
    // Word 0x000C finds its own radio here, 1105, where the plain dialog falls back to 1101. The
    // second step changes the kind and cancels, so the word must come back untouched.
    DialogDriver d({DlgStep().press(0), buttonClicked(1102).press(IDCANCEL)});
    EXPECT_FALSE(styBorderDlgSides(nullptr, nullptr, &style, &corner));
    EXPECT_TRUE(d.seen(0).before.at(1105).visible);
    EXPECT_EQ(d.seen(0).before.at(1105).checked, 1);
    EXPECT_EQ(style, 0x000C);
}

// ---- line style ----

TEST(LineStyle, ReturnsTheBareLineType)
{
    int32_t style = 0x0203;
    // Three dialogs are opened below and each uses up one step, so the index given to seen() is
    // also the number of the dialog.
    DialogDriver d({DlgStep().press(kStyOk), buttonClicked(1207).press(kStyOk), buttonClicked(1201).press(kStyCancel)});
    ASSERT_TRUE(dlgLineStyle(nullptr, "Rule Line", &style));
    EXPECT_EQ(d.seen(0).before.caption, "Rule Line");
    EXPECT_EQ(d.seen(0).before.at(1202).checked, 1);
    // The low byte 03 is dropped on OK: what comes back is the line type alone, even if no radio
    // was touched.
    EXPECT_EQ(style, 0x0200);
    ASSERT_TRUE(dlgLineStyle(nullptr, nullptr, &style));
    EXPECT_EQ(d.seen(1).before.text(1207), "Blank line");
    EXPECT_EQ(style, 0x0F00);
    EXPECT_FALSE(dlgLineStyle(nullptr, nullptr, &style));
    // The click on 1201 takes the check mark from 1207, but the cancel leaves the style at 0x0F00.
    EXPECT_EQ(d.seen(2).before.at(1207).checked, 0);
    EXPECT_EQ(style, 0x0F00);
}

// ---- line width and pen attributes ----

TEST(PenAttr, HairDashAndBackToPoint)
{
    int32_t width = 5, style = 0;
    // All four steps act on one dialog: it is looked at as opened, switched to Hair, given a
    // dashed line and switched back to Point. A press of 0 leaves it open for the next step.
    DialogDriver d({DlgStep().press(0), buttonClicked(kStyHair).press(0), buttonClicked(1204).press(0),
                    buttonClicked(kStyPoint).press(kStyOk)});
    ASSERT_TRUE(dlgPenAttr(nullptr, &width, &style));
    const DlgSnapshot& open = d.seen(0).before;
    EXPECT_EQ(open.caption, "Line Style");
    EXPECT_EQ(open.at(kStyPoint).checked, 1);
    EXPECT_EQ(open.at(1200).checked, 1);
    EXPECT_EQ(open.text(kStyWidth), "5");
    EXPECT_FALSE(open.at(1204).enabled);
    EXPECT_FALSE(open.at(1206).enabled);
    EXPECT_TRUE(open.at(1207).enabled);
    const DlgSnapshot& hair = d.seen(1).before;
    // Hair shows a width of 1 in place of the 5 and makes the broken lines available. The width
    // can still be edited until one of them is chosen.
    EXPECT_EQ(hair.text(kStyWidth), "1");
    EXPECT_TRUE(hair.at(1205).enabled);
    EXPECT_TRUE(hair.at(kStyWidth).enabled);
    const DlgSnapshot& dash = d.seen(2).before;
    EXPECT_EQ(dash.text(kStyWidth), "1");
    // A broken line fixes the width, so the field and its spin are both locked.
    EXPECT_FALSE(dash.at(kStyWidth).enabled);
    EXPECT_FALSE(dash.at(kStyWidthSpin).enabled);
    const DlgSnapshot& point = d.seen(3).before;
    EXPECT_EQ(point.text(kStyWidth), "5");
    EXPECT_TRUE(point.at(kStyWidth).enabled);
    EXPECT_FALSE(point.at(1204).enabled);
    EXPECT_EQ(point.at(1200).checked, 1);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(style, 0);
}

TEST(PenAttr, HairUnitsReturnTheirBitAndLineType)
{
    int32_t width = 1, style = 0x8000;
    DialogDriver d({buttonClicked(1205).press(kStyOk)});
    ASSERT_TRUE(dlgPenAttr(nullptr, &width, &style));
    EXPECT_TRUE(d.seen(0).before.at(1205).enabled);
    // Bit 0x8000 stands for Hair units and the byte below it for the line type: 1205 gives 0x0500,
    // together 0x8500.
    EXPECT_EQ(style, 0x8500);
    EXPECT_EQ(width, 1);
}

TEST(LineWidth, OpensDashedWithTheWidthDisabled)
{
    // Hair units with line type 6 and 3 in the low byte. The result 0x8000 has lost both, the type
    // through the click on 1200 and the low byte on OK.
    int32_t width = 1, style = 0x8600 | 0x0003;
    DialogDriver d({buttonClicked(1200).press(kStyOk)});
    ASSERT_TRUE(dlgLineWidth(nullptr, &width, &style));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Line Width");
    EXPECT_TRUE(s.at(kStyWidth).enabled);   // Solid in Hair units enables it again
    EXPECT_EQ(style, 0x8000);
}

TEST(LineWidth, NoLineIsTheBlankLineType)
{
    int32_t width = 2, style = 0x0F00;
    // The first dialog takes one step and the second takes two, so the last picture of the second
    // dialog is seen(2).
    DialogDriver d({DlgStep().press(kStyOk), buttonClicked(kStyHair).press(0), buttonClicked(1207).press(kStyOk)});
    ASSERT_TRUE(dlgLineWidth(nullptr, &width, &style));
    EXPECT_EQ(d.seen(0).before.at(1207).checked, 1);
    EXPECT_EQ(d.seen(0).before.text(1207), "No Line");
    EXPECT_EQ(style, 0x0F00);
    EXPECT_EQ(width, 2);
    ASSERT_TRUE(dlgLineWidth(nullptr, &width, &style));
    EXPECT_FALSE(d.seen(2).before.at(kStyWidth).enabled);
    // Hair adds its bit to the blank line type 0x0F00 and brings the width down to 1, although 2
    // was passed in.
    EXPECT_EQ(style, 0x8F00);
    EXPECT_EQ(width, 1);
}

TEST(LineWidth, ABadWidthIsRefused)
{
    MsgRecorder boxes;
    int32_t width = 3, style = 0;
    // Text and a negative number are each refused with a message and leave the dialog open, so the
    // third step can still enter the 7.
    DialogDriver d({DlgStep().set(kStyWidth, "x").press(kStyOk), DlgStep().set(kStyWidth, "-2").press(kStyOk),
                    DlgStep().set(kStyWidth, "7").press(kStyOk)});
    ASSERT_TRUE(dlgLineWidth(nullptr, &width, &style));
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, "Incorrect value for the line width");
    EXPECT_NE(boxes.last().type & MB_ICONERROR, 0u);
    EXPECT_EQ(width, 7);
}

TEST(LineWidth, TheSpinWrapsBetweenOneAndSixteen)
{
    int32_t width = 16, style = 0;
    // The width runs from 1 to 16: up from 16 gives 1, down from there gives 16 again. The cancel
    // then leaves the caller's width alone.
    DialogDriver d({DlgStep().scroll(kStyWidthSpin, SB_LINEUP).press(0),
                    DlgStep().scroll(kStyWidthSpin, SB_LINEDOWN).press(kStyCancel)});
    EXPECT_FALSE(dlgLineWidth(nullptr, &width, &style));
    EXPECT_EQ(d.seen(0).before.text(kStyWidth), "1");
    EXPECT_EQ(d.seen(1).before.text(kStyWidth), "16");
    EXPECT_EQ(width, 16);
}

// ---- samples ----

struct MemDc {
    HDC dc;
    // old is the bitmap the DC came with. It is kept because a bitmap must not be deleted while it
    // is still selected.
    HBITMAP bmp, old;
    MemDc(int w, int h)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made to match the screen and not the new memory DC, which starts with a monochrome
        // bitmap and would give a monochrome one. The grey ground of the frame test would then be
        // lost.
        bmp = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = static_cast<HBITMAP>(SelectObject(dc, bmp));
        RECT r = {0, 0, w, h};
        // The contents of a new bitmap are undefined, so it is painted white before anything is
        // drawn.
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemDc()
    {
        // The order matters: the old bitmap goes back in first, then the own one can be deleted,
        // and the DC goes last.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    bool black(int x, int y) const { return GetPixel(dc, x, y) == RGB(0, 0, 0); }
};

TEST(StySample, LineSamplesRunFourPixelsInsideTheButton)
{
    const RECT r = {0, 0, 80, 20};
    struct Case {
        int control;
        std::vector<int> blackRows;
    } cases[] = {{200, {10}}, {201, {10}}, {202, {10}}, {203, {9, 11}}, {207, {}}};
    for (const Case& c : cases) {
        MemDc m(80, 20);
        styDrawSample(nullptr, 0, m.dc, c.control, &r);
        for (int y : c.blackRows) {
            // The line starts at x = 4, so 3 is still ground. On the right, 77 lies inside the
            // four pixels left free before 80.
            EXPECT_FALSE(m.black(3, y)) << c.control;
            EXPECT_TRUE(m.black(4, y)) << c.control;
            EXPECT_TRUE(m.black(40, y)) << c.control;
            EXPECT_FALSE(m.black(77, y)) << c.control;
        }
        if (c.control == 203) EXPECT_FALSE(m.black(40, 10));
        if (c.control == 207)
            for (int x = 0; x < 80; x += 5) EXPECT_FALSE(m.black(x, 10));
    }
}

TEST(StySample, TheDotSampleLeavesGaps)
{
    const RECT r = {0, 0, 80, 20};
    MemDc m(80, 20);
    styDrawSample(nullptr, 0, m.dc, 205, &r);
    int on = 0, off = 0;
    // Covers the 72 pixels between the two margins. Counts are compared instead of places, so the
    // exact pattern of the dots is left open.
    for (int x = 4; x < 76; ++x) (m.black(x, 10) ? on : off)++;
    EXPECT_GT(on, 10);
    EXPECT_GT(off, 10);
}

TEST(StySample, FrameSamplesOfEachKind)
{
    const RECT r = {0, 0, 60, 40};
    struct Case {
        int32_t word;
        std::vector<POINT> black, white;
    } cases[] = {
        {0x0001, {{0, 20}, {59, 20}, {30, 0}, {30, 39}}, {{30, 20}, {2, 20}}},
        {0x0002, {{30, 39}}, {{0, 20}, {30, 0}}},
        {0x000C, {{0, 20}, {59, 20}}, {{30, 0}, {30, 39}, {30, 20}}},
        {0x0004, {{30, 0}, {30, 39}}, {{0, 0}, {30, 20}}},
        {0x0301, {{0, 20}, {2, 20}, {57, 20}}, {{1, 20}, {30, 20}}},
        {0x0000, {}, {{0, 20}, {30, 39}}},
        {0x0F01, {}, {{0, 20}, {30, 39}}},
    };
    for (const Case& c : cases) {
        MemDc m(60, 40);
        // Paint the ground dark first: the sample lays its own white one.
        RECT all = r;
        FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        styDrawSample(nullptr, c.word, m.dc, kStyFrameSample, &r);
        for (POINT p : c.black) EXPECT_TRUE(m.black(p.x, p.y)) << std::hex << c.word << " " << p.x << "," << p.y;
        // Compared with pure white and not just "not black", since grey left over from the fill
        // would pass the weaker check.
        for (POINT p : c.white)
            EXPECT_EQ(GetPixel(m.dc, p.x, p.y), RGB(255, 255, 255)) << std::hex << c.word << " " << p.x << "," << p.y;
    }
}

TEST(StySample, TheRoundedSampleCutsItsCorners)
{
    const RECT r = {0, 0, 60, 42};
    MemDc m(60, 42);
    styDrawSample(nullptr, 0x0003, m.dc, kStyFrameSample, &r);
    // The corner pixel stays free while the middle of the left and top edges is drawn, which tells
    // a rounded frame from a plain box.
    EXPECT_FALSE(m.black(0, 0));
    EXPECT_TRUE(m.black(0, 21));
    EXPECT_TRUE(m.black(30, 0));
}
}  // namespace

namespace {
// The viewer is a plain function and cannot carry state, so its calls are collected here and the
// list is cleared before use.
std::vector<std::string> g_styleKeywords;
HWND recordStyleHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    // For a keyword lookup, data is the address of the link structure. The keyword is copied into
    // a string, so it stays readable after the call; other commands are ignored.
    if (command == kHelpKeywordLookup)
        g_styleKeywords.push_back(reinterpret_cast<const HelpKeywordLink*>(data)->keywords);
    return nullptr;
}

TEST(NumberFormat, HelpOpensItsKeyword)
{
    // The earlier viewer is kept and put back at the end, so later tests do not end up in the
    // recorder.
    HelpViewerFn previous = hlpSetViewer(recordStyleHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    g_styleKeywords.clear();
    int32_t code = 1;
    // Help leaves the dialog open, so a second step is needed to close it.
    DialogDriver d({DlgStep().press(kFmtHelp), dlgPress(IDCANCEL)});
    EXPECT_FALSE(fmtNumberDlg(nullptr, &code));
    hlpFreeFile();
    hlpSetViewer(previous);
    // The whole list is compared, so a second lookup would fail the test as well as a wrong
    // keyword.
    EXPECT_EQ(g_styleKeywords, std::vector<std::string>{"Numeric Format Dialog Box"});
}
}  // namespace
