// The bitmap commands: display modes, bitmap copies, shadowed copies, the
// transparent colour and the screen colour picker.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editing/bmpcmd.h"
#include "editing/edcmd.h"
#include "editing/pictconv.h"
#include "editing/shddlg.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "model/objtypes.h"
#include "tests/editing/edclip_util.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/dlgdriver.h"
#include "workspace/bmppick.h"
#include "workspace/clr.h"
#include "workspace/wsstate.h"

namespace {

// The list is a static inside the function, so the plain function noteStatus can reach it; it
// outlives a test, which is why SetUp clears it.
std::vector<std::string>& statusTexts()
{
    static std::vector<std::string> texts;
    return texts;
}
// A null text is recorded as an empty string, so a null call still counts as an entry in the list.
void noteStatus(const char* text) { statusTexts().push_back(text ? text : ""); }

COLORREF g_reads[2] = {RGB(1, 2, 3), RGB(200, 100, 50)};
int g_readCount = 0;
// Ignores the point and alternates the two colours by call count: calls 0, 1, 2 give the first,
// the second, the first. A test that cares which one comes first must set g_readCount to 0.
COLORREF fakeReader(POINT) { return g_reads[g_readCount++ % 2]; }

// Answers the colour chooser at once, filling rgbResult and returning TRUE as ChooseColorA does
// after OK.
BOOL chooseGreen(CHOOSECOLORA* cc)
{
    cc->rgbResult = RGB(0, 160, 0);
    return TRUE;
}

// Gives each test a page view whose status texts are recorded, with helpers that read the page,
// the undo step and the pixels.
struct BmpCmds : EdClipView {
    void SetUp() override
    {
        EdClipView::SetUp();
        // The hooks are read, changed and written back, so those the base SetUp put in place stay
        // as they are.
        WsShellHooks h = wsGetShellHooks();
        h.showPosText = noteStatus;
        wsSetShellHooks(&h);
        statusTexts().clear();
    }
    // Appends a 40 x 20 bitmap in which each pixel differs from the rest. The largest parts are 39
    // * 5 = 195 and 19 * 9 = 171, both below 256, so neither spills into another colour byte. The
    // DIB stays the caller's and is freed here; the object goes to the page.
    GmHandle addBitmap()
    {
        GmHandle d = makeDib24(40, 20, [](int x, int y) { return static_cast<uint32_t>((x * 5) << 16 | y * 9); });
        GmHandle o = bmpNewFromDibH(d, PagePoint{1440, 1440}, 1);
        gmFree(d);
        wsAppendObj(view, o);
        return o;
    }
    GmHandle addBox() { return addRect("R", 3000, 3000, 1440, 720, 0x0000FF); }
    // The step starts zeroed, and a kind of 0 is what the tests read as no step recorded.
    int16_t stepKind()
    {
        UndoStep s = {};
        wsGetUndoStep(view, &s);
        return s.kind;
    }
    int count()
    {
        int n = 0;
        for (GmHandle h = wsGetFirstObj(view); h; h = obGetNext(h)) ++n;
        return n;
    }
    // Compares bitmaps by content: the DIB copy belongs to this function, is read under a lock and
    // then freed. A block that can't be locked gives an empty vector.
    static std::vector<unsigned char> dibBytes(GmHandle h)
    {
        GmHandle d = bmpGetDibCopy(h);
        std::vector<unsigned char> out;
        {
            // The inner scope drops the lock before gmFree gets the block.
            GmLock<unsigned char> p(d);
            if (p) out.assign(p.get(), p.get() + gmSize(d));
        }
        gmFree(d);
        return out;
    }
    static int32_t pixelWidth(GmHandle h)
    {
        int32_t w = 0, hh = 0;
        bmpGetSrcSize(h, &w, &hh);
        return w;
    }
    static uint32_t flagsOf(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return r->flags;
    }
};

} // namespace

TEST_F(BmpCmds, CopyAndAndModesSetTheHighWordOfTheFlags)
{
    GmHandle b = addBitmap();
    {
        GmLock<ObjRec> r(b);
        // The low word 0x1234 is a marker. The mode goes into the high word alone, so 0x00031234
        // becomes 0x00011234 for copy and 0x00021234 for and.
        r->flags = 0x00031234;
    }
    edCommand(view, b, kBmpCmdCopyMode, 0);
    EXPECT_EQ(0x00011234u, flagsOf(b));
    EXPECT_EQ(kUdChange, stepKind());
    edCommand(view, b, kBmpCmdAndMode, 0);
    EXPECT_EQ(0x00021234u, flagsOf(b));
    GmHandle box = addBox();
    MsgRecorder boxes;
    // A rectangle has no bitmap mode: the command beeps and leaves the high word at 0.
    edCommand(view, box, kBmpCmdAndMode, 0);
    EXPECT_EQ(1u, boxes.beeps());
    EXPECT_EQ(0u, flagsOf(box) >> 16);
}

