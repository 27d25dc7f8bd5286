// The location and size dialog of command 839, New Text Line (706) and the
// form's special options: the "formspecial" dialog, the safe setting and
// the clipboard emptied when a form with "Flush Clipboard" closes.
#include "tests/editing/seltest_util.h"
#include <algorithm>
#include <cstring>
#include <random>
#include "editing/edlocsize.h"
#include "editing/edtextline.h"
#include "editing/frmspecialdlg.h"
#include "model/frmsafe.h"
#include "model/pg.h"
#include "tests/support/cliplock.h"
#include "tests/support/dlgdriver.h"
#include "workspace/wspage.h"

namespace {
// Exercises the dialog that moves and sizes the selected rectangle, the insertion of a text line,
// and the form's special flags with their effect on closing. Dialog values are typed in inches
// while results are compared in page units, as left, top, right and bottom edges. A test sets up
// its driver first and then sends the command, since the dialog runs inside that call. The final
// test needs no view and feeds random blocks to bare forms.
struct LocView : SelView {
    GmHandle r = nullptr;
    void SetUp() override
    {
        SelView::SetUp();
        // Inches: 1440 page units to the unit.
        r = add(1440, 720, 1440, 720);
        // The dialog works on the selected object, so r is selected here. It runs from 1440,720 to
        // 2880,1440, which is X 1, Y 0.5, width 1 and height 0.5 in the dialog.
        selSwitchTo(view, r);
        settle();
    }
    int32_t specialFlags()
    {
        unsigned char* p = frmGetRes(wsGetForm(view), kFrmResSpecial);
        // A form without the resource gives -1, which differs from the flag values 2 and 3 that
        // the tests expect.
        if (!p) return -1;
        int32_t flags = 0;
        memcpy(&flags, p + 8, 4);
        // The unlock pairs with the lock behind the pointer from frmGetRes. The flags are copied
        // out first because the pointer must not be used after it.
        gmUnlock(wsGetForm(view));
        return flags;
    }
};

// The posted commands waiting for the view, taken off its queue.
std::vector<int> postedCommands(HWND view)
{
    // The filter takes only WM_COMMAND, so paint and mouse messages stay queued. The low word of
    // wParam is the command number.
    std::vector<int> out;
    MSG m;
    while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) out.push_back(LOWORD(m.wParam));
    return out;
}
}  // namespace

