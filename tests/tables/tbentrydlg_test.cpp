// The Entry Cell and Data Cell Attributes dialogs on their own: what they
// enable for the equation and the data type, the flags and types OK hands
// back, the equation through the hook, and Cancel leaving everything alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/gm.h"
#include "tables/tbentrydlg.h"
#include "tables/tbhooks.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Runs the real dialogs under a script and checks what they show and what they hand back. Each
// test fills a TbEntryDesc and an equation buffer, gives a DialogDriver its steps and then calls
// the dialog, which works through them before it returns: 1 after OK (button 1), 0 after Cancel
// (button 2). The driver must exist before the call, since the dialog takes its input from it. The
// snapshots kept by the driver give the state of the controls, and the description and buffer give
// the outcome.
enum {
    kType = 104, kHAlign = 106, kVAlign = 107, kFocus = 108, kFontButton = 123, kFormat = 124, kEditEquation = 125,
    kEquation = 126, kMultiline = 190,
};

// The values are chosen to be recognised afterwards: format 77 is none of the formats that a
// change of type sets, so finding it again means it was not touched. In the alignment 0, 1 and 2
// are left, center and right, and 4, 8 and 16 are top, center and bottom.
TbEntryDesc entrySample(int16_t type, int32_t flags)
{
    TbEntryDesc d = {};
    d.align = 2 | 16;    // right, bottom
    d.dataType = type;
    d.focus = 1;
    d.displayFormat = 77;
    d.font.lfHeight = -120;
    strcpy(d.font.lfFaceName, "Arial");
    d.editOpts = flags;
    return d;
}

std::string selectedText(const DlgControlState& c)
{
    // A combo without a selection may report a negative index, which gives "" as an empty list of
    // selections does.
    return c.selected.empty() || c.selected[0] < 0 ? std::string() : c.items.at(c.selected[0]);
}

TEST(TbEntryDlg, ItEnablesByEquationAndDataType)
{
    // An equation turns off focus, type and multi-line and turns on its edit button. Without one,
    // multi-line is open to Text alone, the format to types other than the two text types, and the
    // font to types other than Image. Without a selection the dialog calls itself "Default Field".
    const struct {
        int16_t type;
        const char* equation;
        bool noSelection;
        const char* caption;
        const char* typeName;
        int focusChecked, eqChecked;
        bool focusOn, typeOn, multiOn, editEqOn, formatOn, fontOn;
        const char* formatTitle;
    } cases[] = {
        {3, "", false, "Entry Cell", "Text", 1, 0, true, true, true, false, false, true, "Number..."},
        {14, "", false, "Entry Cell", "QZ Text", 1, 0, true, true, false, false, false, true, "Number..."},
        {5, "", true, "Default Field", "Long Integer", 1, 0, true, true, false, false, true, true, "Number..."},
        {11, "", false, "Entry Cell", "Image", 1, 0, true, true, false, false, true, false, "Display..."},
        {7, "A+B", false, "Entry Cell", "Real Number", 0, 1, false, false, false, true, true, true, "Number..."},
    };
    for (const auto& k : cases) {
        TbEntryDesc d = entrySample(k.type, 0);
        char eq[kTbEquationChars] = "";
        strcpy(eq, k.equation);
        DialogDriver drv({dlgPress(2)});
        EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0, k.noSelection), 0);
        // The state as the dialog opened, since the step does nothing but press Cancel.
        const DlgSnapshot& s = drv.seen(0).before;
        SCOPED_TRACE(k.typeName);
        EXPECT_EQ(s.caption, k.caption);
        EXPECT_EQ(selectedText(s.at(kType)), k.typeName);
        EXPECT_EQ(s.at(kFocus).checked, k.focusChecked);
        EXPECT_EQ(s.at(kEquation).checked, k.eqChecked);
        EXPECT_EQ(s.at(kFocus).enabled, k.focusOn);
        EXPECT_EQ(s.at(kType).enabled, k.typeOn);
        EXPECT_EQ(s.at(kMultiline).enabled, k.multiOn);
        EXPECT_EQ(s.at(kEditEquation).enabled, k.editEqOn);
        EXPECT_EQ(s.at(kFormat).enabled, k.formatOn);
        EXPECT_EQ(s.at(kFontButton).enabled, k.fontOn);
        EXPECT_EQ(s.text(kFormat), k.formatTitle);
        EXPECT_EQ(selectedText(s.at(kHAlign)), "Right");
        EXPECT_EQ(selectedText(s.at(kVAlign)), "Bottom");
    }
}

