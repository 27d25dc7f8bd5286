// Page thumbnails and the Panoramic View.
#include "tests/workspace/wstest_util.h"
#include "model/envsetup.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "store/gw.h"
#include "tests/support/msgrecorder.h"
#include "workspace/thumb.h"

namespace {
// Checks the zoom and grid arithmetic of page thumbnails, then the grid window that shows a view's
// pages and what the view does with its answers. The fixture sets up a host window with one view;
// a test attaches a form, then opens the grid or hands thumbOnChoose or thumbOnReorder a result
// block built by hand. A choice reaches the view as a posted command, so the queue is drained to
// see it, and reordering tests pump messages before they look at the pages.
struct Panoramic : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        envLoadRecords(nullptr);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The view is asked for its grid while it still exists, before the host is destroyed.
        if (HWND g = wsGetPanoramicWnd(view)) DestroyWindow(g);
        DestroyWindow(host);
        envFreeRecords();
        // Comes last, since Windows does not unregister a window class while a window of it is
        // left.
        gwUnregister(GetModuleHandleA(nullptr));
    }
    // A result block as the grid makes it.
    GmHandle result(std::vector<ThumbItem> items, int32_t selected)
    {
        GmHandle d = gwNewData(view, 0, kThumbKind);
        // The items are taken as raw bytes, so kThumbItemSize has to match the size of ThumbItem.
        gwSetElements(d, gmFromBytes(items.data(), static_cast<int32_t>(items.size() * kThumbItemSize)),
                      static_cast<int32_t>(items.size()), kThumbItemSize, selected);
        // The result is made before the data block is freed and must stay usable without it.
        GmHandle r = gwdMakeResult(d, nullptr);
        gwFreeData(d);
        return r;
    }
    // Titles move with their pages, which lets a test follow a page to its new place.
    std::string titleAt(int i)
    {
        GmHandle p = wsGetPage(view, static_cast<int16_t>(i));
        char t[64] = "";
        pgGetTitleBuf(p, t, 60);
        return t;
    }
};
}  // namespace

