// Page references drawn through the design page view: another page of the
// view's form, never the page being shown, nothing for a page not there.
#include "tests/workspace/wstest_util.h"
#include "foundation/map.h"
#include "graphics/grpgref.h"
#include "model/pgs.h"
#include "tests/foundation/dibcanvas.h"
#include "workspace/wspgref.h"
#include "workspace/wsstate.h"

namespace {
struct PageRefView : testing::Test {
    HWND host = nullptr, view = nullptr;
    DibCanvas canvas{200, 200};
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(3), 0));
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dcSetZoomOnDC(canvas.dc(), 100);
    }
    void TearDown() override
    {
        dcExitMapping();
        if (host) DestroyWindow(host);
    }
};
}  // namespace

TEST_F(PageRefView, DrawsAnotherPageOnly)
{
    struct Case {
        int16_t page;
        bool drawn;
    } cases[] = {{1, true}, {2, true}, {0, false}, {3, false}, {-1, false}, {200, false}};
    for (const Case& c : cases) EXPECT_EQ(wsDrawPageRef(view, canvas.dc(), c.page), c.drawn) << c.page;
    // Pages that live only in memory stay loaded after being drawn.
    GmHandle form = wsGetForm(view);
    EXPECT_NE(pgdGetPageChecked(frmGetPgd(form), frmGetPageCount(form), 1), nullptr);
}

TEST_F(PageRefView, DrawsThePagesObjects)
{
    canvas.clear();
    ASSERT_TRUE(wsDrawPageRef(view, canvas.dc(), 2));
    // Page 2 holds a rectangle about (1002, 2004): ink appears there and
    // not above it.
    RECT ink = {};
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_LE(ink.left, 1002 / 15 + 1);
    EXPECT_GE(ink.right, 1002 / 15);
    EXPECT_LE(ink.top, 2004 / 15 + 1);
    EXPECT_GE(ink.bottom, 2004 / 15);
    EXPECT_EQ(canvas.at(1002 / 15, 1500 / 15), 0xFFFFFFu);
}