TEST_F(LocView, TypedXOnlyMovesAndKeepsTheSize)
{
    DialogDriver d({dlgSetPress(kLocX, "2", IDOK)});
    command(kEdCmdLocSize);
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& seen = d.seen(0).before;
    EXPECT_EQ(seen.text(kLocY), "0.500");
    EXPECT_EQ(seen.text(kLocWidth), "1.000");
    EXPECT_EQ(seen.text(kLocHeight), "0.500");
    // Two inches put the left edge at 2880, and the kept width of 1440 puts the right edge at
    // 4320.
    EXPECT_EQ(str(rect(r)), "2880,720,4320,1440");
    EXPECT_EQ(undoKind(), 0);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(LocView, ATypedWidthMovesTheRightEdge)
{
    DialogDriver d({DlgStep().set(kLocWidth, "2.5").set(kLocY, "1").press(IDOK)});
    command(kEdCmdLocSize);
    ASSERT_EQ(d.stepsRun(), 1u);
    // The width of 2.5 inches is 3600 units, so the right edge is 1440 + 3600 = 5040. Y 1 moves
    // the top to 1440, and the kept height gives a bottom of 2160.
    EXPECT_EQ(str(rect(r)), "1440,1440,5040,2160");
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(LocView, AWidthAboveThePageIsTakenAndTheSpinWrapsToZero)
{
    PageRect inner;
    ASSERT_TRUE(pgGetInnerRect(wsGetCurPage(view), &inner));
    // The first step scrolls up from 40 and leaves the dialog open, so its snapshot shows the
    // wrapped value. The second types 40 again, because OK would otherwise take the zero.
    DialogDriver d({DlgStep().set(kLocWidth, "40").scroll(kLocSpinWidth, SB_LINEUP).press(0),
                    DlgStep().set(kLocWidth, "40").press(IDOK)});
    command(kEdCmdLocSize);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.text(kLocWidth), "0.00");
    // 40 inches are 57600 units, which added to the left edge of 1440 give 59040.
    EXPECT_EQ(str(rect(r)), "1440,720,59040,1440");
}

TEST_F(LocView, ABoxThatHoldsNoNumberKeepsTheDialogOpen)
{
    // The second time another window takes the front after the refused OK,
    // as another program's window may: the box must still be the dialog's
    // focus when the user comes back to it.
    for (bool otherInFront : {false, true}) {
        SCOPED_TRACE(otherInFront ? "another window in front" : "dialog in front");
        HWND other = nullptr;
        HWND focus = nullptr;
        DWORD sel = 0;
        // This step presses no button, so the dialog is still open when the next one looks at it.
        DlgStep steal = DlgStep().run([&](HWND) {
            if (!otherInFront) return;
            other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
            SetActiveWindow(other);
        });
        DlgStep look = DlgStep()
                           .run([&](HWND dlg) {
                               // The handle is recorded only if the Y box has the focus, so null
                               // afterwards means that the focus was elsewhere.
                               focus = GetFocus() == GetDlgItem(dlg, kLocY) ? GetFocus() : nullptr;
                               sel = static_cast<DWORD>(SendDlgItemMessageA(dlg, kLocY, EM_GETSEL, 0, 0));
                           })
                           .press(IDCANCEL);
        DialogDriver d({dlgSetPress(kLocY, "abc", IDOK), steal, look});
        command(kEdCmdLocSize);
        if (other) DestroyWindow(other);
        ASSERT_EQ(d.stepsRun(), 3u);
        EXPECT_TRUE(d.seen(0).after.open);
        // The recorder lives as long as the fixture and counts across both rounds, so one beep per
        // round makes 1 and then 2.
        EXPECT_EQ(boxes.beeps(), otherInFront ? 2u : 1u);
        EXPECT_NE(focus, nullptr);
        // EM_GETSEL returns the start in the low word and the end in the high word. From 0 to 3
        // means that all of abc is selected, ready to be typed over.
        EXPECT_EQ(LOWORD(sel), 0);
        EXPECT_EQ(HIWORD(sel), 3);
        EXPECT_EQ(str(rect(r)), "1440,720,2880,1440");
        EXPECT_FALSE(wsIsModified(view));
    }
}

TEST_F(LocView, FixedObjectsGetTheDialogWithoutSizeAndLockedOnesNone)
{
    obSetFlags(r, kObfFixed, true);
    DialogDriver d({dlgSetPress(kLocY, "1", IDOK)});
    command(kEdCmdLocSize);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Location");
    // An empty class name in the snapshot stands for a control that the dialog does not have.
    EXPECT_EQ(d.seen(0).before.at(kLocWidth).className, "");
    EXPECT_EQ(str(rect(r)), "1440,1440,2880,2160");
    obSetFlags(r, kObfFixed, false);
    obSetFlags(r, kObfLock, true);
    // This driver only cancels a dialog that should not appear; zero steps run shows that none
    // did.
    DialogDriver none({dlgPress(IDCANCEL)});
    command(kEdCmdLocSize);
    EXPECT_EQ(none.stepsRun(), 0u);
    obSetFlags(r, kObfLock, false);
}

TEST_F(LocView, WhatTypedValuesAskOfTheRectangle)
{
    wsSelectMapping(view);
    const PageRect r = {1440, 720, 2880, 1440};
    const LocSizeValues start = {1, 0.5, 1, 0.5, 8.5, 11, 8.5, 11};
    const struct {
        double x, y, w, h;
        // The result is 0 for no change, 1 for a move alone and 2 when the size changes and the
        // new rectangle counts. Typing width 2 gives 2, with the right edge at 1440 + 2880 = 4320.
        int want;
        const char* move;
        const char* rect;
    } cases[] = {
        {1, 0.5, 1, 0.5, 0, "0,0", ""},
        {2, 0.5, 1, 0.5, 1, "1440,0", ""},
        {1, 1, 1, 0.5, 1, "0,720", ""},
        {1, 0.5, 2, 0.5, 2, "0,0", "1440,720,4320,1440"},
        {0, 0, 1, 1, 2, "-1440,-720", "0,0,1440,1440"},
    };
    for (const auto& c : cases) {
        LocSizeValues typed = start;
        typed.x = c.x, typed.y = c.y, typed.width = c.w, typed.height = c.h;
        // Starting from -1 shows that the move is written even when nothing changes, as the first
        // case expects 0,0.
        PagePoint move = {-1, -1};
        PageRect fitted = {0, 0, 0, 0};
        EXPECT_EQ(edLocSizeChange(r, start, typed, &move, &fitted), c.want) << c.x << " " << c.w;
        EXPECT_EQ(std::to_string(move.x) + "," + std::to_string(move.y), c.move) << c.x << " " << c.w;
        // The fitted rectangle is compared only for result 2, as the other cases state no
        // rectangle.
        if (c.want == 2) {
            EXPECT_EQ(str(fitted), c.rect);
        }
    }
}

TEST_F(LocView, NewTextLineGoesOneLineBelowTheObjectsAndStartsTyping)
{
    PageRect inner;
    ASSERT_TRUE(pgGetInnerRect(wsGetCurPage(view), &inner));
    // The rectangle above the inner top (one inch of margin) does not count.
    ASSERT_EQ(inner.top, 1440);
    add(2000, 3000, 1440, 720);
    // Emptying the queue first ensures that the commands found later were posted by edNewTextLine.
    postedCommands(view);
    GmHandle text = edNewTextLine(view, 0);
    ASSERT_NE(text, nullptr);
    const std::vector<int> posted = postedCommands(view);
    EXPECT_NE(std::find(posted.begin(), posted.end(), 700), posted.end());
    EXPECT_EQ(obGetType(text), kObtText);
    EXPECT_EQ(current(), text);
    EXPECT_EQ(top().back(), text);
    const PageRect t = rect(text);
    EXPECT_EQ(t.left, inner.left);
    // One line of the page's font below the bottom of the objects in the
    // inner rectangle (3720): a 12-point face is 13 to 18 points high.
    EXPECT_GE(t.top - 3720, 260) << t.top;
    // A point is 20 page units at 1440 to the inch, so 13 to 18 points make 260 to 360 units.
    EXPECT_LE(t.top - 3720, 360) << t.top;
    EXPECT_EQ(undoKind(), kUdDrawn);
}

TEST_F(LocView, NewTextLineAtAGivenCornerAndOutsideSelectionMode)
{
    // The corner travels as a pointer in the LPARAM. Left and top place the line, while right and
    // bottom can stay zero.
    const PageRect at = {2000, 5000, 0, 0};
    GmHandle text = edNewTextLine(view, reinterpret_cast<LPARAM>(&at));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(rect(text).left, 2000);
    EXPECT_EQ(rect(text).top, 5000);
    postedCommands(view);
    // With mode word 5 the call returns null and makes no text. The word is set to 2 again before
    // the test ends.
    wsSetModeWord(view, 5);
    EXPECT_EQ(edNewTextLine(view, 0), nullptr);
    wsSetModeWord(view, 2);
}

TEST_F(LocView, UncheckingBothSpecialOptionsRemovesTheResource)
{
    GmHandle form = wsGetForm(view);
    ASSERT_EQ(frmMakeSafe(form), form);
    // The value 3 means both options are on. Taking away the flush option leaves 2, so flushing is
    // bit 1 and encoding is bit 2.
    EXPECT_EQ(specialFlags(), 3);
    EXPECT_EQ(frmGetResLen(form, kFrmResSpecial), 32);
    EXPECT_NE(frmGetOptions(form) & 0x4000, 0);
    // Each step answers a separate call of edFormSpecialOptions, in this order: the first clears
    // one flag, the second the other, and the third cancels.
    DialogDriver d({DlgStep().check(kFrmSpecialFlushBox, false).press(IDOK),
                    DlgStep().check(kFrmSpecialEncodeBox, false).press(IDOK),
                    DlgStep().check(kFrmSpecialEncodeBox, true).press(IDCANCEL)});
    ASSERT_TRUE(edFormSpecialOptions(view));
    EXPECT_EQ(d.seen(0).before.caption, "Special Option");
    EXPECT_EQ(d.seen(0).before.at(kFrmSpecialEncodeBox).checked, 1);
    EXPECT_EQ(specialFlags(), 2);
    ASSERT_TRUE(edFormSpecialOptions(view));
    EXPECT_EQ(frmGetResLen(form, kFrmResSpecial), 0);
    // Cancel on a form without the resource leaves it without one.
    EXPECT_FALSE(edFormSpecialOptions(view));
    EXPECT_EQ(frmGetResLen(form, kFrmResSpecial), 0);
    EXPECT_EQ(d.stepsRun(), 3u);
}

TEST_F(LocView, ClosingAFormThatFlushesTheClipboardEmptiesIt)
{
    // The clipboard is shared with other programs, so the lock is held until the test ends, past
    // the final count.
    ClipboardTestLock lock;
    ASSERT_TRUE(testOpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 6);
    // Six bytes include the terminating zero that CF_TEXT needs.
    memcpy(GlobalLock(g), "hello", 6);
    GlobalUnlock(g);
    // After success the system owns the memory, so it is not freed here.
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
    // Without this check the final count of zero would also hold if the text had never reached the
    // clipboard.
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    GmHandle form = wsGetForm(view);
    GmHandle block = frmNewSpecial(kFrmSpecialFlushClipboard);
    ASSERT_EQ(frmSetSpecial(form, block), form);
    // The form keeps its own data, so the block can go before the form is closed.
    gmFree(block);
    selClearCurrent(view);
    wsCloseForm(view);
    EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST(FormSafe, DamagedSpecialBlocksAreReplacedOrKept)
{
    // The fixed seed repeats the same sequence on each run, so a round number in a failure can be
    // reproduced.
    std::mt19937 rng(117);
    for (int round = 0; round < 200; ++round) {
        GmHandle form = frmNew();
        ASSERT_NE(form, nullptr);
        // The length runs from 0 to 47 bytes, on both sides of the 32 that a block made by
        // frmMakeSafe has.
        std::vector<unsigned char> bytes(rng() % 48);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(rng());
        if (bytes.size() >= 4 && round % 2) {
            // Odd rounds with room for it get a first word from -8 to 55, so it can be negative,
            // fit the block or exceed it. Even rounds keep random bytes there.
            const int32_t len = static_cast<int32_t>(rng() % 64) - 8;
            memcpy(bytes.data(), &len, 4);
        }
        // Zero bytes set no resource at all, which also tests a form that has none. The returned
        // handle replaces the old one here and after frmMakeSafe.
        if (!bytes.empty()) form = frmSetRes(form, kFrmResSpecial, bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_NE(form, nullptr);
        form = frmMakeSafe(form);
        ASSERT_NE(form, nullptr) << round;
        // Whatever the block held, both options must be on afterwards and the form's option bit
        // must be set.
        EXPECT_TRUE(frmFlushesClipboard(form)) << round;
        EXPECT_TRUE(frmEncodesObjects(form)) << round;
        EXPECT_NE(frmGetOptions(form) & 0x4000, 0) << round;
        frmFree(form);
    }
}
