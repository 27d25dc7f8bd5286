// Column Width and Row Height on a table selected as an object: average,
// default and adjust, the undo step taken before the change, Cancel, a table
// being edited, and failed allocations.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "foundation/map.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbwholesize.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbsize_util.h"
#include "tests/tables/tbtest_util.h"

namespace {
// Runs the whole-table Column Width and Row Height commands with a scripted dialog on a table that
// is not open for editing, and compares lengths, rectangle and record bytes before and after. The
// view hooks stand in for the program's view: recordUndo keeps the object's bytes as recording
// finds them, and two counters note dropped steps and modified marks. These are globals, so SetUp
// resets them. A test calls make for its table, and the teardown closes any edit before freeing
// it.
enum { kWholeRadioEven = 101, kWholeRadioDefault = 102, kWholeDefault = 105, kWholeOk = 999, kWholeCancel = 998 };

std::vector<std::string> g_undone;   // the object as each recorded step saw it
int g_dropped = 0, g_modified = 0;

// Takes the bytes at the moment of the call, so comparing them with the table before the command
// proves that the step precedes the change. Returning true reports the step as recorded.
bool recordUndo(HWND, GmHandle obj)
{
    g_undone.push_back(tbRecordBytes(obj));
    return true;
}

struct TbWholeSize : testing::Test {
    MsgRecorder boxes;
    GmHandle t = nullptr;
    int16_t unit = 0;
    void SetUp() override
    {
        // The texts in the dialog depend on the unit, so inches are set here and the earlier unit
        // is put back in TearDown.
        unit = unSetUnit(nullptr, kUnitInches);
        TbViewHooks h = {};
        h.recordObjUndo = recordUndo;
        h.dropObjUndo = [](HWND) { ++g_dropped; };
        h.setModified = [](HWND) { ++g_modified; };
        tbSetViewHooks(&h);
        g_undone.clear();
        g_dropped = g_modified = 0;
    }
    void make()
    {
        TbSpec s;
        s.texts = {"one two three four five", "", "six seven"};
        t = tbMakeTable(s);
        // Uneven on purpose, so that averaging shows. The widths add up to 1000 and the heights to
        // 1800.
        tbStoreLengths(t, {300, 300, 400}, {300, 600, 450, 450});
    }
    void TearDown() override
    {
        tbCloseEdit();
        gmFree(t);
        tbSetViewHooks(nullptr);
        unSetUnit(nullptr, unit);
    }
    int32_t widthOf()
    {
        // Read from the object's own rectangle, to show whether it followed the lengths.
        PageRect r;
        obGetRect(t, &r);
        return r.right - r.left;
    }
    int32_t heightOf()
    {
        PageRect r;
        obGetRect(t, &r);
        return r.bottom - r.top;
    }
};

TEST_F(TbWholeSize, AverageAndDefaultForEveryColumnOrRow)
{
    // The option is what the command returns: 2 for average, 3 for default. Averaging 1000 over
    // three columns gives 333 each, so the table shrinks to 999. A default of 1.00 inch is 1440,
    // and three columns make 4320. Four rows averaging 450 keep the height at 1800.
    struct Case {
        const char* name;
        bool rows;
        DlgStep step;
        int option;
        std::vector<int32_t> widths, heights;
        int32_t defWidth, defHeight, width, height;
    } cases[] = {
        {"average width", false, DlgStep().press(kWholeOk), 2, {333, 333, 333}, {300, 600, 450, 450}, 333, 450, 999, 1800},
        {"default width 1 in", false, DlgStep().check(kWholeRadioEven, false).check(kWholeRadioDefault).set(kWholeDefault, "1.00").press(kWholeOk),
         3, {1440, 1440, 1440}, {300, 600, 450, 450}, 1440, 450, 4320, 1800},
        {"default height untouched", true, DlgStep().check(kWholeRadioEven, false).check(kWholeRadioDefault).press(kWholeOk), 3,
         {300, 300, 400}, {450, 450, 450, 450}, 900, 450, 1000, 1800},
        {"average height", true, DlgStep().press(kWholeOk), 2, {300, 300, 400}, {450, 450, 450, 450}, 900, 450, 1000, 1800},
    };
    for (const Case& c : cases) {
        make();
        const std::string before = tbRecordBytes(t);
        g_undone.clear();
        g_modified = 0;
        // Has to exist before the command runs, as it answers the dialog that the command opens.
        DialogDriver d({c.step});
        EXPECT_EQ(c.rows ? tbAllRowHeightCmd(nullptr, t) : tbAllColWidthCmd(nullptr, t), c.option) << c.name;
        EXPECT_EQ(d.seen(0).before.caption, c.rows ? "Row Height" : "Column Width") << c.name;
        EXPECT_EQ(tbWidthsOf(t), c.widths) << c.name;
        EXPECT_EQ(tbHeightsOf(t), c.heights) << c.name;
        EXPECT_EQ(tbDefWidthOf(t), c.defWidth) << c.name;
        EXPECT_EQ(tbDefHeightOf(t), c.defHeight) << c.name;
        EXPECT_EQ(widthOf(), c.width) << c.name;
        EXPECT_EQ(heightOf(), c.height) << c.name;
        ASSERT_EQ(g_undone.size(), 1u) << c.name;
        EXPECT_EQ(g_undone[0], before) << c.name;
        EXPECT_EQ(g_modified, 1) << c.name;
        EXPECT_EQ(tbGetEditTable(), nullptr);
        gmFree(t);
        t = nullptr;
    }
}

TEST_F(TbWholeSize, TheDialogShowsTheDefaultAndChecksAverageFirst)
{
    make();
    DialogDriver d({DlgStep().press(kWholeCancel)});
    EXPECT_EQ(tbAllColWidthCmd(nullptr, t), 0);
    const DlgSnapshot& s = d.seen(0).before;
    // The default of 900 is 0.625 inch at 1440 to the inch, and the field shows two decimals.
    EXPECT_EQ(s.text(kWholeDefault), "0.62");
    EXPECT_EQ(s.at(kWholeRadioEven).checked, BST_CHECKED);
    EXPECT_EQ(s.text(kWholeRadioDefault), "Use Default for All and Adjust Table Width");
    EXPECT_EQ(tbWidthsOf(t), (std::vector<int32_t>{300, 300, 400}));
    EXPECT_TRUE(g_undone.empty());
    EXPECT_EQ(g_modified, 0);
}

TEST_F(TbWholeSize, ATableBeingEditedOrAnotherObjectIsLeftAlone)
{
    make();
    ASSERT_TRUE(tbOpenEdit(t));
    const std::string before = tbRecordBytes(t);
    // No dialog is scripted in this test; the command has to return 0 without needing one.
    EXPECT_EQ(tbAllColWidthCmd(nullptr, t), 0);
    EXPECT_EQ(tbRecordBytes(t), before);
    tbCloseEdit();
    EXPECT_EQ(tbAllRowHeightCmd(nullptr, nullptr), 0);
    EXPECT_TRUE(g_undone.empty());
}

TEST_F(TbWholeSize, AFailedAllocationLeavesTheTableAsItWasAndDropsTheStep)
{
    make();
    const std::string before = tbRecordBytes(t);
    {
        // One undisturbed run supplies the bytes of a finished change for the loop to compare
        // with. The scope ends this driver before the loop makes its own.
        DialogDriver d({DlgStep().press(kWholeOk)});
        ASSERT_EQ(tbAllColWidthCmd(nullptr, t), 2);
    }
    const std::string after = tbRecordBytes(t);
    gmFree(t);
    int failed = 0, done = 0;
    // The failing allocation moves along the command. Early values of n stop it, later ones lie
    // beyond what it allocates, and the two counts at the end make sure that both happened.
    for (int n = 1; n < 16; ++n) {
        make();
        g_undone.clear();
        g_dropped = 0;
        DialogDriver d({DlgStep().press(kWholeOk)});
        gmFailAfter(n);
        const int option = tbAllColWidthCmd(nullptr, t);
        gmFailAfter(0);
        // All or nothing: the record equals either the finished table or the untouched one.
        EXPECT_EQ(tbRecordBytes(t), option ? after : before) << n;
        // A step that was recorded for a change that did not happen is gone.
        EXPECT_EQ(g_dropped, !option && !g_undone.empty() ? 1 : 0) << n;
        EXPECT_EQ(tbGetEditTable(), nullptr) << n;
        failed += !option;
        done += option != 0;
        gmFree(t);
        t = nullptr;
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(done, 0);
}
}  // namespace
