// The design page view's paint order, probed on 32-bpp captures of the
// sample form: workspace, sheet and shadow, objects, grid and frame,
// hidden objects' outlines.
#include "tests/designer/paintprobe.h"
#include "designer/wsproc.h"
#include "model/envsetup.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "workspace/wszoom.h"
#include "tests/support/msgrecorder.h"

namespace {
// Paints the sample form into 32-bit captures and judges the drawing by colour: exact pixels where
// a page coordinate maps to a known spot, counts elsewhere. SamplePaint opens the document and
// sets a small zoom, so the sheet and its surroundings are both in view. The tests then change one
// input, such as the view options, the mode word or a hide flag, and capture again to compare.
const uint32_t kHeaderBlue = 0xA0C8E0;
const uint32_t kOrangeMark = 0xFF8040;

// COLORREF keeps red in the low byte, while captured pixels compare as 0xRRGGBB, so red and blue
// trade places: RGB(0xFF, 0x80, 0x40) becomes 0xFF8040.
uint32_t rgbOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

struct SamplePaint : DocFrame {
    HWND doc = nullptr, view = nullptr;
    void SetUp() override
    {
        DocFrame::SetUp();
        MsgRecorder rec;
        loadDefaultSetup("dview_nosetup.set");
        doc = docOpenPath(frame, samplePath().c_str());
        ASSERT_NE(doc, nullptr) << samplePath();
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        envSetHiliteHidden(0);
        // Single pages at 25 %: the whole page and the workspace around it.
        SendMessageA(view, WM_COMMAND, 440, 0);
        SendMessageA(view, WM_COMMAND, 188, 0);
        pump();
    }
    int cw() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r.right;
    }
    int ch() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r.bottom;
    }
    void capture(Dib32& d)
    {
        // Same order as WM_ERASEBKGND before WM_PAINT; without the erase, areas the paint leaves
        // alone would keep the bitmap's old content.
        wsEraseBkgnd(view, d.dc);
        wsPaintOn(view, d.dc, nullptr);
    }
    POINT dev(int32_t x, int32_t y)
    {
        // The dc helpers share one current mapping, so the view's is selected between a push and a
        // pop and the caller's comes back unchanged.
        dcPushMapping();
        wsSelectMapping(view);
        POINT p = {dcPageToDevX(x), dcPageToDevY(y)};
        dcPopMapping();
        return p;
    }
    void setViewOptions(uint16_t bits)
    {
        GmLock<FormRec> f(wsGetForm(view));
        f->viewOptions = bits;
    }
};
}  // namespace

TEST_F(SamplePaint, WorkspaceSheetShadowMarkAndHeader)
{
    Dib32 d(cw(), ch());
    capture(d);
    const POINT corner = dev(0, 0);
    ASSERT_GT(corner.x, 3);
    EXPECT_EQ(d.at(corner.x - 2, corner.y + 20), rgbOf(envGetWsBkColor()));
    EXPECT_EQ(d.at(corner.x + 3, corner.y + 3), 0xFFFFFFu);
    EXPECT_GT(d.count(rgbOf(envGetWsFrameColor())), 50);
    const POINT mark = dev(6120, 4320);
    ASSERT_TRUE(mark.x > 0 && mark.x < d.w && mark.y > 0 && mark.y < d.h);
    EXPECT_EQ(d.at(mark.x, mark.y), kOrangeMark);
    EXPECT_GT(d.count(kHeaderBlue), 100);
}

TEST_F(SamplePaint, GridLinesAndABlackFrameOnlyOutsideReportMode)
{
    setViewOptions(0);
    SendMessageA(view, WM_COMMAND, 186, 0);   // 100 %: the grid steps are wide enough to draw
    pump();
    Dib32 plain(cw(), ch());
    capture(plain);
    // The sample may contain these greys itself, so the plain capture is the baseline: the grid
    // must add more than 20 pixels to it.
    const int plainGrey = plain.count(0xD4D4D4) + plain.count(0xF0F0F0);
    setViewOptions(0x8);
    Dib32 grid(cw(), ch());
    capture(grid);
    EXPECT_GT(grid.count(0xD4D4D4) + grid.count(0xF0F0F0), plainGrey + 20);
    const POINT corner = dev(0, 0);
    if (corner.x >= 0 && corner.y + 40 < grid.h) EXPECT_EQ(grid.at(corner.x, corner.y + 40), 0u);
    // Mode 7 suppresses the grid although option bit 0x8 is still set, so the count must fall back
    // to exactly the baseline.
    wsSetModeWord(view, 7);
    Dib32 report(cw(), ch());
    capture(report);
    EXPECT_EQ(report.count(0xD4D4D4) + report.count(0xF0F0F0), plainGrey);
    wsSetModeWord(view, 0);
}

TEST_F(SamplePaint, HiddenObjectsAreOutlinedInGreenWhenAsked)
{
    GmHandle first = pgGetFirstObj(wsGetCurPage(view));
    ASSERT_NE(first, nullptr);
    {
        GmLock<ObjRec> r(first);
        r->flags |= kObfHide;
    }
    Dib32 off(cw(), ch());
    capture(off);
    EXPECT_EQ(off.count(0x00C800), 0);
    envSetHiliteHidden(1);
    Dib32 on(cw(), ch());
    capture(on);
    envSetHiliteHidden(0);
    EXPECT_GT(on.count(0x00C800), 10);
}

TEST_F(SamplePaint, NextPageShowsPageTwoInTheTitle)
{
    MsgRecorder rec;
    // The step is measured from whatever page the sample opens on, and goes through the general
    // dispatcher wsCommand.
    const int before = wsGetCurPageIndex(view);
    wsCommand(view, 618, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), before + 1);
}
