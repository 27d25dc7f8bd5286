// A calendar under the runtime's pointer: moving over it only hit-tests it,
// so its month never turns and the message line and cursor show that there
// is nothing to run there.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include "model/envrtopt.h"
#include "fillin/ibmsgtext.h"
#include "formlogic/calobj.h"
#include "foundation/map.h"
#include "model/objtypes.h"
#include "tests/runtime/rttest_help.h"

namespace {
struct RtCalendar : testing::Test {
    HWND host = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Zoom is set after the setup is loaded, so a stored setting can't change the mapping the
        // pointer positions are worked out with.
        envSetZoomCode(-1);
        envSetZoom(100);
        envSetFlags(0);
        host = newHost();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        envSetFlags(0);
        appSetRuntime(0);
    }
};

// A calendar with title and month buttons over (720, 720) ... (5040, 4320)
// before its layout, showing the given month.
GmHandle calendarForm(GmHandle* cal, int16_t year, int16_t month)
{
    // The form's page holds the same object that goes back through cal, so the test can read the
    // calendar's fields while the view shows it.
    GmHandle h = newObj(kObtCalendar, 0);
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Arial");
    // At 1440 page units to the inch this is 3 by 2.5 inches, and the font height of 240 is 12
    // points.
    const PageRect rect = {720, 720, 5040, 4320};
    h = calCreate(h, &rect, &lf);
    {
        GmLock<ObjRec> r(h);
        CalData* d = calDataOf(r.get());
        d->options = kCalOptTitle | kCalOptButtons;
        d->year = year;
        d->month = month;
        // Layout comes after the options and the date, so it works from the title, buttons and
        // month set above.
        calLayout(r.get());
    }
    *cal = h;
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({h}));
    return form;
}

struct Shown {
    int16_t year, month;
};
Shown shownOf(GmHandle cal)
{
    GmLock<ObjRec> r(cal);
    const CalData* d = r ? calDataOf(r.get()) : nullptr;
    // A calendar that can't be read gives year 0, which neither case uses, so the comparison fails
    // instead of passing by chance.
    return d ? Shown{d->year, d->month} : Shown{0, 0};
}

bool arrowCursor() { return GetCursor() == LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); }
}  // namespace

TEST_F(RtCalendar, PointerOverButtonsAndDaysTurnsNoMonth)
{
    struct Case {
        const char* what;
        int16_t year, month;
    };
    // Months count from 0, so 11 is December, where a turn forward would change the year too. In
    // the second case the stored -1 itself must survive, not be replaced by the current year.
    const Case cases[] = {
        {"a fixed December", 2026, 11},
        {"always this month", -1, 4},
    };
    for (const Case& c : cases) {
        GmHandle cal = nullptr;
        HWND view = newRtView(host, calendarForm(&cal, c.year, c.month));
        ASSERT_NE(view, nullptr) << c.what;
        PageRect next = {}, prev = {}, grid = {};
        {
            // The rectangles are asked for under the view's own mapping, which is pushed and
            // popped around the calls.
            dcPushMapping();
            wsSelectMapping(view);
            GmLock<ObjRec> r(cal);
            ASSERT_TRUE(calButtonRect(r.get(), true, &next)) << c.what;
            ASSERT_TRUE(calButtonRect(r.get(), false, &prev)) << c.what;
            calGridRect(r.get(), &grid);
            dcPopMapping();
        }
        const PagePoint points[] = {
            {(next.left + next.right) / 2, (next.top + next.bottom) / 2},
            {(prev.left + prev.right) / 2, (prev.top + prev.bottom) / 2},
            {(grid.left + grid.right) / 2, (grid.top + grid.bottom) / 2},
        };
        for (const PagePoint& p : points) {
            // Without this check, a point that missed the calendar would pass everything below
            // without testing it.
            ASSERT_EQ(fisObjectAtPoint(view, p), cal) << c.what;
            fisSetStatusText(view, "old text");
            // The hand cursor and the old text are planted so that the arrow and the empty message
            // can only come from the move.
            SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
            const POINT on = devPoint(view, p.x, p.y);
            // SendMessageA returns once the window has handled the move, so the results can be
            // read without pumping.
            SendMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
            char text[64] = "x";
            fisGetMsgText(text, sizeof text);
            EXPECT_STREQ(text, "") << c.what;
            EXPECT_TRUE(arrowCursor()) << c.what;
            EXPECT_EQ(shownOf(cal).year, c.year) << c.what;
            EXPECT_EQ(shownOf(cal).month, c.month) << c.what;
        }
        DestroyWindow(view);
    }
}
