// The Table Frame dialog on its own: the check boxes' enables, the first
// row's spin, values handed back only on OK and colours through the hook.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tables/tbframedlg.h"
#include "tables/tbhooks.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Runs tbFrameDlg with scripted steps and checks the snapshots of its controls and the
// TbFrameValues it hands back. A test fills the values from frameSample and sets up a DialogDriver
// before the modal call, then reads what the driver saw. Button 1 is OK and makes the call return
// 1, button 2 is Cancel and returns 0. The first row counts from 0 in the values but from 1 in the
// dialog. Colour picking goes through the shared view hooks, so the tests that replace them hold a
// HookScope.
enum {
    kFrameColour = 101, kFrameHdrRow = 110, kHdrRowStyle = 111, kHdrRowColour = 112, kFrameHdrCol = 120, kHdrColStyle = 121,
    kHdrColColour = 122, kFrameAltRow = 300, kFrameAltColour = 301, kFrameFirstRow = 303, kFrameSpin = 304,
};

TbFrameValues frameSample()
{
    // The zeroed start leaves the three check boxes off. Each colour is different, so a value that
    // lands in the wrong field is noticed.
    TbFrameValues v = {};
    v.frameStyle = 257;
    v.corner = 0x00280028;
    v.frameColour = RGB(1, 2, 3);
    v.hdrRowStyle = 256;
    v.hdrRowColour = RGB(4, 5, 6);
    v.hdrColStyle = 512;
    v.hdrColColour = RGB(7, 8, 9);
    v.altColour = RGB(10, 11, 12);
    v.altFirstRow = 1;
    v.colour2 = RGB(13, 14, 15);
    v.colour3 = RGB(16, 17, 18);
    return v;
}

TEST(TbFrameDlg, EachCheckBoxEnablesItsButtons)
{
    // The first three flags are the boxes as passed in, the last three the enables expected from
    // them. Each box rules its own group only, as the cases with a single box show.
    const struct {
        bool row, col, alt;
        bool rowOn, colOn, altOn;
    } cases[] = {
        {false, false, false, false, false, false},
        {true, false, false, true, false, false},
        {false, true, false, false, true, false},
        {false, false, true, false, false, true},
        {true, true, true, true, true, true},
    };
    for (const auto& k : cases) {
        TbFrameValues v = frameSample();
        v.hdrRow = k.row;
        v.hdrCol = k.col;
        v.altRow = k.alt;
        // Cancel is enough here, as only the state before the press is looked at.
        DialogDriver d({dlgPress(2)});
        EXPECT_EQ(tbFrameDlg(nullptr, &v), 0);
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ(s.caption, "Table Frame");
        EXPECT_EQ(s.at(kFrameHdrRow).checked, k.row ? 1 : 0);
        EXPECT_EQ(s.at(kFrameHdrCol).checked, k.col ? 1 : 0);
        EXPECT_EQ(s.at(kFrameAltRow).checked, k.alt ? 1 : 0);
        EXPECT_EQ(s.at(kHdrRowStyle).enabled, k.rowOn);
        EXPECT_EQ(s.at(kHdrRowColour).enabled, k.rowOn);
        EXPECT_EQ(s.at(kHdrColStyle).enabled, k.colOn);
        EXPECT_EQ(s.at(kHdrColColour).enabled, k.colOn);
        EXPECT_EQ(s.at(kFrameAltColour).enabled, k.altOn);
        EXPECT_EQ(s.at(kFrameFirstRow).enabled, k.altOn);
        EXPECT_EQ(s.at(kFrameSpin).enabled, k.altOn);
        // Index 1 is shown as row 2, and it is filled in even while the field is disabled.
        EXPECT_EQ(s.text(kFrameFirstRow), "2");
    }
}

