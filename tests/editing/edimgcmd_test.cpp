// The Bitmap menu's picture commands on the active page view: each change
// one undo step that brings the old pixels back, refusals that leave no
// step, and the routing of every id.
#include <gtest/gtest.h>
#include <vector>
#include "editing/clipfmt.h"
#include "editing/edcmd.h"
#include "editing/edimgcmd.h"
#include "editing/edrotate.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "tests/editing/edclip_util.h"
#include "tests/graphics/imgtest_util.h"

namespace {
struct ImgCmd : EdClipView {
    // A 3 x 2 picture of known colours on the page, selected.
    GmHandle addPicture()
    {
        GmHandle d = makeDib24(3, 2, [](int x, int y) {
            static const uint32_t kPx[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x102030, 0xFFFFFF, 0x000000}};
            return kPx[y][x];
        });
        GmHandle obj = bmpNewFromDibH(d, PagePoint{1440, 1440}, 1);
        gmFree(d);
        wsAppendObj(view, obj);
        wsSetSelObj(view, obj);
        return obj;
    }
    std::vector<uint32_t> pixels(GmHandle obj)
    {
        std::vector<uint32_t> out;
        GmHandle dib = bmpGetDibCopy(obj);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) out.push_back(dib ? dibPixel(dib, x, y) : 0xDEADBEEF);
        gmFree(dib);
        return out;
    }
    GmHandle undo()
    {
        edCommand(view, wsGetSelObj(view), kUdCmdUndo, 0);
        return wsGetSelObj(view);
    }
    const std::vector<uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0xFFFFFF, 0x000000};
};
}  // namespace

TEST_F(ImgCmd, EachEffectIsOneUndoStepThatBringsTheColoursBack)
{
    const struct { int id; std::vector<uint32_t> want; } kCases[] = {
        {kImgCmdGray, {0x4D4D4D, 0x969696, 0x1C1C1C, 0x1D1D1D, 0xFFFFFF, 0x000000}},
        {kImgCmdInvert, {0x00FFFF, 0xFF00FF, 0xFFFF00, 0xEFDFCF, 0x000000, 0xFFFFFF}},
        // Luminances 77, 150, 28, 29, 255, 0 against the dither matrix.
        {kImgCmdHalftone, {0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000}},
    };
    for (const auto& c : kCases) {
        GmHandle obj = addPicture();
        EXPECT_EQ(imgMenuCommand(view, c.id, obj), 1);
        EXPECT_EQ(wsGetSelObj(view), obj);
        EXPECT_EQ(pixels(obj), c.want) << c.id;
        EXPECT_NE(udGetSaved(view), nullptr) << c.id;
        GmHandle back = undo();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pixels(back), kColours) << c.id;
        EXPECT_EQ(udGetSaved(view), nullptr);
        wsRemoveObj(view, back);
        obFreeTree(back);
    }
}

