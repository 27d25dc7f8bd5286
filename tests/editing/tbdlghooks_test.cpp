// The table dialogs reach the colour chooser and the equation editor through
// the hooks object editing installs: a colour chosen in the frame dialog
// and an equation typed in the equation editor come back to the caller.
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

namespace {
COLORREF g_offered;

BOOL chooseTeal(CHOOSECOLORA* cc)
{
    g_offered = cc->rgbResult;
    cc->rgbResult = RGB(0, 128, 128);
    return TRUE;
}

struct HookScope {
    TbViewHooks saved = tbGetViewHooks();
    ~HookScope() { tbSetViewHooks(&saved); }
};

TEST(TbDlgHooks, TheFrameColourComesFromTheColourChooser)
{
    HookScope scope;
    edInstallTbHooks();
    ClrChooseRunFn previous = clrSetChooseRunner(chooseTeal);
    TbFrameValues v = {};
    v.hdrRow = true;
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

TEST(TbDlgHooks, TheEquationComesFromTheEquationEditor)
{
    HookScope scope;
    edInstallTbHooks();
    MsgRecorder boxes;
    TbEntryDesc d = {};
    d.dataType = 7;
    d.focus = 2;
    d.editOpts = 0x30;
    char eq[kTbEquationChars] = "A";
    DialogDriver drv({dlgPress(125), dlgSetPress(kEqText, "B+C", 1), dlgPress(1)});
    EXPECT_EQ(tbEntryCellDlg(nullptr, &d, eq, 0), 1);
    EXPECT_EQ(drv.seen(1).before.text(kEqText), "B+C");
    EXPECT_STREQ(eq, "B+C");
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.focus, 2);
}
}  // namespace
