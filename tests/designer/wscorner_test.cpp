// Edit Corner (525) on the design page view: the selected table, or the
// edit table while one is open, goes into corner mode; anything else does
// nothing.
#include "tests/designer/dview_util.h"
#include "designer/wsproc.h"
#include "editing/edcorner.h"
#include "editing/selcur.h"
#include "editing/tbcorner.h"
#include "tables/tbedit.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"

namespace {
// Runs command 525 on a one-page form holding a box and a table, and checks which table corner
// mode takes and which mode the view returns to afterwards. pump() runs between steps so that
// posted messages are handled before the mode is read. For the case of an open edit table, this
// procedure stands in as mode 21: it answers the two mode messages with 0 and leaves the rest to
// the base procedure.
LRESULT CALLBACK standInEditProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kWsMsgEndMode || msg == kWsMsgModeEntered) return 0;
    return wsCallBaseProc(view, msg, wp, lp);
}

struct WsCorner : testing::Test {
    HWND host = nullptr, view = nullptr;
    GmHandle table = nullptr, box = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(1), 0));
        box = pgGetFirstObj(wsGetCurPage(view));
        ASSERT_NE(box, nullptr);
        table = tbMakeTable(TbSpec());
        wsAppendObj(view, table);
        pump();
    }
    void TearDown() override
    {
        // A test that stopped halfway may still be in corner mode, so that is ended first, then
        // the table edit, the selection and the mode, all while the view still exists.
        if (wsGetMode(view) == kTbCornerMode) tbEndCorner(view, 0);
        tbCloseEdit();
        selClearCurrent(view);
        wsExitMode(view, false);
        pump();
        DestroyWindow(host);
    }
};
}  // namespace

TEST_F(WsCorner, TheSelectedTableGoesIntoCornerModeAndComesBackSelected)
{
    selSelectObj(view, table);
    pump();
    ASSERT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(wsCommand(view, 525, 0), 0);
    EXPECT_EQ(wsGetMode(view), 31);
    EXPECT_EQ(tbCornerTable(), table);
    EXPECT_NE(edCornerGetTarget(), nullptr);
    pump();
    EXPECT_EQ(wsEndMode(view, 0), 0);
    pump();
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(wsGetSelObj(view), table);
    EXPECT_EQ(edCornerGetTarget(), nullptr);
}

TEST_F(WsCorner, AnotherSelectionOrNoneDoesNothing)
{
    // The box is an object of another kind, and nullptr stands for no selection.
    const GmHandle picks[] = {box, nullptr};
    for (GmHandle pick : picks) {
        selSelectObj(view, pick);
        pump();
        ASSERT_EQ(wsGetMode(view), 2);
        EXPECT_EQ(wsCommand(view, 525, 0), 0);
        EXPECT_EQ(wsGetMode(view), 2);
        EXPECT_EQ(tbCornerTable(), nullptr);
        EXPECT_EQ(edCornerGetTarget(), nullptr);
    }
}

TEST_F(WsCorner, WhileATableIsEditedTheEditTableIsTheOne)
{
    ASSERT_TRUE(tbOpenEdit(table));
    // The box is selected on purpose: corner mode taking the table proves that the open edit table
    // wins over the selection.
    wsSetSelObj(view, box);
    ASSERT_EQ(wsEnterMode(view, 21, standInEditProc, 400, 0), 21);
    pump();
    EXPECT_EQ(wsCommand(view, 525, 0), 0);
    EXPECT_EQ(wsGetMode(view), 31);
    EXPECT_EQ(tbCornerTable(), table);
    EXPECT_EQ(wsEndMode(view, 0), 0);
    pump();
    EXPECT_EQ(wsGetMode(view), 21);
    // 2700 x 1800 with no corner of its own: a sixth of 1800 both ways.
    ASSERT_NE(tbEditHead(), nullptr);
    // The two sizes are packed into one value, 300 in the high word and 300 in the low.
    EXPECT_EQ(tbEditHead()->frameCorner, 300 << 16 | 300);
}