TEST_F(ImgCmd, AnEffectOnAnythingButAnUnlockedBitmapLeavesNoStep)
{
    MsgRecorder boxes;
    GmHandle t = gmFromStr("Some text");
    GmHandle text = clipMakeTextObj(view, t, kClipTextPlain);
    gmFree(t);
    ASSERT_NE(text, nullptr);
    wsAppendObj(view, text);
    GmHandle obj = addPicture();
    ASSERT_TRUE(udRecordDelete(view, obj));   // an older step goes as well
    EXPECT_EQ(imgFxMenuCommand(view, text, 12), 0);
    EXPECT_EQ(udGetSaved(view), nullptr);
    EXPECT_EQ(imgMenuCommand(view, kImgCmdGray, text), 1);
    EXPECT_EQ(imgFxMenuCommand(view, nullptr, 12), 0);
    EXPECT_EQ(udGetSaved(view), nullptr);
    EXPECT_EQ(boxes.count(), 0u);

    {
        GmLock<ObjRec> r(obj);
        r->flags |= kObfLock;
    }
    EXPECT_EQ(imgFxMenuCommand(view, obj, 12), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The object is locked and can not be changed");
    EXPECT_EQ(udGetSaved(view), nullptr);
    EXPECT_EQ(pixels(obj), kColours);
    {
        GmLock<ObjRec> r(obj);
        r->flags &= ~kObfLock;
    }
    // Effects that change nothing: a device-dependent picture, and codes
    // with nothing to do.
    EXPECT_EQ(imgFxMenuCommand(view, obj, 8), 0);
    EXPECT_EQ(imgFxMenuCommand(view, obj, 99), 0);
    EXPECT_EQ(udGetSaved(view), nullptr);
    {
        GmLock<ObjRec> r(obj);
        obDataSetI16(r.get(), 0, kBmpModeBitmap);
    }
    EXPECT_EQ(imgFxMenuCommand(view, obj, 12), 0);
    EXPECT_EQ(udGetSaved(view), nullptr);
    EXPECT_EQ(boxes.realBoxes(), 1u);
}

// A locked bitmap is refused by every command of the Bitmap menu that would
// change it, with the one warning and before any dialog opens: no undo
// step, the same handle, no crop mode, the same pixels.
TEST_F(ImgCmd, EveryChangingCommandRefusesALockedBitmapWithTheWarning)
{
    MsgRecorder boxes;
    GmHandle obj = addPicture();
    {
        GmLock<ObjRec> r(obj);
        r->flags |= kObfLock;
    }
    const int kIds[] = {574, 575, 577, 585, 587, 589, 590, 591, 745, 746, 747};
    size_t warned = 0;
    for (int id : kIds) {
        EXPECT_EQ(imgMenuCommand(view, id, obj), 1) << id;
        ASSERT_EQ(boxes.realBoxes(), ++warned) << id;
        EXPECT_EQ(boxes.last().text, "The object is locked and can not be changed") << id;
        EXPECT_EQ(udGetSaved(view), nullptr) << id;
        EXPECT_EQ(wsGetSelObj(view), obj) << id;
        EXPECT_NE(wsGetMode(view), 36) << id;
        EXPECT_EQ(pixels(obj), kColours) << id;
    }
}

TEST_F(ImgCmd, MemoryFailuresLeaveThePictureAndNoStep)
{
    MsgRecorder boxes;
    GmHandle obj = addPicture();
    bool done = false;
    for (int n = 1; n < 40 && !done; ++n) {
        gmFailAfter(n);
        int got = imgFxMenuCommand(view, obj, 15);
        gmFailAfter(0);
        if (got) {
            done = true;
            break;
        }
        EXPECT_EQ(pixels(obj), kColours) << n;
        EXPECT_EQ(udGetSaved(view), nullptr) << n;
        EXPECT_EQ(wsGetFirstObj(view), obj);
    }
    EXPECT_TRUE(done);
    EXPECT_NE(udGetSaved(view), nullptr);
}

TEST_F(ImgCmd, EveryIdOfTheMenuIsHandledAndNoOther)
{
    MsgRecorder boxes;
    // No selection: the dialogs and crop commands have nothing to work on.
    for (int id : {574, 575, 577, 585, 587, 589, 590, 591, 592, 593, 745, 746, 747})
        EXPECT_EQ(imgMenuCommand(view, id, nullptr), 1) << id;
    for (int id : {0, 573, 576, 578, 584, 586, 588, 594, 744, 748, 749, 1104, 2241})
        EXPECT_EQ(imgMenuCommand(view, id, nullptr), 0) << id;
    EXPECT_EQ(udGetSaved(view), nullptr);
}

TEST_F(ImgCmd, RotatingABitmapTurnsItsPixelsAndThePageHoldsIt)
{
    MsgRecorder boxes;
    GmHandle obj = addPicture();
    // A quarter turn counter-clockwise on the page: the right column on top.
    GmHandle out = edRotateObj(view, obj, 900);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(wsGetFirstObj(view), out);
    EXPECT_EQ(wsGetSelObj(view), out);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(bmpGetSrcSize(out, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    GmHandle dib = bmpGetDibCopy(out);
    EXPECT_EQ(dibPixel(dib, 0, 0), 0x0000FFu);
    EXPECT_EQ(dibPixel(dib, 1, 0), 0x000000u);
    EXPECT_EQ(dibPixel(dib, 0, 2), 0xFF0000u);
    EXPECT_EQ(dibPixel(dib, 1, 2), 0x102030u);
    gmFree(dib);
    GmHandle back = undo();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pixels(back), kColours);
}