TEST(TbFrameDlg, ClickingACheckBoxAppliesTheSameRule)
{
    TbFrameValues v = frameSample();
    // Setting the mark and sending the click are separate steps; the click is what makes the
    // dialog apply the enables.
    DialogDriver d({DlgStep().check(kFrameHdrRow).command(kFrameHdrRow, BN_CLICKED).check(kFrameAltRow).command(kFrameAltRow, BN_CLICKED).press(2)});
    EXPECT_EQ(tbFrameDlg(nullptr, &v), 0);
    // These boxes start off, so this snapshot already holds the effect of the checks and clicks:
    // it is taken just ahead of the press, not at the start of the step.
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_TRUE(s.at(kHdrRowStyle).enabled);
    EXPECT_TRUE(s.at(kHdrRowColour).enabled);
    EXPECT_FALSE(s.at(kHdrColStyle).enabled);
    EXPECT_TRUE(s.at(kFrameAltColour).enabled);
    EXPECT_TRUE(s.at(kFrameSpin).enabled);
}

TEST(TbFrameDlg, TheFirstRowSpinsFrom1To24AndWraps)
{
    TbFrameValues v = frameSample();
    v.altRow = true;
    // Filled while the dialog is up, since its controls are gone after the call. 24 and one up
    // gives 1, from there one down gives 24, and 5 and one up gives 6.
    char up[16] = "", down[16] = "", step[16] = "";
    DialogDriver d({DlgStep()
                        .set(kFrameFirstRow, "24")
                        .scroll(kFrameSpin, SB_LINEUP)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kFrameFirstRow, up, sizeof up); })
                        .scroll(kFrameSpin, SB_LINEDOWN)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kFrameFirstRow, down, sizeof down); })
                        .set(kFrameFirstRow, "5")
                        .scroll(kFrameSpin, SB_LINEUP)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kFrameFirstRow, step, sizeof step); })
                        .press(1)});
    ASSERT_EQ(tbFrameDlg(nullptr, &v), 1);
    EXPECT_STREQ(up, "1");
    EXPECT_STREQ(down, "24");
    EXPECT_STREQ(step, "6");
    // The field ends at 6, which is index 5.
    EXPECT_EQ(v.altFirstRow, 5);
}

TEST(TbFrameDlg, OkHandsBackTheChoicesAndCancelKeepsTheCallersValues)
{
    TbFrameValues v = frameSample();
    // One script for both runs; each copies it and adds its own button, so Cancel and OK see the
    // same changes.
    const DlgStep change = DlgStep().check(kFrameHdrRow).check(kFrameHdrCol).check(kFrameAltRow).set(kFrameFirstRow, "7");
    {
        DialogDriver d({DlgStep(change).press(2)});
        EXPECT_EQ(tbFrameDlg(nullptr, &v), 0);
    }
    EXPECT_FALSE(v.hdrRow);
    EXPECT_FALSE(v.hdrCol);
    EXPECT_FALSE(v.altRow);
    EXPECT_EQ(v.altFirstRow, 1);
    {
        DialogDriver d({DlgStep(change).press(1)});
        EXPECT_EQ(tbFrameDlg(nullptr, &v), 1);
    }
    EXPECT_TRUE(v.hdrRow);
    EXPECT_TRUE(v.hdrCol);
    EXPECT_TRUE(v.altRow);
    // Row 7 in the dialog comes back as index 6.
    EXPECT_EQ(v.altFirstRow, 6);
    // Values the script did not touch must come back as they went in.
    EXPECT_EQ(v.frameStyle, 257);
    EXPECT_EQ(v.corner, 0x00280028u);
    EXPECT_EQ(v.colour2, RGB(13, 14, 15));
    EXPECT_EQ(v.colour3, RGB(16, 17, 18));
}

