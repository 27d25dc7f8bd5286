// The table dialogs with the dialogs they open: the colour chooser and the
// equation editor through the hooks object editing installs, and the style
// dialogs of the frame. What is chosen there comes back to the caller.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "editing/edtbhooks.h"
#include "tables/tbentrydlg.h"
#include "tables/tbframedlg.h"
#include "tables/tbhooks.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/clr.h"
#include "workspace/eqdlg.h"
#include "formlogic/stydlg.h"

namespace {
// The colour the chooser was opened with, kept here because the runner is a plain function.
COLORREF g_offered;

// Stands in for the system's colour dialog: it notes the starting colour, picks teal, and returns
// TRUE as the dialog does on OK.
BOOL chainChooseTeal(CHOOSECOLORA* cc)
{
    g_offered = cc->rgbResult;
    cc->rgbResult = RGB(0, 128, 128);
    return TRUE;
}

// Copies the hooks when made and restores them when the test ends, even through a failed ASSERT.
// It must be declared before edInstallTbHooks, or it would save the new hooks.
struct HookScope {
    TbViewHooks saved = tbGetViewHooks();
    ~HookScope() { tbSetViewHooks(&saved); }
};

TEST(TbDlgChain, TheFrameColourComesFromTheColourChooser)
{
    HookScope scope;
    edInstallTbHooks();
    ClrChooseRunFn previous = clrSetChooseRunner(chainChooseTeal);
    TbFrameValues v = {};
    v.hdrRow = true;
    // The two colours differ, so the checks below can tell which one button 112 offers and
    // changes.
    v.frameColour = RGB(1, 2, 3);
    v.hdrRowColour = RGB(4, 5, 6);
    {
        DialogDriver d({dlgPress(112), dlgPress(1)});
        EXPECT_EQ(tbFrameDlg(nullptr, &v), 1);
    }
    clrSetChooseRunner(previous);
    EXPECT_EQ(g_offered, RGB(4, 5, 6));
    EXPECT_EQ(v.hdrRowColour, RGB(0, 128, 128));
    EXPECT_EQ(v.frameColour, RGB(1, 2, 3));
}

TEST(TbDlgChain, TheEquationComesFromTheEquationEditor)
{
    HookScope scope;
    edInstallTbHooks();
    MsgRecorder boxes;
    TbEntryDesc d = {};
    d.dataType = 7;
    d.focus = 2;
    d.editOpts = 0x30;
    char eq[kTbEquationChars] = "A";
    // The steps run in the order the dialogs come up: the entry dialog opens the editor, the
    // editor takes the text, and the entry dialog is closed.
    DialogDriver drv({dlgPress(125), dlgSetPress(kEqText, "B+C", 1), dlgPress(1)});
    EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1);
    // The snapshot already shows the text typed by the same step, so it is taken after the input
    // and just ahead of the press.
    EXPECT_EQ(drv.seen(1).before.text(kEqText), "B+C");
    EXPECT_STREQ(eq, "B+C");
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.focus, 2);
}

DlgStep chainClicked(int id)
{
    // The id is captured by value because the lambda runs after this function has returned.
    return DlgStep().run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
}

TEST(TbDlgChain, TheFrameAndLineStyleButtonsOpenTheStyleDialogs)
{
    TbFrameValues v = {};
    v.frameStyle = 0x0203;
    v.corner = 0x00050005;
    v.hdrRow = v.hdrCol = true;
    v.hdrRowStyle = 0x0100;
    v.hdrColStyle = 0x0000;
    // Frame dialog and style dialogs take turns, so the odd steps 1, 3 and 5 are the style
    // dialogs.
    DialogDriver d({dlgPress(100), chainClicked(1101).press(IDOK), dlgPress(111), chainClicked(1202).press(kStyOk),
                    dlgPress(121), chainClicked(1205).press(kStyOk), dlgPress(1)});
    EXPECT_EQ(tbFrameDlg(nullptr, &v), 1);
    EXPECT_EQ(d.seen(1).before.caption, "Frame Style");
    EXPECT_EQ(d.seen(3).before.caption, "Header Row Border Style");
    EXPECT_EQ(d.seen(3).before.at(1202).checked, 1);
    EXPECT_EQ(d.seen(5).before.caption, "Header Column Border Style");
    // Only the low byte follows the choice, 3 to 1; the high byte 2 stays. The corner value is
    // cleared with it.
    EXPECT_EQ(v.frameStyle, 0x0201);
    EXPECT_EQ(v.corner, 0u);
    EXPECT_EQ(v.hdrRowStyle, 0x0200);
    EXPECT_EQ(v.hdrColStyle, 0x0500);
}

TEST(TbDlgChain, TheFormatButtonOpensTheNumberOrDisplayChooser)
{
    {
        TbEntryDesc d = {};
        d.dataType = 7;
        d.focus = 1;
        d.displayFormat = 0x00020305;
        DialogDriver drv({dlgPress(124), DlgStep().set(kFmtDecimals, "4").press(IDOK), dlgPress(1)});
        EXPECT_EQ(tbEntryCellDlg(nullptr, &d, nullptr, 0), 1);
        EXPECT_EQ(drv.seen(1).before.caption, "Field Numeric Format");
        // Only the decimals byte changes, from 3 to 4.
        EXPECT_EQ(d.displayFormat, 0x00020405);
    }
    {
        TbEntryDesc d = {};
        d.dataType = 11;
        d.focus = 1;
        d.displayFormat = 0x00050002;
        DialogDriver drv({dlgPress(124), DlgStep().selectText(1000, "Stretch").press(IDOK), dlgPress(1)});
        EXPECT_EQ(tbEntryCellDlg(nullptr, &d, nullptr, 0), 1);
        EXPECT_EQ(drv.seen(1).before.caption, "Graphic Display Option");
        // The low word goes from 2 to 4 and the high word 5 is kept.
        EXPECT_EQ(d.displayFormat, 0x00050004);
    }
}
}  // namespace

