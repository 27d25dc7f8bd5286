// The alignment, edit-option, data-type, default entry properties and
// number dialogs driven as real dialogs.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "formlogic/fldaligndlg.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/numdlg.h"
#include "foundation/app.h"
#include "tests/support/dlgdriver.h"

namespace {
// The id is captured by value because the lambda runs later, when the driver plays the step and
// this function has long returned. BM_CLICK makes the button act and notify its dialog as a mouse
// click would.
DlgStep clickedStep(int id)
{
    DlgStep s;
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}

// Collects the ids in ascending order and relies on the alignment radio ids being consecutive from
// kAlnLeft to kAlnBottom. The expected lists are compared element by element, so they must name
// the horizontal choice before the vertical one.
std::vector<int> checkedRadios(const DlgSnapshot& s)
{
    std::vector<int> on;
    for (int id = kAlnLeft; id <= kAlnBottom; ++id)
        if (s.at(id).checked == BST_CHECKED) on.push_back(id);
    return on;
}

// A Text record (type 3) whose values are picked so that the dialog's changes show: 0x31 contains
// the multiline bit 0x01, align 4 reads as "Top", and linkOptions 0x20 lets a test see whether OK
// clears it. Fields not set here are zero.
EntryFieldData textDefaults()
{
    EntryFieldData d = {};
    d.align = 4;
    d.frameStyle = 1;
    d.maxChars = 20;
    d.dataType = 3;
    d.fillMode = 1;
    d.displayFormat = 0;
    d.textFlags = 0x31;
    d.linkOptions = 0x20;
    d.font.lfHeight = -240;
    return d;
}
}  // namespace

// ---- Field Alignment ----

TEST(FieldAlignment, ShowsTheWordsPartsAndReturnsTheClickedOnes)
{
    // The low bits hold the horizontal part (0 left, 1 centre, 2 right) and 4, 8 and 16 stand for
    // top, middle and bottom. With 0x100 set no horizontal button is shown. A click replaces its
    // own part only: 0x0009 is centre and middle, and clicking Right gives 2 + 8 = 0x000A.
    // Clicking a horizontal button also drops 0x100, as in 0x0104 to 0x0005, while OK without a
    // click returns 0x0108 unchanged.
    struct Case {
        uint16_t word;
        std::vector<int> shown;
        int click;          // 0: none
        uint16_t result;
    } cases[] = {
        {0x0000, {kAlnLeft}, 0, 0x0000},
        {0x0009, {kAlnCentre, kAlnMiddle}, kAlnRight, 0x000A},
        {0x0012, {kAlnRight, kAlnBottom}, kAlnTop, 0x0006},
        {0x0108, {kAlnMiddle}, 0, 0x0108},
        {0x0110, {kAlnBottom}, kAlnLeft, 0x0010},
        {0x0104, {kAlnTop}, kAlnCentre, 0x0005},
    };
    for (const Case& c : cases) {
        uint16_t word = c.word;
        DlgStep step = c.click ? clickedStep(c.click) : DlgStep();
        // The driver takes "before" after a step's actions and ahead of its button. The first step
        // has no actions and press(0) leaves the dialog open, so seen(0) shows the opening state;
        // the click and OK come in the second step.
        DialogDriver d({DlgStep().press(0), step.press(IDOK)});
        ASSERT_TRUE(fldAlignDlg(nullptr, nullptr, &word)) << c.word;
        EXPECT_EQ(d.seen(0).before.caption, "Field Alignment");
        EXPECT_EQ(checkedRadios(d.seen(0).before), c.shown) << c.word;
        EXPECT_EQ(word, c.result) << c.word;
    }
}

// Button 998 closes the dialog like Cancel and 999 accepts like OK. A caption that is null or
// empty leaves "Field Alignment" in place.
TEST(FieldAlignment, CallersCaptionAndTheOtherButtonNumbers)
{
    uint16_t word = 0x0108;
    {
        // Right is clicked before 998, so the unchanged word below proves that the choice was
        // dropped and not merely that none was made.
        DialogDriver d({clickedStep(kAlnRight).press(998)});
        EXPECT_FALSE(fldAlignDlg(nullptr, "Note It Align", &word));
        EXPECT_EQ(d.seen(0).before.caption, "Note It Align");
        EXPECT_FALSE(d.seen(0).after.open);
    }
    EXPECT_EQ(word, 0x0108);
    {
        DialogDriver d({clickedStep(kAlnRight).press(999)});
        EXPECT_TRUE(fldAlignDlg(nullptr, "", &word));
        EXPECT_EQ(d.seen(0).before.caption, "Field Alignment");
    }
    // Right (2) joins the middle bit (8) of 0x0108, and 0x100 goes because a horizontal button was
    // clicked.
    EXPECT_EQ(word, 0x000A);
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(fldAlignDlg(nullptr, nullptr, &word));
    EXPECT_EQ(word, 0x000A);
    // A null word gives false. The driver's only step was already used by the cancelled dialog
    // above.
    EXPECT_FALSE(fldAlignDlg(nullptr, nullptr, nullptr));
}