TEST(TbEntryDlg, OkSetsTypeFocusAndFlagsByTheRules)
{
    // Focus is 1 when checked and 2 when not. Multi-line sets 0x09. Types other than QZ Text also
    // get 0x30, so multi-line Text ends as 0x39, while QZ Text loses 0x30: 0x31 becomes 0x09. A
    // type without multi-line, such as Long Integer, drops bit 0.
    const struct {
        const char* what;
        int16_t type;
        int32_t flags;
        DlgStep step;
        int16_t outType;
        int16_t outFocus;
        int32_t outFlags;
    } cases[] = {
        {"text, focus kept", 3, 0x00, dlgPress(1), 3, 1, 0x30},
        {"text, focus unchecked", 3, 0x00, DlgStep().check(kFocus, false).press(1), 3, 2, 0x30},
        {"text, multi-line", 3, 0x00, DlgStep().check(kMultiline).press(1), 3, 1, 0x39},
        {"long integer drops bit 0", 5, 0x01, dlgPress(1), 5, 1, 0x30},
        {"qz text keeps bit 0 and clears 0x30", 14, 0x31, dlgPress(1), 14, 1, 0x09},
        {"qz text with the box cleared", 14, 0x39, DlgStep().check(kMultiline, false).press(1), 14, 1, 0x00},
        {"text chosen as qz text", 3, 0x30, DlgStep().selectText(kType, "QZ Text").press(1), 14, 1, 0x09},
        {"qz text chosen as text", 14, 0x01, DlgStep().selectText(kType, "Text").press(1), 3, 1, 0x39},
        {"equation box without a text", 3, 0x00, DlgStep().check(kEquation).command(kEquation, BN_CLICKED).press(1), 7, 2, 0x30},
    };
    for (const auto& k : cases) {
        TbEntryDesc d = entrySample(k.type, k.flags);
        char eq[kTbEquationChars] = "";
        DialogDriver drv({k.step});
        EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1) << k.what;
        EXPECT_EQ(d.dataType, k.outType) << k.what;
        EXPECT_EQ(d.focus, k.outFocus) << k.what;
        EXPECT_EQ(d.editOpts, k.outFlags) << k.what;
        // No step touches the alignment combos, so the alignment has to survive the trip through
        // them.
        EXPECT_EQ(d.align, 2 | 16) << k.what;
    }
}

TEST(TbEntryDlg, AnEquationMakesTheCellComputed)
{
    TbEntryDesc d = entrySample(3, 0x31);
    char eq[kTbEquationChars] = "Price*2";
    // The script checks both boxes although the equation disables them. The equation decides: the
    // type becomes 7, focus 2, and 0x31 loses its multi-line bit.
    DialogDriver drv({DlgStep().check(kFocus).check(kMultiline).press(1)});
    EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1);
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.focus, 2);
    EXPECT_EQ(d.editOpts, 0x30);
    EXPECT_STREQ(eq, "Price*2");
}

TEST(TbEntryDlg, TheEquationIsDroppedWhenUncheckedOrWithoutASelection)
{
    {
        TbEntryDesc d = entrySample(7, 0x30);
        char eq[kTbEquationChars] = "Price*2";
        // The click notification is sent along with the new check state so that the dialog reacts
        // to the change. With the equation gone the focus box counts again, hence focus 1, while
        // the type stays 7.
        DialogDriver drv({DlgStep().check(kEquation, false).command(kEquation, BN_CLICKED).check(kFocus).press(1)});
        EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1);
        EXPECT_STREQ(eq, "");
        EXPECT_EQ(d.focus, 1);
        EXPECT_EQ(d.dataType, 7);
    }
    {
        TbEntryDesc d = entrySample(7, 0x30);
        char eq[kTbEquationChars] = "Price*2";
        DialogDriver drv({dlgPress(1)});
        // With no selection the equation is dropped even though its box was left alone, and the
        // cell still gets focus 2.
        EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0, true), 1);
        EXPECT_STREQ(eq, "");
        EXPECT_EQ(d.focus, 2);
    }
}

TEST(TbEntryDlg, ChangingTheTypeResetsTheDisplayFormat)
{
    // Choosing another type replaces format 77 with that type's own starting format. Choosing Text
    // for a cell that is already Text is no change and keeps 77.
    const struct {
        int16_t type;
        const char* choose;
        int32_t format;
        const char* title;
    } cases[] = {
        {3, "Real Number", 515, "Number..."},
        {3, "Short Integer", 1, "Number..."},
        {3, "Image", 8, "Display..."},
        {3, "Text", 77, "Number..."},
        {11, "Date (mm/dd/yy)", 0, "Number..."},
    };
    for (const auto& k : cases) {
        TbEntryDesc d = entrySample(k.type, 0);
        char eq[kTbEquationChars] = "";
        DialogDriver drv({DlgStep().selectText(kType, k.choose).press(1)});
        EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1);
        EXPECT_EQ(d.displayFormat, k.format) << k.choose;
        // The snapshot is taken after the step's selections and before its button is pressed, so
        // it shows the title for the new type: going from Image to a date turns "Display..." into
        // "Number...".
        EXPECT_EQ(drv.seen(0).before.text(kFormat), k.title) << k.choose;
    }
}

TEST(TbEntryDlg, CancelLeavesTheDescriptionAndEquation)
{
    TbEntryDesc d = entrySample(3, 0x30);
    const TbEntryDesc before = d;
    char eq[kTbEquationChars] = "Price*2";
    // Changes the equation, the type and the alignment first, so that Cancel has something to
    // throw away.
    DialogDriver drv({DlgStep().check(kEquation, false).command(kEquation, BN_CLICKED).selectText(kType, "Image").selectText(kHAlign, "Center").press(2)});
    EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 0);
    EXPECT_EQ(memcmp(&d, &before, sizeof d), 0);
    EXPECT_STREQ(eq, "Price*2");
}