TEST_F(BmpCmds, MakeBitmapCopyAddsABitmapThreePixelsWiderEachSide)
{
    GmHandle box = addBox();
    // Converted with no extra border to learn the bare width. This object isn't on the page, so
    // the test frees it and the later count of 2 is the box and the command's own copy.
    GmHandle plain = objToBitmapObj(view, box, 0, 0);
    ASSERT_NE(nullptr, plain);
    const int32_t bare = pixelWidth(plain);
    obFreeTree(plain);
    edCommand(view, box, kBmpCmdMakeCopy, 0);
    ASSERT_EQ(2, count());
    GmHandle made = wsGetLastObj(view);
    EXPECT_EQ(kObtBitmap, obGetType(made));
    // Three pixels on the left and three on the right make 6.
    EXPECT_EQ(bare + 6, pixelWidth(made));
    EXPECT_EQ(made, wsGetSelObj(view));
    EXPECT_EQ(kUdNewObj, stepKind());
    EXPECT_EQ(box, wsGetFirstObj(view));
}

TEST_F(BmpCmds, ConvertToBitmapReplacesTheObject)
{
    GmHandle box = addBox();
    edCommand(view, box, kBmpCmdConvert, 0);
    ASSERT_EQ(1, count());
    GmHandle made = wsGetFirstObj(view);
    EXPECT_EQ(kObtBitmap, obGetType(made));
    EXPECT_EQ(made, wsGetSelObj(view));
    EXPECT_EQ(kUdReplace, stepKind());
    // After command 200 the rectangle stands in the bitmap's place again, so the replaced object
    // must survive the conversion.
    edCommand(view, made, 200, 0);
    EXPECT_EQ(kObtRectangle, obGetType(wsGetFirstObj(view)));
}

TEST_F(BmpCmds, ShadowBlurPassesBySoftness)
{
    // Softness below 0 gives the passes of 0, and softness above 9 those of 9, so -3 yields 20 and
    // 15 yields 2.
    const struct {
        int softness, passes;
    } cases[] = {{-3, 20}, {0, 20}, {1, 18}, {6, 8}, {8, 4}, {9, 2}, {15, 2}};
    for (const auto& c : cases) EXPECT_EQ(c.passes, bmpShadowPasses(c.softness)) << c.softness;
    // Sharpness 7 of the dialog is softness index 6.
    EXPECT_EQ(7, bmpGetShadowSharpness());
}

TEST_F(BmpCmds, ShadowedCopiesAreTheSameEachRun)
{
    GmHandle box = addBox();
    ASSERT_EQ(1, bmpShadowGroup(view, box, 6, 100, 100, RGB(128, 128, 128)));
    GmHandle first = wsGetLastObj(view);
    EXPECT_EQ(kUdNewObj, stepKind());
    ASSERT_EQ(1, bmpShadowGroup(view, box, 6, 100, 100, RGB(128, 128, 128)));
    GmHandle second = wsGetLastObj(view);
    // Both runs must have added their own object, or the next line would compare a bitmap with
    // itself.
    ASSERT_NE(first, second);
    EXPECT_EQ(dibBytes(first), dibBytes(second));
    // Softness 9 blurs with 2 passes instead of the 8 of softness 6, which shows that the
    // comparison notices a different blur.
    ASSERT_EQ(1, bmpShadowGroup(view, box, 9, 100, 100, RGB(128, 128, 128)));
    EXPECT_NE(dibBytes(first), dibBytes(wsGetLastObj(view)));
}

TEST_F(BmpCmds, ShadowCopyPassesAreCappedAt64)
{
    GmHandle box = addBox();
    ASSERT_EQ(1, bmpShadowCopy(view, box, kBmpMaxShadowPasses));
    const std::vector<unsigned char> capped = dibBytes(wsGetLastObj(view));
    // A count far past the limit must give the same pixels as the limit itself.
    ASSERT_EQ(1, bmpShadowCopy(view, box, 30000));
    EXPECT_EQ(capped, dibBytes(wsGetLastObj(view)));
    ASSERT_EQ(1, bmpShadowCopy(view, box, 1));
    EXPECT_NE(capped, dibBytes(wsGetLastObj(view)));
}

TEST_F(BmpCmds, ShadowWithoutMemoryLeavesNothingBehind)
{
    GmHandle box = addBox();
    int failed = 0;
    // Moves the simulated allocation failure one step further each round until the command gets
    // through. A failed round must leave the box alone on the page, no undo step and no lost
    // block. The bound of 200 keeps the loop finite.
    for (int n = 1; n < 200; ++n) {
        LeakCheck leaks;
        gmFailAfter(n);
        const int ok = bmpShadowGroup(view, box, 9, 60, 60, RGB(0, 0, 0));
        // Switched off before the checks, so that they run with memory available.
        gmFailAfter(0);
        if (ok) break;
        ++failed;
        EXPECT_EQ(1, count()) << n;
        EXPECT_EQ(0, stepKind()) << n;
        EXPECT_EQ(0, leaks.delta()) << n;
    }
    // At least one round has to fail, or the checks inside the loop were not reached.
    EXPECT_GT(failed, 0);
    // The box and the copy of the one round that succeeded.
    EXPECT_EQ(2, count());
}