// ---- number with a scroll bar ----

TEST(NumberScroll, BarStepsAreClampedToTheRange)
{
    // The range is 1 to 32 with a line step of 1 and a page step of 4. A page right from 30 would
    // reach 34 and stops at 32, a page left from 3 would reach -1 and stops at 1, and from 10 it
    // lands on 14. The bar never wraps, unlike the spin version below.
    struct Case {
        int32_t start;
        int code;
        const char* shown;
    } cases[] = {
        {30, SB_PAGERIGHT, "32"}, {3, SB_PAGELEFT, "1"}, {10, SB_PAGERIGHT, "14"}, {10, SB_LINERIGHT, "11"},
        {10, SB_LINELEFT, "9"},   {1, SB_LINELEFT, "1"}, {32, SB_LINERIGHT, "32"},
    };
    for (const Case& c : cases) {
        int32_t value = c.start;
        DialogDriver d({DlgStep().scroll(kNumBar, c.code, false).press(IDOK)});
        ASSERT_TRUE(dlgNumberScroll(nullptr, "Set Number of Lines", "Number of Lines", 1, 32, 1, 4, &value));
        // The snapshot is taken after the scroll and before OK, so the number box must follow the
        // bar at once. The next check makes sure that OK returns the same number.
        EXPECT_EQ(d.seen(0).before.text(kNumValue), c.shown) << c.start << " " << c.code;
        EXPECT_EQ(value, atoi(c.shown));
    }
}

