// The page view's zoom steps 192 and 193: about the selected object's
// centre, about the centre of the visible page without a selection, and the
// zoom box when the command carries a phase word.
#include "tests/designer/paintprobe.h"
#include "designer/wsproc.h"
#include "designer/wscmdsvc.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "editing/selcur.h"

namespace {
// Positions are compared in window pixels, because a zoom about a point shows itself only there:
// the page coordinates of the objects stay the same whatever the zoom.
struct ZoomStepView : SampleView {
    POINT centreOf(GmHandle obj)
    {
        PageRect r;
        obGetRect(obj, &r);
        RECT d;
        wsPageRectToDev(view, nullptr, &r, &d);
        return {(d.left + d.right) / 2, (d.top + d.bottom) / 2};
    }
    // The object of the page farthest from the window's centre.
    GmHandle offCentre()
    {
        const RECT c = client();
        GmHandle best = nullptr;
        long farthest = -1;
        for (GmHandle h = pgGetFirstObj(wsGetCurPage(view)); h; h = obGetNext(h)) {
            const POINT p = centreOf(h);
            // Only centres strictly inside the window count. The distance is the horizontal plus
            // the vertical offset, the first object wins a tie, and with no centre inside the
            // result is null, which the callers assert against.
            if (p.x <= 0 || p.y <= 0 || p.x >= c.right || p.y >= c.bottom) continue;
            const long d = labs(p.x - c.right / 2) + labs(p.y - c.bottom / 2);
            if (d > farthest) {
                farthest = d;
                best = h;
            }
        }
        return best;
    }
};
}  // namespace

TEST_F(ZoomStepView, StepInKeepsTheSelectionsCentreInPlace)
{
    ASSERT_EQ(wsGetZoomPercent(view), 25);
    GmHandle obj = offCentre();
    ASSERT_NE(obj, nullptr);
    selSetCurrent(view, obj);
    const POINT before = centreOf(obj);
    const RECT c = client();
    // An object near the window's centre would hardly move even under a zoom about the wrong
    // point, so one clearly away from it is required.
    ASSERT_GT(labs(before.x - c.right / 2) + labs(before.y - c.bottom / 2), 20);
    // Each command changes the zoom by a tenth of its current value and drops the fraction: 25 +
    // 2.5 gives 27, then 27 - 2.7 gives 24. One step in and one out therefore do not return to 25.
    EXPECT_EQ(wsCommand(view, 192, 0), 0);
    EXPECT_EQ(wsGetZoomPercent(view), 27);
    const POINT after = centreOf(obj);
    EXPECT_NEAR(after.x, before.x, 2);
    EXPECT_NEAR(after.y, before.y, 2);
    EXPECT_EQ(wsCommand(view, 193, 0), 0);
    EXPECT_EQ(wsGetZoomPercent(view), 24);
    const POINT back = centreOf(obj);
    EXPECT_NEAR(back.x, before.x, 2);
    EXPECT_NEAR(back.y, before.y, 2);
    selSetCurrent(view, nullptr);
}

TEST_F(ZoomStepView, StepWithoutSelectionKeepsTheVisiblePagesCentre)
{
    selSetCurrent(view, nullptr);
    PageRect pr;
    pgGetPageRect(wsGetCurPage(view), &pr);
    RECT d, seen;
    wsPageRectToDev(view, nullptr, &pr, &d);
    const RECT c = client();
    // The expected fixed point is the middle of the overlap of page and window, not of the whole
    // page.
    ASSERT_TRUE(IntersectRect(&seen, &d, &c));
    const POINT centre = {(seen.left + seen.right) / 2, (seen.top + seen.bottom) / 2};
    // Taken before the step, because the zoom changes the mapping that page() uses.
    const PagePoint at = page(centre);
    wsZoomStep(view, nullptr, 0, 1);
    EXPECT_EQ(wsGetZoomPercent(view), 27);
    const POINT now = dev(at.x, at.y);
    EXPECT_NEAR(now.x, centre.x, 2);
    EXPECT_NEAR(now.y, centre.y, 2);
}

TEST_F(ZoomStepView, APhaseWordRunsTheZoomBox)
{
    GmHandle obj = offCentre();
    ASSERT_NE(obj, nullptr);
    selSetCurrent(view, obj);
    const POINT before = centreOf(obj);
    // Started and finished at once: one growth of the running zoom.
    EXPECT_EQ(wsCommand(view, 192, MAKELPARAM(1, 1)), 0);
    // A plain step from 25 stops at 27, so 28 shows that the phase word led to the other path.
    EXPECT_EQ(wsGetZoomPercent(view), 28);
    const POINT after = centreOf(obj);
    EXPECT_NEAR(after.x, before.x, 2);
    EXPECT_NEAR(after.y, before.y, 2);
    selSetCurrent(view, nullptr);
}