TEST_F(BmpCmds, TransparentColourByDialogAndRemoved)
{
    GmHandle b = addBitmap();
    // The setter returns the former runner, which is put back right after the command so later
    // tests don't get the fixed green.
    ClrChooseRunFn old = clrSetChooseRunner(chooseGreen);
    edCommand(view, b, kBmpCmdTransDialog, 0);
    clrSetChooseRunner(old);
    COLORREF c = 0;
    {
        // The lock ends with this block, before the next command works on the same object.
        GmLock<ObjRec> r(b);
        EXPECT_EQ(1, bmpGetTransparent(r.get(), &c));
    }
    EXPECT_EQ(RGB(0, 160, 0), c);
    EXPECT_EQ(kUdChange, stepKind());
    edCommand(view, b, kBmpCmdTransRemove, 0);
    {
        GmLock<ObjRec> r(b);
        EXPECT_EQ(0, bmpGetTransparent(r.get(), &c));
    }
    GmHandle box = addBox();
    MsgRecorder boxes;
    edCommand(view, box, kBmpCmdTransRemove, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("You can set transparent color only on bitmap, image, or image frame objects", boxes.last().text);
}

TEST_F(BmpCmds, TransparentColourByPointShowsTheColoursUnderThePointer)
{
    GmHandle b = addBitmap();
    BmpScreenReader old = bmpSetScreenReader(fakeReader);
    g_readCount = 0;
    // Posted before the command runs, because the picker reads the queue in a loop of its own and
    // returns after the button message. The release at (10, 12) differs from the first position
    // (5, 5), which makes it a valid pick.
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(10, 12));
    PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(10, 12));
    MsgRecorder boxes;
    edCommand(view, b, kBmpCmdTransPoint, 0);
    bmpSetScreenReader(old);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Click OK and move the mouse pointer to point at the color for use as the transparent color, then "
              "double-click to complete.",
              boxes.last().text);
    // Two moves give two reads, shown with three digits a part, and the empty text clears the
    // display at the end.
    const std::vector<std::string> want = {"(001 002 003)", "(200 100 050)", ""};
    EXPECT_EQ(want, statusTexts());
    COLORREF c = 0;
    {
        GmLock<ObjRec> r(b);
        EXPECT_EQ(1, bmpGetTransparent(r.get(), &c));
    }
    // The colour taken is that of the second read; a third read at the release would have given
    // (1, 2, 3).
    EXPECT_EQ(RGB(200, 100, 50), c);
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(BmpCmds, ThePickerCancelsOnTheRightButton)
{
    BmpScreenReader old = bmpSetScreenReader(fakeReader);
    // The pointer moves before the right button comes up, so the cancel is due to the button and
    // not to a missing move.
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(9, 5));
    PostMessageA(view, WM_RBUTTONUP, 0, MAKELPARAM(9, 5));
    // A marker colour: a cancelled pick must leave the caller's variable untouched.
    COLORREF c = RGB(7, 7, 7);
    EXPECT_EQ(0, bmpPickScreenColor(view, &c));
    EXPECT_EQ(RGB(7, 7, 7), c);
    // Released where it started: nothing is taken.
    PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(0, bmpPickScreenColor(view, &c));
    bmpSetScreenReader(old);
}

TEST_F(BmpCmds, ShadowDialogAtSharpness7BlursEightPassesTheSameEachRun)
{
    GmHandle box = addBox();
    {
        MsgRecorder boxes;
        edCommand(view, nullptr, kBmpCmdShadowDlg, 0);
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ("To make a shadowed bitmap object, you must select an object first.", boxes.last().text);
    }
    wsSetModeWord(view, 2);
    std::vector<std::vector<unsigned char>> runs;
    for (int i = 0; i < 2; ++i) {
        // The driver has to exist before the command, which doesn't return until the dialog
        // closes. Sharpness is left alone, so the dialog's starting value of 7 applies.
        DialogDriver d({DlgStep().set(kShdIdHOffset, "5").set(kShdIdVOffset, "5").press(kShdIdOk)});
        edCommand(view, box, kBmpCmdShadowDlg, 0);
        // The box plus one copy a run: 2, then 3.
        ASSERT_EQ(2 + i, count());
        runs.push_back(dibBytes(wsGetLastObj(view)));
    }
    wsSetModeWord(view, 0);
    EXPECT_EQ(7, bmpGetShadowSharpness());
    EXPECT_EQ(runs[0], runs[1]);
    // The same as softness index 6, eight passes, with the dialog's offset
    // (5 points) and the shadow colour it started from.
    ASSERT_EQ(1, bmpShadowGroup(view, box, 6, 100, 100, static_cast<COLORREF>(shdGetColor())));
    EXPECT_EQ(runs[0], dibBytes(wsGetLastObj(view)));
}
