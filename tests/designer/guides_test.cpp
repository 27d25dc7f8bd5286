// Design guides on the sample form's page view: the rulers' commands 2106
// and 2107 add a vertical and a horizontal guide once, the page view paints
// them dotted in 0x004040 while the form shows guides, and a page point
// snaps to them within 6 pixels (360 twips at 25 %).
#include "tests/designer/paintprobe.h"
#include <vector>
#include "editing/guide.h"
#include "model/pg.h"

namespace {
const uint32_t kGuideColourDib = 0x404000;   // the colour 0x004040 as the DIB holds it

struct ViewGuides : SampleView {
    std::vector<int32_t> positions(int dir)
    {
        std::vector<int32_t> out;
        GmHandle g = pgGetGuidesOf(wsGetCurPage(view));
        {
            GmLock<GuideBlock> b(g);
            for (int i = 0; i < guideCount(b.get(), dir); ++i) out.push_back(guideAt(b.get(), i, dir));
        }
        gmFree(g);
        return out;
    }
    void setViewOptions(uint16_t bits)
    {
        GmLock<FormRec> f(wsGetForm(view));
        f->viewOptions = bits;
    }
    uint16_t viewOptions()
    {
        GmLock<FormRec> f(wsGetForm(view));
        return f->viewOptions;
    }
    // Guide-coloured pixels in the column of page x, over the page's height.
    int columnAt(const Dib32& d, int32_t x)
    {
        const POINT top = dev(x, 0), bottom = dev(x, 15840);
        return d.countIn(kGuideColourDib, top.x, std::max<LONG>(0, top.y), top.x + 1, std::min<LONG>(d.h, bottom.y));
    }
};
}  // namespace

TEST_F(ViewGuides, RulerCommandsAddEachGuideOnceAndShowTheGuides)
{
    pgSetGuides(wsGetCurPage(view), nullptr);
    wsClearModified(view);
    setViewOptions(0);
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{2880}));
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(viewOptions() & kFrmViewGuides, kFrmViewGuides);
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    SendMessageA(view, WM_COMMAND, 2106, 1440);
    SendMessageA(view, WM_COMMAND, 2107, 1000);
    EXPECT_EQ(positions(kGuideVert), (std::vector<int32_t>{1440, 2880}));
    EXPECT_EQ(positions(kGuideHorz), (std::vector<int32_t>{1000}));
    // The same position again changes nothing, not even the modified flag.
    wsClearModified(view);
    SendMessageA(view, WM_COMMAND, 2107, 1000);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(positions(kGuideHorz), (std::vector<int32_t>{1000}));
}

TEST_F(ViewGuides, PaintedDottedWhileTheFormShowsGuides)
{
    pgSetGuides(wsGetCurPage(view), nullptr);
    Dib32 before(client().right, client().bottom);
    capture(before);
    EXPECT_EQ(columnAt(before, 2880), 0);
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    Dib32 shown(client().right, client().bottom);
    capture(shown);
    // 11 inches at 25 % are 264 pixels: dotted, about every other one.
    const int dots = columnAt(shown, 2880);
    EXPECT_GT(dots, 60);
    EXPECT_LT(dots, 240);
    EXPECT_EQ(columnAt(shown, 2880 + 120), 0);
    setViewOptions(viewOptions() & ~kFrmViewGuides);
    Dib32 hidden(client().right, client().bottom);
    capture(hidden);
    EXPECT_EQ(columnAt(hidden, 2880), 0);
}

TEST_F(ViewGuides, APagePointSnapsToTheGuidesWithinSixPixels)
{
    GmHandle page = wsGetCurPage(view);
    pgSetGuides(page, nullptr);
    PagePoint p = {3000, 1100};
    EXPECT_EQ(guideSnapPoint(view, &p), -1);
    EXPECT_EQ(p.x, 3000);
    SendMessageA(view, WM_COMMAND, 2106, 2880);
    SendMessageA(view, WM_COMMAND, 2106, 6000);
    SendMessageA(view, WM_COMMAND, 2107, 1000);
    struct Case {
        PagePoint at;
        LONG answer;
        PagePoint snapped;
    } cases[] = {
        {{3000, 1100}, MAKELONG(0, 0), {2880, 1000}},
        {{2700, 820}, MAKELONG(0, 0), {2880, 1000}},
        {{6170, 1100}, MAKELONG(1, 0), {6000, 1000}},
        {{3100, 1100}, MAKELONG(0xFFFF, 0), {3100, 1000}},
        {{2950, 1300}, MAKELONG(0, 0xFFFF), {2880, 1300}},
        {{4000, 4000}, -1, {4000, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        PagePoint q = c.at;
        EXPECT_EQ(guideSnapPoint(view, &q), c.answer);
        EXPECT_EQ(q.x, c.snapped.x);
        EXPECT_EQ(q.y, c.snapped.y);
    }
}
