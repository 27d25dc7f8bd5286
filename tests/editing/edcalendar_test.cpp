// Editing a calendar on the page: the edit command runs "Calendar" on a copy
// of its data; OK stores it with the paint-background flag as the fill kind
// and lays the calendar out again to the bands and rows set; Cancel leaves
// it as it was.
#include <gtest/gtest.h>
#include <cstring>
#include "editing/edcmds.h"
#include "editing/selcur.h"
#include "formlogic/calobj.h"
#include "foundation/dt.h"
#include "foundation/fnt.h"
#include "model/objgeom.h"
#include "tests/editing/edtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Runs the page's edit command on a calendar through a scripted dialog and compares the stored
// data, the rectangle and the fill kind before and after. The fixture sets a fixed clock, builds
// one calendar, appends it to the page and selects it. data() and rect() hand out copies, so a
// test can keep the earlier state while the command changes the object. The clock is set before
// calCreate because the month expected later is that of the fixed date.
time_t fixedNoon() { return 1773576000; }   // 2026-03-15 12:00 UTC

struct EdCalendar : ActiveView {
    GmHandle cal = nullptr;
    DtClockFn previousClock = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        previousClock = dtSetClock(fixedNoon);
        cal = gmNewCounted(kObHeaderSize);
        LOGFONTA lf;
        fntMakeLogFontPlain(&lf, "Arial", 10);
        const PageRect rect = {1000, 1000, 9000, 6000};
        ASSERT_EQ(calCreate(cal, &rect, &lf), cal);
        {
            GmLock<ObjRec> r(cal);
            // Starts solid so that both outcomes show: OK has to turn it into kFillNone, Cancel
            // has to keep it.
            r->fillKind = kFillSolid;
        }
        wsAppendObj(view, cal);
        selSelectObj(view, cal);
    }
    void TearDown() override
    {
        dtSetClock(previousClock);
        ActiveView::TearDown();
    }
    CalData data()
    {
        GmLock<ObjRec> r(cal);
        return *calDataOf(r.get());
    }
    PageRect rect()
    {
        PageRect r;
        obGetRect(cal, &r);
        return r;
    }
};
}  // namespace

TEST_F(EdCalendar, OkStoresTheDataAndLaysTheCalendarOut)
{
    const CalData before = data();
    ASSERT_GT(before.titleHeight, 0);
    DialogDriver drv({DlgStep().set(100, "2030").check(140, false).check(152, false).check(151).press(IDOK)});
    EXPECT_EQ(edEditObj(view, cal, 0), 1);
    EXPECT_EQ(drv.seen(0).before.caption, "Calendar");
    const CalData after = data();
    EXPECT_EQ(after.year, 2030);
    // The script leaves the month alone, so it is still March of the fixed date, counted from 0.
    EXPECT_EQ(after.month, 2);
    EXPECT_EQ(after.options, kCalOptButtons);
    EXPECT_EQ(after.titleHeight, 0);
    const PageRect r = rect();
    EXPECT_EQ(r.top, 1000);
    EXPECT_EQ(r.bottom, 1000 + after.dayNameHeight + after.gridHeight);
    // Seven equal day columns: the 8000 units given at creation leave 6 over when divided by 7.
    EXPECT_EQ((r.right - r.left) % 7, 0);
    GmLock<ObjRec> rec(cal);
    EXPECT_EQ(rec->fillKind, kFillNone);
}

TEST_F(EdCalendar, CancelLeavesItAsItWas)
{
    const CalData before = data();
    const PageRect was = rect();
    DialogDriver drv({DlgStep().set(100, "2030").check(140, false).press(IDCANCEL)});
    EXPECT_EQ(edEditObj(view, cal, 0), 0);
    const CalData after = data();
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
    const PageRect now = rect();
    EXPECT_EQ(memcmp(&was, &now, sizeof was), 0);
    GmLock<ObjRec> rec(cal);
    EXPECT_EQ(rec->fillKind, kFillSolid);
}