TEST(NumberScroll, ShowsCaptionPromptAndValue)
{
    int32_t value = 12;
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(dlgNumberScroll(nullptr, "Grid", "Number of columns", 1, 128, 1, 5, &value));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Grid");
    EXPECT_EQ(s.text(kNumPrompt), "Number of columns");
    EXPECT_EQ(s.text(kNumValue), "12");
    // The value is also the starting value for the second dialog, so Cancel must leave it at 12.
    EXPECT_EQ(value, 12);
    // Without a caption the template's stays.
    DialogDriver d2({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(dlgNumberScroll(nullptr, nullptr, "Count", 1, 10, 1, 2, &value));
    EXPECT_EQ(d2.seen(0).before.caption, "Number");
}

TEST(NumberScroll, TypedValuesOutsideTheRangeAreBroughtIntoIt)
{
    // Typed text is only brought into the range when OK is pressed. Text without a number and an
    // empty box end at the minimum, blanks around 17 are ignored, 128 is still inside while 129 is
    // not, and 99999999999, too big for 32 bits, ends at the maximum.
    struct Case {
        int32_t minimum, maximum;
        const char* typed;
        int32_t result;
    } cases[] = {
        {1, 32, "40", 32},   {1, 32, "0", 1},     {1, 32, "-5", 1},  {1, 32, "abc", 1}, {1, 32, " 17 ", 17},
        {1, 128, "129", 128}, {1, 128, "128", 128}, {1, 128, "", 1},  {1, 128, "99999999999", 128},
    };
    for (const Case& c : cases) {
        // No row expects 5, so a call that left the value alone would fail each of them.
        int32_t value = 5;
        DialogDriver d({DlgStep().set(kNumValue, c.typed).press(IDOK)});
        ASSERT_TRUE(dlgNumberScroll(nullptr, "Grid", "Number of rows", c.minimum, c.maximum, 1, 5, &value));
        EXPECT_EQ(value, c.result) << c.typed;
    }
}

// ---- number with a spin ----

TEST(NumberSpin, StepsAndWrapsAtBothEnds)
{
    // Over 0 to 32 the arrows wrap: up from 32 shows 0 and down from 0 shows 32. SB_LINEUP has the
    // same number as SB_LINELEFT but raises the value here, where the scroll bar dialog lowers it,
    // so the two handlers can't share one mapping of codes to directions.
    struct Case {
        int32_t start;
        int code;
        const char* shown;
    } cases[] = {
        {32, SB_LINEUP, "0"}, {0, SB_LINEDOWN, "32"}, {5, SB_LINEUP, "6"}, {5, SB_LINEDOWN, "4"},
    };
    for (const Case& c : cases) {
        int32_t value = c.start;
        DialogDriver d({DlgStep().scroll(kNumBar, c.code, true).press(IDOK)});
        ASSERT_TRUE(dlgNumberSpin(nullptr, "Text border offset", "Offset in points", 0, 32, 1, &value));
        EXPECT_EQ(d.seen(0).before.caption, "Text border offset");
        EXPECT_EQ(d.seen(0).before.text(kNumPrompt), "Offset in points");
        EXPECT_EQ(d.seen(0).before.text(kNumValue), c.shown) << c.start;
        EXPECT_EQ(value, atoi(c.shown));
    }
    int32_t value = 7;
    DialogDriver d({DlgStep().set(kNumValue, "50").press(IDCANCEL)});
    EXPECT_FALSE(dlgNumberSpin(nullptr, "Text border offset", "Offset in points", 0, 32, 1, &value));
    EXPECT_EQ(value, 7);
    // Typing doesn't wrap as the arrows do: 50 is cut to the maximum 32. The same text with Cancel
    // above left 7 in place.
    DialogDriver d2({DlgStep().set(kNumValue, "50").press(IDOK)});
    EXPECT_TRUE(dlgNumberSpin(nullptr, "Text border offset", "Offset in points", 0, 32, 1, &value));
    EXPECT_EQ(value, 32);
}

// ---- Edit Option ----

TEST(EditOption, MultilineOnlyWhenAllowedOtherBitsKept)
{
    // Bit 0x01 is multiline and 0x40 is select-all. When multiline isn't allowed its box is
    // disabled and bit 0x01 keeps its old state whatever the box says: 0x0201 with the box off
    // becomes 0x0241, and 0x0040 with the box on doesn't gain 0x01. Bit 0x0200 belongs to neither
    // box and must survive.
    struct Case {
        uint16_t word;
        bool allowed;
        bool multiline, selectAll;
        uint16_t result;
        bool enabled;
    } cases[] = {
        {0x0201, false, false, true, 0x0241, false},
        {0x0040, false, true, false, 0x0000, false},
        {0x0200, true, true, true, 0x0241, true},
        {0x0241, true, false, false, 0x0200, true},
    };
    for (const Case& c : cases) {
        uint16_t word = c.word;
        DialogDriver d({DlgStep().check(kEoMultiline, c.multiline).check(kEoSelectAll, c.selectAll).press(IDOK)});
        ASSERT_TRUE(fldEditOptDlg(nullptr, &word, 0, c.allowed));
        EXPECT_EQ(d.seen(0).before.caption, "Edit Option");
        EXPECT_EQ(d.seen(0).before.at(kEoMultiline).enabled, c.enabled);
        EXPECT_EQ(word, c.result) << c.word;
    }
    uint16_t word = 0x0041;
    // The first step only records how the boxes open. The second clears select-all and cancels, so
    // 0x0041 has to come back unchanged.
    DialogDriver d({DlgStep().press(0), DlgStep().check(kEoSelectAll, false).press(IDCANCEL)});
    EXPECT_FALSE(fldEditOptDlg(nullptr, &word, 0, true));
    EXPECT_EQ(d.seen(0).before.at(kEoMultiline).checked, BST_CHECKED);
    EXPECT_EQ(d.seen(0).before.at(kEoSelectAll).checked, BST_CHECKED);
    EXPECT_EQ(word, 0x0041);
}

// ---- Data Type ----

TEST(DataType, CaptionComboAndFlagsForTheChosenType)
{
    // The type rules depend on the runtime switch, which is shared state, so each test that relies
    // on them sets it first.
    appSetRuntime(0);
    int16_t type = 3;
    int32_t flags = 0x31;
    DialogDriver d({DlgStep().selectText(kDtTypeCombo, "Long Integer").press(IDOK)});
    ASSERT_TRUE(fldDataTypeDlg(nullptr, "Default Data Type", &type, &flags));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Default Data Type");
    // A fatal check, because the next line indexes the list at 9.
    ASSERT_EQ(s.items(kDtTypeCombo).size(), 16u);
    EXPECT_EQ(s.items(kDtTypeCombo)[9], "Text");
    EXPECT_EQ(type, 5);
    // Long Integer can't be multiline, so choosing it drops bit 0x01 from 0x31 and keeps 0x30.
    EXPECT_EQ(flags, 0x30);
    DialogDriver d2({DlgStep().selectText(kDtTypeCombo, "QZ Text").press(IDCANCEL)});
    EXPECT_FALSE(fldDataTypeDlg(nullptr, "Data Type", &type, &flags));
    EXPECT_EQ(type, 5);
    EXPECT_EQ(flags, 0x30);
}

// ---- Default Entry Properties ----

TEST(DefaultEntryProperties, OpensWithTheRecord)
{
    appSetRuntime(0);
    EntryFieldData rec = textDefaults();
    // The value 4 is what ticks the Required box; the fill mode 1 from textDefaults ticks the
    // focus box.
    rec.entryOptions = 4;
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(fldDefaultsDlg(nullptr, &rec));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Default Entry Properties");
    EXPECT_EQ(s.text(kFdMaxChars), "20");
    EXPECT_EQ(s.at(kFdSetFocus).checked, BST_CHECKED);
    EXPECT_EQ(s.at(kFdRequired).checked, BST_CHECKED);
    EXPECT_EQ(s.at(kFdMultiline).checked, BST_CHECKED);
    EXPECT_TRUE(s.at(kFdMultiline).enabled);
    // Index 9 is "Text" in the type list, matching data type 3.
    EXPECT_EQ(s.at(kFdType).selected, std::vector<int>{9});
    EXPECT_EQ(s.text(kFdAlignV), "Top");
    EXPECT_FALSE(s.at(kFdNumber).enabled);
    EXPECT_TRUE(s.at(kFdFont).enabled);
    EXPECT_EQ(rec.linkOptions, 0x20);   // Cancel: untouched
}

TEST(DefaultEntryProperties, TypeRulesOnSelection)
{
    appSetRuntime(0);
    // Opening a Text record with 0x31 adds 0x08, and the chosen type then applies its own rule. QZ
    // Text turns 0x39 into 0x09, the number types fall back to 0x30, and Text keeps 0x39. Types
    // whose maximum box is disabled store -1 there. The number button is on just for the rows with
    // a non-zero default format, and for Image it is relabelled "Display...".
    struct Case {
        const char* type;
        int16_t dataType;
        int16_t maxChars;
        int32_t flags;
        int32_t format;
        const char* number;
        bool numberOn, fontOn, maxOn, multiOn;
    } cases[] = {
        {"QZ Text", 14, -1, 0x01 | 0x08, 0, "Number...", false, true, false, false},
        {"Long Integer", 5, 20, 0x30, 1, "Number...", true, true, true, false},
        {"Real Number", 7, 20, 0x30, 515, "Number...", true, true, true, false},
        {"Image", 11, -1, 0x30, 8, "Display...", true, false, false, false},
        {"Time", 8, -1, 0x30, 0, "Number...", false, true, false, false},
        {"Text", 3, 20, 0x31 | 0x08, 0, "Number...", false, true, true, true},
    };
    for (const Case& c : cases) {
        EntryFieldData rec = textDefaults();
        rec.linkOptions = 0x20;
        DialogDriver d({DlgStep().selectText(kFdType, c.type).press(IDOK)});
        ASSERT_TRUE(fldDefaultsDlg(nullptr, &rec)) << c.type;
        // Taken after the selection but before OK, so it shows how the controls react to the new
        // type; the record below shows what OK stored.
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ(s.text(kFdNumber), c.number) << c.type;
        EXPECT_EQ(s.at(kFdNumber).enabled, c.numberOn) << c.type;
        EXPECT_EQ(s.at(kFdFont).enabled, c.fontOn) << c.type;
        EXPECT_EQ(s.at(kFdMaxChars).enabled, c.maxOn) << c.type;
        EXPECT_EQ(s.at(kFdMultiline).enabled, c.multiOn) << c.type;
        EXPECT_EQ(rec.dataType, c.dataType) << c.type;
        EXPECT_EQ(rec.maxChars, c.maxChars) << c.type;
        EXPECT_EQ(rec.textFlags, c.flags) << c.type;
        EXPECT_EQ(rec.displayFormat, c.format) << c.type;
        // OK clears the link options for each type, even for the Text row where the type doesn't
        // change.
        EXPECT_EQ(rec.linkOptions, 0) << c.type;
    }
}

TEST(DefaultEntryProperties, OkTakesTheBoxes)
{
    appSetRuntime(0);
    EntryFieldData rec = textDefaults();
    DialogDriver d({DlgStep()
                        .set(kFdMaxChars, "64")
                        .check(kFdSetFocus, false)
                        .check(kFdRequired, true)
                        .check(kFdMultiline, false)
                        .selectText(kFdAlignH, "Right")
                        .selectText(kFdAlignV, "Bottom")
                        .press(IDOK)});
    ASSERT_TRUE(fldDefaultsDlg(nullptr, &rec));
    EXPECT_EQ(rec.maxChars, 64);
    // Clearing the focus box turns fill mode 1 into 2.
    EXPECT_EQ(rec.fillMode, 2);
    EXPECT_EQ(rec.entryOptions, 4);
    // Bit 0x08 stays as the type rule left it on opening.
    EXPECT_EQ(rec.textFlags, 0x38);
    // The two combos are stored as one sum, Right 2 and Bottom 16, replacing the 4 the record
    // started with.
    EXPECT_EQ(rec.align, 2 | 16);
    EXPECT_EQ(rec.dataType, 3);
    // Not a number: the maximum stays.
    DialogDriver d2({DlgStep().set(kFdMaxChars, "many").press(IDOK)});
    ASSERT_TRUE(fldDefaultsDlg(nullptr, &rec));
    // This 64 came from the first dialog; falling back to the original 20 would be wrong too.
    EXPECT_EQ(rec.maxChars, 64);
}