TEST(ThumbZoom, LargestWholePercentAtLeastOne)
{
    // Zoom is pixels * 1440 * 100 / (extent * ppi), rounded down, the lower of both directions.
    // First case: 85 * 144000 / (12240 * 96) = 10.4, and the height gives the same, so 10.
    const struct { int32_t w, h, ppiX, ppiY, extW, extH; int16_t want; } cases[] = {
        {85, 110, 96, 96, 12240, 15840, 10},   // 8.5 x 11 in into 85 x 110 pixels
        {85, 110, 96, 96, 0, 0, 10},           // an empty extent counts as 8.5 x 11 in
        {85, 110, 96, 96, 0, 500, 10},
        {200, 100, 96, 96, 1440, 1440, 104},   // the lower of 208.3 and 104.2
        {960, 960, 96, 96, 1440, 1440, 1000},
        {1, 1, 96, 96, 12240, 15840, 1},       // at least 1
        {0, 100, 96, 96, 1440, 1440, 0},       // nothing fits an empty rectangle
        {100, 0, 96, 96, 1440, 1440, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(thumbFitZoom(c.w, c.h, c.ppiX, c.ppiY, c.extW, c.extH), c.want) << c.w << "x" << c.h;
}

TEST(ThumbLayout, ColumnsAndRowsByPageCount)
{
    // Columns follow the page count but stay from 2 to 4, and rows round up to at most 3: 9 pages
    // need 3 rows, while 13 would need 4 and get 3.
    const struct { int32_t pages, cols, rows; } cases[] = {{1, 2, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1},
                                                          {5, 4, 2}, {9, 4, 3}, {13, 4, 3}};
    for (const auto& c : cases) {
        int32_t cols = 0, rows = 0, w = 160, h = 160;
        // The work area is large enough here that the thumbnail size passed in must come back
        // unchanged.
        thumbPanoramicLayout(c.pages, 5000, 5000, &cols, &rows, &w, &h);
        EXPECT_EQ(cols, c.cols) << c.pages;
        EXPECT_EQ(rows, c.rows) << c.pages;
        EXPECT_EQ(w, 160) << c.pages;
    }
}

TEST(ThumbLayout, SmallWorkAreaDropsTo3By2AndShrinksBy20)
{
    // Four columns of 160 would need 640 of the 600 available. The grid falls back to 3 by 2, and
    // both sides go from 160 to 140.
    int32_t cols = 0, rows = 0, w = 160, h = 160;
    thumbPanoramicLayout(13, 600, 500, &cols, &rows, &w, &h);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(w, 140);
    EXPECT_EQ(h, 140);
}

TEST_F(Panoramic, OpensOnceWithAllPages)
{
    wsAttachForm(view, formWith(5), 0);
    HWND g = wsPanoramicView(view, 0, kThumbKind);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(gwIsGridWin(g));
    EXPECT_EQ(gwGetCount(g), 5);
    EXPECT_EQ(gwGetSelected(g), 0);
    EXPECT_EQ(gwGetDblCmd(g), 5000);
    EXPECT_EQ(gwGetCloseCmd(g), 5001);
    EXPECT_EQ(gwGetApplyCmd(g), 5003);
    // Asking again while the grid is open gives back the same window.
    EXPECT_EQ(wsPanoramicView(view, 0, kThumbKind), g);
    pump();
    // Closing tells the view, which forgets it.
    SendMessageA(g, WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(IsWindow(g));
    EXPECT_EQ(wsGetPanoramicWnd(view), nullptr);
}

TEST_F(Panoramic, NoPagesNoView)
{
    MsgRecorder rec;
    // A new form has no pages, so null comes back instead of an empty grid.
    wsAttachForm(view, frmNew(), 0);
    EXPECT_EQ(wsPanoramicView(view, 0, kThumbKind), nullptr);
}

TEST_F(Panoramic, ChoosingTheCurrentPagePostsNothing)
{
    wsAttachForm(view, formWith(3), 0);
    // Clears whatever attaching the form posted, so the checks below count only what a choice
    // posts.
    drainPosted(view);
    // A command parameter that no grid made is not taken for a result.
    EXPECT_EQ(thumbOnChoose(view, reinterpret_cast<GmHandle>(1)), 0);
    EXPECT_EQ(thumbOnReorder(view, reinterpret_cast<GmHandle>(1)), 0);
    EXPECT_EQ(thumbOnChoose(view, result({{view, 0}, {view, 1}, {view, 2}}, 0)), 0);
    EXPECT_TRUE(drainPosted(view).empty());
    // Page 2 is not the current one, so a single command 619 is posted, with the page index in
    // lParam.
    EXPECT_EQ(thumbOnChoose(view, result({{view, 0}, {view, 1}, {view, 2}}, 2)), 1);
    std::vector<Posted> posted = drainPosted(view);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(LOWORD(posted[0].wp), 619);
    EXPECT_EQ(posted[0].lp, 2);
}

TEST_F(Panoramic, ReorderCallsPgReorder)
{
    wsAttachForm(view, formWith(3), 0);
    // Each item names a page by its old index, and its place in the list is the new one: old page
    // 2 comes first, then 0, then 1.
    EXPECT_EQ(thumbOnReorder(view, result({{view, 2}, {view, 0}, {view, 1}}, 0)), 1);
    pump();
    EXPECT_EQ(titleAt(0), "Page 2");
    EXPECT_EQ(titleAt(1), "Page 0");
    EXPECT_EQ(titleAt(2), "Page 1");
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(Panoramic, APageFromAnotherViewIsCopiedIn)
{
    wsAttachForm(view, formWith(2), 0);
    HWND second = newView(host);
    wsAttachForm(second, formWith(3), 0);
    // Own pages are moved and the foreign one is copied: the view grows from 2 pages to 3, while
    // the second view keeps its 3.
    EXPECT_EQ(thumbOnReorder(view, result({{view, 1}, {second, 2}, {view, 0}}, 0)), 1);
    pump();
    ASSERT_EQ(wsGetPageCount(view), 3);
    EXPECT_EQ(titleAt(0), "Page 1");
    EXPECT_EQ(titleAt(1), "Page 2");
    EXPECT_EQ(titleAt(2), "Page 0");
    EXPECT_EQ(wsGetPageCount(second), 3);
    // A page that cannot be copied is left out of the new order.
    EXPECT_EQ(thumbOnReorder(view, result({{view, 0}, {reinterpret_cast<HWND>(0x10), 0}, {view, 2}, {view, 1}}, 0)), 1);
    // Of four items the one with the bad window handle is dropped, and the three real pages
    // remain.
    EXPECT_EQ(wsGetPageCount(view), 3);
    DestroyWindow(second);
}
