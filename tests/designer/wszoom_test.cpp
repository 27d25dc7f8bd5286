// Zoom codes and steps, zooming about a point, the view origin, the page
// gap and erasing around the page.
#include "model/envsetup.h"
#include "tests/workspace/wstest_util.h"
#include "workspace/envview.h"
#include "workspace/wszoom.h"
#include "tests/foundation/dibcanvas.h"

TEST(Zoom, CodeOfPercent)
{
    struct Case {
        int16_t stored, percent, code;
    } cases[] = {{-300, 25, -6}, {-300, 33, -5}, {-300, 50, -4}, {-300, 66, -3}, {-300, 80, -2},
                 {-300, 100, -1}, {-200, 125, 125}, {-200, 150, 150}, {-200, 200, -21},
                 {-200, 400, -20}, {-100, 50, -100}, {-101, 100, -101}, {110, 110, 110},
                 {-300, 110, -300}};
    for (const Case& c : cases) EXPECT_EQ(wsZoomCodeOf(c.stored, c.percent), c.code) << c.percent;
}

TEST(Zoom, StepsStayWithinTenAndEightHundred)
{
    struct Case {
        int16_t current;
        int step;
        int16_t result;
    } cases[] = {{795, 10, 800}, {11, -10, 10}, {100, 0, 100}, {100, 150, 100}, {100, -101, 100},
                 {100, 10, 110}, {100, -10, 90}, {400, 100, 800}, {20, -50, 10}};
    for (const Case& c : cases) EXPECT_EQ(wsZoomStepPercent(c.current, c.step), c.result) << c.current << " " << c.step;
}

TEST(Zoom, PageGapByUnit)
{
    struct Case {
        int16_t unit;
        int32_t gap;
    } cases[] = {{1, 100}, {2, 1440}, {3, 1440}, {4, 1440}, {5, 567}, {6, 567}, {0, 1440}, {9, 1440}};
    for (const Case& c : cases) EXPECT_EQ(wsPageGap(c.unit), c.gap) << c.unit;
}

TEST(Zoom, ViewOrigin)
{
    WsOriginInput base = {};
    base.pageW = 12240;
    base.pageH = 15840;
    base.clientW = 9000;
    base.clientH = 6000;
    base.printerOffset = {360, 360};
    base.marginCorner = {1440, 720};
    struct Case {
        int16_t code;
        uint8_t align;
        int32_t clientW;
        PagePoint origin;
    } cases[] = {
        {-1, 1, 9000, {360, 360}},   {-1, 2, 9000, {1440, 720}},    {-1, 0, 9000, {0, 0}},
        {-1, 1, 14240, {-1000, 360}}, {-101, 1, 9000, {1620, 0}},  {-100, 1, 9000, {1620, 4920}},
    };
    for (const Case& c : cases) {
        WsOriginInput in = base;
        in.zoomCode = c.code;
        in.align = c.align;
        in.clientW = c.clientW;
        PagePoint o = wsComputeViewOrigin(in);
        EXPECT_EQ(o.x, c.origin.x) << c.code << " " << int(c.align);
        EXPECT_EQ(o.y, c.origin.y) << c.code << " " << int(c.align);
    }
}

namespace {
struct ZoomView : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        envLoadRecords(nullptr);   // the set-up records with their defaults
        envFreeWsBrush();          // the workspace brush of those records
        envSetZoomCode(-1);
        envSetZoom(100);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        // The page views' class paints with the brush of these records.
        SetClassLongPtrA(view, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(envGetWsBkBrush()));
        wsAttachForm(view, formWith(1), 0);
    }
    void TearDown() override
    {
        DestroyWindow(host);
        // The other tests of the program start without set-up records.
        envFreeRecords();
    }
};
}  // namespace

TEST_F(ZoomView, StepAboutAPointKeepsThatPoint)
{
    POINT at = {100, 80};
    wsSelectMapping(view);
    PagePoint before;
    dcDevToPagePt(MAKELPARAM(at.x, at.y), &before);
    wsZoomStep(view, 10, at);
    EXPECT_EQ(wsGetZoomPercent(view), 110);
    EXPECT_EQ(wsGetZoomCode(view), 110);
    wsSelectMapping(view);
    PagePoint after;
    dcDevToPagePt(MAKELPARAM(at.x, at.y), &after);
    EXPECT_NEAR(after.x, before.x, 15);
    EXPECT_NEAR(after.y, before.y, 15);
    wsZoomStep(view, 0, at);
    EXPECT_EQ(wsGetZoomPercent(view), 110);
}

TEST_F(ZoomView, PercentZeroCountsAsOne)
{
    wsSetZoomPercentDef(view, 0);
    EXPECT_EQ(wsGetZoomPercent(view), 1);
    EXPECT_EQ(envGetZoom(), 1);
    wsSetZoomCodeDef(view, -4);
    EXPECT_EQ(envGetZoomCode(), -4);
    EXPECT_EQ(wsGetZoomCode(host), -4);   // no view: the environment's
}

TEST_F(ZoomView, ShownPageStartsAtPrinterOffset)
{
    // The default form aligns new views with the printable area; without a
    // printer that is 360 page units in from the corner.
    int32_t x = 0, y = 0;
    ASSERT_EQ(wsGetViewOrigin(view, &x, &y), 1);
    EXPECT_EQ(x, 360);
    EXPECT_EQ(y, 360);
    MappingState* m = wsLockView(view);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->scrollOrgX, 24);   // 360 twips at 100 % and 96 dpi
    EXPECT_EQ(m->scrollOrgY, 24);
    wsUnlockView(view);
}

TEST_F(ZoomView, EraseLeavesThePage)
{
    // The page's corner 100 pixels in from the window's.
    wsScrollToPagePoint(view, PagePoint{-1500, -1500});
    RECT client;
    GetClientRect(view, &client);
    DibCanvas canvas(client.right, client.bottom);
    ASSERT_TRUE(canvas.ok());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(canvas.dc(), &client, red);
    DeleteObject(red);
    wsEraseBkgnd(view, canvas.dc());
    EXPECT_EQ(canvas.at(50, 50), 0xD4FFFFu);   // the default workspace colour RGB(212, 255, 255)
    EXPECT_EQ(canvas.at(99, 150), 0xD4FFFFu);   // the default workspace colour RGB(212, 255, 255)
    EXPECT_EQ(canvas.at(150, 150), 0xFF0000u);
    EXPECT_EQ(canvas.at(101, 101), 0xFF0000u);
}