TEST(TbEntryDlg, TheAlignmentIsTheTwoCombosTogether)
{
    TbEntryDesc d = entrySample(3, 0x30);
    char eq[kTbEquationChars] = "";
    DialogDriver drv({DlgStep().selectText(kHAlign, "Center").selectText(kVAlign, "Top").press(1)});
    EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1);
    // The two combos share one value: center is 1 and top is 4, so 5 is stored.
    EXPECT_EQ(d.align, 1 | 4);
}

TEST(TbEntryDlg, TheEquationIsEditedThroughTheHook)
{
    HookScope scope;
    // The hook captures nothing, so what it is given is kept in statics for the checks afterwards.
    static std::string seenText, seenCaption;
    static int seenLimit;
    TbViewHooks h = {};
    h.editEquation = [](HWND, const char* caption, GmHandle* text, int limit) {
        seenCaption = caption;
        seenLimit = limit;
        {
            GmLock<char> p(*text);
            seenText = p ? p.get() : "";
        }
        // The hook owns the exchange: it frees the text it was given and puts a new handle in its
        // place. The lock above has ended by then, as its scope closes before the block is freed.
        gmFree(*text);
        *text = gmFromStr("Qty*Price");
        return true;
    };
    tbSetViewHooks(&h);
    LeakCheck leaks;
    TbEntryDesc d = entrySample(7, 0x30);
    char eq[kTbEquationChars] = "Price*2";
    // Two steps in one run: the first calls the hook and returns to the open dialog, the second
    // presses OK and stores the new equation.
    DialogDriver drv({dlgPress(kEditEquation), dlgPress(1)});
    EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1);
    EXPECT_EQ(seenCaption, "Equation");
    EXPECT_EQ(seenLimit, 512);
    EXPECT_EQ(seenText, "Price*2");
    EXPECT_STREQ(eq, "Qty*Price");
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.focus, 2);
    // The dialog has to free the handle that the hook left behind; otherwise one block would
    // remain.
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TbEntryDlg, TheDataCellDialogStoresAlignmentAndFocus2)
{
    TbEntryDesc d = entrySample(10, 0x30);
    char eq[kTbEquationChars] = "";
    DialogDriver drv({DlgStep().selectText(kHAlign, "Left").selectText(kVAlign, "Center").press(1)});
    // A last argument of 2 opens the data cell form of the same dialog. On OK it takes over the
    // alignment and sets focus from 1 to 2; type, flags and format keep the sample's values.
    EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 2), 1);
    const DlgSnapshot& s = drv.seen(0).before;
    EXPECT_EQ(s.caption, "Data Cell Attributes");
    EXPECT_EQ(s.text(kFormat), "Display...");
    EXPECT_FALSE(s.at(kFontButton).enabled);
    EXPECT_EQ(d.align, 0 | 8);
    EXPECT_EQ(d.focus, 2);
    EXPECT_EQ(d.dataType, 10);
    EXPECT_EQ(d.editOpts, 0x30);
    EXPECT_EQ(d.displayFormat, 77);

    TbEntryDesc e = entrySample(5, 0x30);
    const TbEntryDesc before = e;
    DialogDriver drv2({DlgStep().selectText(kHAlign, "Left").press(2)});
    // The same form through its own function, which takes no equation. Cancel must leave the
    // description unchanged byte for byte.
    EXPECT_EQ(tbDataCellDlg(nullptr, &e), 0);
    EXPECT_EQ(memcmp(&e, &before, sizeof e), 0);
    EXPECT_EQ(drv2.seen(0).before.text(kFormat), "Number...");
}
}  // namespace

namespace {
// Written by the viewer below and cleared before each dialog, so that the keyword of the first
// cannot satisfy the check of the second.
std::string g_entryKeyword;

// Takes the place of the help viewer and records the keyword instead of opening a window. The data
// is an address that is meaningful here only for a keyword lookup, so the command is tested before
// it is cast.
HWND recordEntryHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup && data)
        g_entryKeyword = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}

TEST(TbEntryDlg, HelpOpensEachDialogsKeyword)
{
    // The viewer is a global setting; the previous one is kept and put back at the end.
    HelpViewerFn previous = hlpSetViewer(recordEntryHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    TbEntryDesc d = entrySample(3, 0x30);
    char eq[kTbEquationChars] = "";
    {
        g_entryKeyword.clear();
        // Button 130 is Help. It leaves the dialog open, so a second step is needed to cancel it.
        DialogDriver drv({dlgPress(130), dlgPress(2)});
        tbEntryCellDlg(nullptr, &d, eq, 0);
        EXPECT_EQ(g_entryKeyword, "Entry Cell Dialog Box");
    }
    {
        g_entryKeyword.clear();
        DialogDriver drv({dlgPress(130), dlgPress(2)});
        tbDataCellDlg(nullptr, &d);
        EXPECT_EQ(g_entryKeyword, "Data Cell Dialog Box");
    }
    hlpFreeFile();
    hlpSetViewer(previous);
}
}  // namespace