TEST(TbFrameDlg, AFirstRowThatIsNoRowNumberKeepsTheDialogOpen)
{
    // "3a" is in the list because a number with anything behind it is refused too, not read as 3.
    for (const char* bad : {"", "x", "0", "-2", "3a"}) {
        MsgRecorder boxes;
        TbFrameValues v = frameSample();
        // Needed for the check to happen: with the box off, OK accepts any text in this field.
        v.altRow = true;
        int focus = 0;
        // The second step runs in the dialog that stayed open, reads where the focus went and then
        // enters a valid row.
        DialogDriver d({dlgSetPress(kFrameFirstRow, bad, 1),
                        DlgStep().run([&focus](HWND) { focus = GetDlgCtrlID(GetFocus()); }).set(kFrameFirstRow, "3").press(1)});
        EXPECT_EQ(tbFrameDlg(nullptr, &v), 1) << bad;
        EXPECT_TRUE(d.seen(0).after.open) << bad;
        EXPECT_EQ(focus, kFrameFirstRow) << bad;
        // The valid 3 from the second step, as an index.
        EXPECT_EQ(v.altFirstRow, 2) << bad;
        EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST(TbFrameDlg, WithTheAlternateColourOffTheFirstRowKeepsItsValue)
{
    TbFrameValues v = frameSample();
    // The same "x" that holds the dialog open when the box is on is ignored here and the old index
    // stays.
    DialogDriver d({dlgSetPress(kFrameFirstRow, "x", 1)});
    EXPECT_EQ(tbFrameDlg(nullptr, &v), 1);
    EXPECT_FALSE(v.altRow);
    EXPECT_EQ(v.altFirstRow, 1);
}

TEST(TbFrameDlg, TheColourButtonsPickThroughTheHookWithTheirCaptions)
{
    HookScope scope;
    // The hook is a plain function pointer, so its lambda can capture nothing and reports through
    // statics.
    static std::string title;
    static COLORREF offered;
    TbViewHooks h = {};
    h.pickColor = [](HWND, const char* t, COLORREF* c) {
        title = t;
        offered = *c;
        *c = RGB(200, 100, 50);
        return 1;
    };
    tbSetViewHooks(&h);
    const struct {
        int button;
        const char* caption;
        COLORREF before;
        // A pointer to the member lets one loop check that each button changes its own field.
        COLORREF TbFrameValues::*field;
    } cases[] = {
        {kFrameColour, "Frame Color", RGB(1, 2, 3), &TbFrameValues::frameColour},
        {kHdrRowColour, "Header Row Border Color", RGB(4, 5, 6), &TbFrameValues::hdrRowColour},
        {kHdrColColour, "Header Column Border Color", RGB(7, 8, 9), &TbFrameValues::hdrColColour},
        {kFrameAltColour, "Alternative Row Color", RGB(10, 11, 12), &TbFrameValues::altColour},
    };
    for (const auto& k : cases) {
        TbFrameValues v = frameSample();
        // The header and alternate colour buttons are disabled while their boxes are off, so the
        // boxes go on first.
        v.hdrRow = v.hdrCol = v.altRow = true;
        {
            // The hook picks a new colour, but Cancel throws it away with the rest.
            DialogDriver d({dlgPress(k.button), dlgPress(2)});
            EXPECT_EQ(tbFrameDlg(nullptr, &v), 0);
        }
        EXPECT_EQ(v.*k.field, k.before) << k.caption;
        // The run above has already set the title; without clearing it, a hook that was not called
        // in the next run would go unnoticed.
        title.clear();
        {
            DialogDriver d({dlgPress(k.button), dlgPress(1)});
            EXPECT_EQ(tbFrameDlg(nullptr, &v), 1);
        }
        EXPECT_EQ(title, k.caption);
        EXPECT_EQ(offered, k.before);
        EXPECT_EQ(v.*k.field, RGB(200, 100, 50)) << k.caption;
    }
}

TEST(TbFrameDlg, WithoutAColourHookTheButtonsDoNothing)
{
    HookScope scope;
    tbSetViewHooks(nullptr);
    TbFrameValues v = frameSample();
    // Keeps the alternate colour button enabled, so the missing hook is the only reason why
    // nothing happens.
    v.altRow = true;
    DialogDriver d({dlgPress(kFrameAltColour), dlgPress(kFrameColour), dlgPress(1)});
    EXPECT_EQ(tbFrameDlg(nullptr, &v), 1);
    EXPECT_EQ(v.altColour, RGB(10, 11, 12));
    EXPECT_EQ(v.frameColour, RGB(1, 2, 3));
}
}  // namespace
