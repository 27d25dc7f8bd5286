/*
 * Checks the layer lists and the drawing shadow, two settings that a module holds for the whole
 * program. A LayerState names a page's used, editable and hidden lists; lyrSwapState installs one
 * and hands back the one before. Changes then happen in the module, so lyrSaveState has to copy
 * handles and counts back before the page's state is used again. A page's lists are freed after
 * another state has been swapped in. The shadow tests likewise put the previous setting back.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "model/layer.h"
#include "model/shadow.h"
#include "tests/support/msgrecorder.h"

namespace {
// Reads the module's used list, which has 4-byte entries: the layer number and a reserved word
// that must be zero. The list stays with the module and is not freed here.
std::vector<int16_t> usedLayers()
{
    GmHandle list;
    int16_t count, current;
    lyrGetUsed(&list, &count, &current);
    std::vector<int16_t> v;
    GmLock<unsigned char> p(list);
    for (int16_t i = 0; i < count; ++i) {
        int16_t layer, reserved;
        memcpy(&layer, p.get() + 4 * i, 2);
        memcpy(&reserved, p.get() + 4 * i + 2, 2);
        EXPECT_EQ(reserved, 0);
        v.push_back(layer);
    }
    return v;
}

// The editable and hidden lists are plain 16-bit numbers, unlike the 4-byte entries of the used
// list.
std::vector<int16_t> layersOf(GmHandle list, int16_t count)
{
    std::vector<int16_t> v;
    GmLock<int16_t> p(list);
    for (int16_t i = 0; i < count; ++i) v.push_back(p.get()[i]);
    return v;
}

// Each test installs its own page state and puts the previous one back; the
// reset state's module-owned lists exist before any leak baseline.
class Layers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts each test from layer 1 alone, whatever an earlier test left installed.
        lyrResetState();
        lyrSaveState(&saved_);
    }
    void TearDown() override
    {
        // What was installed is dropped without freeing, as each test frees the lists of its own
        // pages.
        LayerState dropped;
        lyrSwapState(&dropped, &saved_);
    }
    // Installs a new page's state widened to the given used layers.
    void installPage(LayerState* page, std::initializer_list<int16_t> used)
    {
        ASSERT_EQ(lyrInitState(page), page);
        LayerState old;
        lyrSwapState(&old, page);
        for (int16_t l : used) lyrAddUsed(l);
        // The additions changed the count and may have moved the list, so the page's copy is
        // refreshed from the module.
        lyrSaveState(page);
        // Sets the editable list again so that the switch for all layers being editable is judged
        // against the widened used list.
        lyrSetEditable(page->editable, page->editableCount);
    }
    LayerState saved_;
};
}  // namespace

TEST_F(Layers, NewPageStateHasLayerOneUsedCurrentAndEditable)
{
    LeakCheck leaks;
    LayerState st;
    ASSERT_EQ(lyrInitState(&st), &st);
    EXPECT_EQ(st.usedCount, 1);
    EXPECT_EQ(st.editableCount, 1);
    EXPECT_EQ(st.hiddenCount, 0);
    EXPECT_EQ(st.current, 1);
    // A new page has no hidden list at all; null with a count of zero is a valid state.
    EXPECT_EQ(st.hidden, nullptr);
    LayerState old;
    lyrSwapState(&old, &st);
    EXPECT_EQ(usedLayers(), std::vector<int16_t>{1});
    EXPECT_EQ(lyrGetCurrent(), 1);
    EXPECT_TRUE(lyrIsEditable(1));
    EXPECT_FALSE(lyrIsHidden(1));
    // The result is an index into the used list, so 0 means found and -1 means absent.
    EXPECT_EQ(lyrFindUsed(1), 0);
    EXPECT_EQ(lyrFindUsed(2), -1);
    // Takes the page's state out of the module again, so that freeing it doesn't pull the lists
    // away from under the module.
    lyrSwapState(&st, &old);
    lyrFreeState(&st);
    EXPECT_EQ(st.used, nullptr);
    EXPECT_EQ(st.usedCount, 0);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Layers, SettingAnUnusedLayerCurrentAddsItAsUsedAndEditable)
{
    LayerState page;
    installPage(&page, {3});
    EXPECT_EQ(usedLayers(), (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(lyrSetCurrent(7), 1);
    EXPECT_EQ(lyrGetCurrent(), 7);
    EXPECT_EQ(usedLayers(), (std::vector<int16_t>{1, 3, 7}));
    GmHandle editable;
    int16_t count;
    bool all;
    lyrGetEditable(&editable, &count, &all);
    // Layer 3 is missing here because lyrAddUsed doesn't make a layer editable, while making layer
    // 7 current does.
    EXPECT_EQ(layersOf(editable, count), (std::vector<int16_t>{1, 7}));
    EXPECT_TRUE(lyrIsEditable(7));
    // The additions went into the page's own lists; saving writes them back.
    lyrSaveState(&page);
    EXPECT_EQ(page.usedCount, 3);
    EXPECT_EQ(page.current, 7);
    LayerState dropped;
    // The saved state goes back in first; the page's lists must no longer be installed when they
    // are freed.
    lyrSwapState(&dropped, &saved_);
    lyrFreeState(&page);
}

TEST_F(Layers, HiddenLayersAndTheAllHiddenSwitch)
{
    LayerState page;
    installPage(&page, {2, 3});
    EXPECT_EQ(lyrAddHidden(3), 1);
    EXPECT_EQ(lyrAddHidden(2), 1);
    EXPECT_EQ(lyrAddHidden(2), 1);   // already hidden: nothing changes
    GmHandle hidden;
    int16_t count;
    bool all;
    lyrGetHidden(&hidden, &count, &all);
    // Added as 3 and then 2, but the list is kept in ascending order and without duplicates.
    EXPECT_EQ(layersOf(hidden, count), (std::vector<int16_t>{2, 3}));
    EXPECT_FALSE(all);
    EXPECT_FALSE(lyrIsHidden(1));
    EXPECT_TRUE(lyrIsHidden(2));
    EXPECT_FALSE(lyrIsHidden(9));

    lyrAddHidden(1);
    lyrSaveState(&page);
    LayerState other;
    lyrSwapState(&other, &page);   // installed again: all three hidden now
    lyrGetHidden(nullptr, nullptr, &all);
    EXPECT_TRUE(all);
    // Layer 9 is in none of the lists. It counts as hidden because the switch covers every layer,
    // where the same question gave false before.
    EXPECT_TRUE(lyrIsHidden(9));
    LayerState dropped;
    lyrSwapState(&dropped, &saved_);
    // The state in other names the same lists as page, so just one of the two is freed.
    lyrFreeState(&page);
}

TEST_F(Layers, EditableSwitchIsSetWhenEveryUsedLayerIsEditable)
{
    LayerState page;
    installPage(&page, {4});
    // Starts as true so that the false expected below must have been written by the call.
    bool all = true;
    lyrGetEditable(nullptr, nullptr, &all);
    EXPECT_FALSE(all);   // layers 1 and 4 used, only 1 editable
    EXPECT_FALSE(lyrIsEditable(4));
    lyrAddEditable(4);
    lyrSaveState(&page);
    LayerState dropped;
    lyrSwapState(&dropped, &page);
    lyrGetEditable(nullptr, nullptr, &all);
    EXPECT_TRUE(all);
    // Layer 200 isn't even used; once the switch is set, the list is no longer asked.
    EXPECT_TRUE(lyrIsEditable(200));
    lyrSwapState(&dropped, &saved_);
    lyrFreeState(&page);
}

TEST_F(Layers, SwapWithoutAUsedListResetsAndHandsBackTheOld)
{
    LayerState page;
    installPage(&page, {5});
    lyrSetCurrent(5);
    // A state without a used list can't be installed. The module falls back to its own reset
    // lists, with layer 1 used, current and editable.
    LayerState none = {};
    LayerState old;
    lyrSwapState(&old, &none);
    // The old state comes back with the very handle of the page, so its lists can still be freed
    // through page.
    EXPECT_EQ(old.used, page.used);
    EXPECT_EQ(old.usedCount, 2);
    EXPECT_EQ(old.current, 5);
    EXPECT_EQ(lyrGetCurrent(), 1);
    EXPECT_EQ(usedLayers(), std::vector<int16_t>{1});
    EXPECT_TRUE(lyrIsEditable(1));
    EXPECT_FALSE(lyrIsHidden(1));
    lyrSwapState(&none, &saved_);
    lyrFreeState(&page);
}

TEST_F(Layers, ListThatCannotGrowLeavesTheLayerOut)
{
    MsgRecorder rec;
    LayerState page;
    installPage(&page, {});
    gmFailAfter(1);
    // Zero reports that the layer was not added; the list keeps its earlier entries and count.
    EXPECT_EQ(lyrAddUsed(9), 0);
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(usedLayers(), std::vector<int16_t>{1});
    EXPECT_EQ(lyrFindUsed(9), -1);
    LayerState dropped;
    lyrSwapState(&dropped, &saved_);
    lyrFreeState(&page);

    // A new baseline, taken after the page's lists are gone, for the second half of the test.
    LeakCheck leaks;
    LayerState failed;
    gmFailAfter(2);   // the editable list of a new state
    EXPECT_EQ(lyrInitState(&failed), nullptr);
    gmFailAfter(0);
    // The used list was allocated before the failure, so lyrInitState must have freed it again.
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Layers, CountsBeyondTheirBlocksAreNotRead)
{
    LayerState page;
    ASSERT_EQ(lyrInitState(&page), &page);
    page.usedCount = 500;   // a damaged count: the block holds one entry
    page.editableCount = 300;
    LayerState old;
    lyrSwapState(&old, &page);
    // The search is bounded by the size of the block as well as by the count: layer 1 is found at
    // index 0, and looking for 77 ends without running through 500 entries.
    EXPECT_EQ(lyrFindUsed(1), 0);
    EXPECT_EQ(lyrFindUsed(77), -1);
    EXPECT_FALSE(lyrInList(page.editable, 300, 77));
    // A null list contains nothing, even with a count above zero.
    EXPECT_FALSE(lyrInList(nullptr, 3, 1));
    lyrPutUsed(400, 9);   // out of the block: ignored
    lyrSwapState(&old, &saved_);
    lyrFreeState(&page);
}

TEST_F(Layers, MergeAddsAnotherPagesLayers)
{
    LayerState other;
    installPage(&other, {6, 2});
    lyrAddHidden(6);
    lyrSaveState(&other);
    LayerState page;
    // Installing the second page takes the first one out of the module, so the merge below reads
    // other and adds to page.
    installPage(&page, {});
    lyrMergeState(&other);
    // Layers 2 and 6 are sorted in, and layer 1, used by both pages, appears once.
    EXPECT_EQ(usedLayers(), (std::vector<int16_t>{1, 2, 6}));
    EXPECT_TRUE(lyrIsHidden(6));
    LayerState dropped;
    lyrSwapState(&dropped, &saved_);
    lyrFreeState(&page);
    lyrFreeState(&other);
}

TEST_F(Layers, ResetListsSurviveFreeingAStateThatNamesThem)
{
    LayerState resetCopy;
    lyrSaveState(&resetCopy);   // the reset state: module-owned lists
    // The copy names lists that belong to the module, and lyrFreeState must leave those alone. The
    // two checks below would otherwise read freed blocks.
    lyrFreeState(&resetCopy);
    EXPECT_EQ(usedLayers(), std::vector<int16_t>{1});
    EXPECT_EQ(lyrFindUsed(1), 0);
}

TEST(Shadow, ZeroSettingInstallsAndReturnsTheDefault)
{
    ShadowSpec setting = {0, 0, 0};
    // An all-zero setting stands for the default and is filled in for the caller. The result is
    // the setting that was in force before, which has to be put back at the end.
    ShadowSpec previous = shdSetCurrent(&setting);
    EXPECT_EQ(setting.dx, 100);
    EXPECT_EQ(setting.dy, 100);
    EXPECT_EQ(setting.color, 0x808080);
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    EXPECT_EQ(dx, 100);
    EXPECT_EQ(dy, 100);
    EXPECT_EQ(shdGetColor(), 0x808080);
    ShadowSpec own = {-40, 25, 0x0000FF};
    ShadowSpec was = shdSetCurrent(&own);
    EXPECT_EQ(memcmp(&was, &setting, sizeof was), 0);
    EXPECT_EQ(own.dx, -40);   // a real setting is kept as given
    EXPECT_EQ(shdGetColor(), 0x0000FF);
    shdSetCurrent(&previous);
}

// A negative offset moves the near side and a positive one the far side. With -100 and 100 the
// left edge goes from 0 to -100 and the bottom from 300 to 400, while top and right stay.
TEST(Shadow, ExtendRectGrowsOnTheShadowSide)
{
    ShadowSpec setting = {-100, 100, 0x808080};
    ShadowSpec previous = shdSetCurrent(&setting);
    PageRect r = {0, 0, 500, 300};
    shdExtendRect(&r);
    EXPECT_EQ(r.left, -100);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.bottom, 400);
    PagePoint pts[2] = {{0, 0}, {10, 20}};
    shdOffsetPoints(pts, 2);
    // 10 - 100 and 20 + 100. Taking the offset away again must return the points exactly.
    EXPECT_EQ(pts[1].x, -90);
    EXPECT_EQ(pts[1].y, 120);
    shdUnoffsetPoints(pts, 2);
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[0].y, 0);
    shdSetCurrent(&previous);
}

TEST(Shadow, FillsTheMovedRectangleInTheShadowColour)
{
    ShadowSpec setting = {2, 3, 0x0000FF};
    ShadowSpec previous = shdSetCurrent(&setting);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 16;
    // A negative height puts the top row first in memory, so a pixel is found at y * 16 + x.
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 16, 16, WHITENESS);
    PageRect r = {0, 0, 4, 4};
    shdFillShadowRect(dc, &r);
    // GDI may hold drawing calls back in a batch, so they are flushed before the bits are read
    // directly.
    GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    // The top byte of a 32-bit pixel has no defined colour meaning here and is masked off.
    auto at = [px](int x, int y) { return px[y * 16 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(2, 3), 0xFF0000u);   // DIB pixels are 0xRRGGBB
    EXPECT_EQ(at(6, 7), 0xFF0000u);   // one unit past the right and bottom
    // Moved by 2 and 3 the rectangle runs from (2, 3) to (6, 7), and the fill includes that far
    // corner. Column 7 must still be white.
    EXPECT_EQ(at(7, 7), 0xFFFFFFu);
    EXPECT_EQ(at(1, 3), 0xFFFFFFu);
    EXPECT_EQ(at(2, 2), 0xFFFFFFu);
    HBRUSH brush = shdCreateBrush();
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, 0x0000FFu);
    DeleteObject(brush);
    // A bitmap can't be deleted while it is selected, so the old one goes back in first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    shdSetCurrent(&previous);
}
