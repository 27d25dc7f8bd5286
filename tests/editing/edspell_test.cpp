// The spell-check command of the page view without an open edit: which
// objects are checked and in what order, what is skipped, the cancel, the
// closing messages and the refusal, with the per-object check recorded.
#include "tests/editing/edtest_util.h"
#include <string>
#include <vector>
#include "editing/edcmd.h"
#include "editing/edspell.h"
#include "editing/selcur.h"
#include "model/obgroup.h"
#include "model/objtypes.h"
#include "richtext/txattr.h"
#include "tests/support/msgrecorder.h"

namespace {
// Shared by the replacement check and the tests: the handles in the order they were checked. SetUp
// empties it, and a test that runs several cases must empty it between them.
std::vector<GmHandle> g_checked;
GmHandle g_cancelAt = nullptr;
// Overwritten at each check, so after a run it holds the selection seen by the last one. SetUp
// does not reset it, so it means something only once a check has run.
GmHandle g_selectedWhenChecked = nullptr;

// Takes the place of the real per-object check, so no text is examined. It reports a cancel only
// for the object in g_cancelAt; while that is null, no real handle matches and the walk runs to
// its end.
int recordCheck(HWND ws, GmHandle obj, bool* cancelled)
{
    g_checked.push_back(obj);
    g_selectedWhenChecked = wsGetSelObj(ws);
    *cancelled = obj == g_cancelAt;
    return 1;
}

GmHandle label(const char* text)
{
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Arial");
    return txNewSimpleTextWith(nullptr, &lf, 4, 0, 0, text);
}

// Starts with its own line break because it is appended directly to the completed or the cancelled
// message.
const char kNote[] = "\r\nNote that table and text inside group objects were not checked.";

struct SpellCommand : ActiveView {
    MsgRecorder boxes;
    EdSpellObjFn saved = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        g_checked.clear();
        g_cancelAt = nullptr;
        // The setter hands back the function it replaces, which TearDown needs to put back.
        saved = edSetSpellObjFn(recordCheck);
    }
    void TearDown() override
    {
        // The hook outlives the fixture, so without this later tests in the same process would
        // still run the recorder.
        edSetSpellObjFn(saved);
        ActiveView::TearDown();
    }
    // Appends a text to the page without selecting it; y is the centre of the box, not its top.
    GmHandle text(int32_t y)
    {
        GmHandle h = boxObj(kObtText, 2000, y, 1440, 360);
        wsAppendObj(view, h);
        return h;
    }
};
}  // namespace

TEST_F(SpellCommand, NothingSelectedChecksBothTextsAndNotesTheTable)
{
    GmHandle first = text(1000);
    // Placed between the two texts to show that the walk passes over a table and goes on, while
    // still remembering it for the note.
    wsAppendObj(view, boxObj(kObtTable, 4000, 4000, 2000, 1000));
    GmHandle second = text(3000);
    wsAppendObj(view, boxObj(kObtRectangle, 6000, 6000, 500, 500));
    edCommand(view, nullptr, kEdCmdSpellCheck, 0);
    ASSERT_EQ(g_checked.size(), 2u);
    EXPECT_EQ(g_checked[0], first);
    EXPECT_EQ(g_checked[1], second);
    // The last object checked was already selected when its check ran, so the walk selects first
    // and checks second.
    EXPECT_EQ(g_selectedWhenChecked, second);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, std::string("Spell check completed.") + kNote);
}

TEST_F(SpellCommand, TextsAndLabelsOnlyEndWithoutTheNote)
{
    GmHandle a = text(1000);
    GmHandle b = label("Label");
    ASSERT_NE(b, nullptr);
    wsAppendObj(view, b);
    // Starts as true so that the expectation below proves the command itself clears it.
    bool cancelled = true;
    EXPECT_EQ(edSpellCheckCmd(view, nullptr, true, &cancelled), 1);
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(g_checked.size(), 2u);
    EXPECT_EQ(g_checked[0], a);
    EXPECT_EQ(g_checked[1], b);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Spell check completed.");
    // Without the report flag nothing is shown.
    boxes.clear();
    EXPECT_EQ(edSpellCheckCmd(view, nullptr, false, nullptr), 1);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SpellCommand, GroupsCountTheirTextsTablesAndBlocksAsSkipped)
{
    // The flag says whether a member of that type, unchecked inside its group, brings the note.
    // The ellipse beside it never does, so the rectangle case is a group with nothing to report.
    const struct {
        int16_t member;
        bool skipped;
    } cases[] = {{kObtText, true}, {kObtTable, true}, {kObtReport, true}, {kObtSimpleField, true},
                 {kObtRectangle, false}};
    for (const auto& c : cases) {
        GmHandle m1 = boxObj(c.member, 1000, 1000, 500, 500);
        GmHandle m2 = boxObj(kObtEllipse, 2000, 2000, 500, 500);
        GmHandle group = obMakeGroup(kObtGroup, m1, m2, nullptr);
        obGetGroupRect(nullptr, group);
        wsAppendObj(view, group);
        boxes.clear();
        g_checked.clear();
        // The result is 0 even where the message says completed: it follows whether an object was
        // checked, not which message was shown.
        EXPECT_EQ(edSpellCheckCmd(view, nullptr, true, nullptr), 0) << c.member;
        EXPECT_TRUE(g_checked.empty());
        ASSERT_EQ(boxes.realBoxes(), 1u) << c.member;
        EXPECT_EQ(boxes.last().text, c.skipped ? std::string("Spell check completed.") + kNote
                                               : std::string("There's nothing to check."))
            << c.member;
        // Each case needs an empty page. A group left behind with a text or table in it would
        // bring the note into the final rectangle case.
        wsRemoveObj(view, group);
        obFreeTree(group);
    }
}

TEST_F(SpellCommand, AnEmptyPageHasNothingToCheck)
{
    EXPECT_EQ(edSpellCheckCmd(view, nullptr, true, nullptr), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "There's nothing to check.");
}

TEST_F(SpellCommand, ACancelStopsTheWalk)
{
    GmHandle a = text(1000);
    wsAppendObj(view, boxObj(kObtTable, 4000, 4000, 2000, 1000));
    text(3000);
    // Cancels at the first text, so the second is never recorded. The note still appears although
    // the table was appended behind the cancelled text.
    g_cancelAt = a;
    bool cancelled = false;
    edSpellCheckCmd(view, nullptr, true, &cancelled);
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(g_checked.size(), 1u);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, std::string("Spell check cancelled.") + kNote);
}

TEST_F(SpellCommand, ASelectedRectangleBeepsWithTheMessage)
{
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    selSelectObj(view, rect);
    edCommand(view, rect, kEdCmdSpellCheck, 0);
    EXPECT_EQ(boxes.beeps(), 1u);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Spell check command works on text or label object only.");
    EXPECT_TRUE(g_checked.empty());
}

TEST_F(SpellCommand, ASelectedTextPostsItsEditThenTheCheck)
{
    GmHandle t = text(1000);
    selSelectObj(view, t);
    MSG m;
    // Throws away commands already queued, so that what is collected below was posted by the spell
    // check alone.
    while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    EXPECT_EQ(edSpellCheckCmd(view, t, true, nullptr), 1);
    // The messages are taken out and not dispatched, so neither command runs; that is why nothing
    // is recorded as checked.
    std::vector<std::pair<int, LPARAM>> posted;
    while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) posted.push_back({LOWORD(m.wParam), m.lParam});
    ASSERT_EQ(posted.size(), 2u);
    // The order matters: the edit has to open before the check that works in it arrives.
    EXPECT_EQ(posted[0].first, 700);
    EXPECT_EQ(posted[1].first, 719);
    EXPECT_EQ(posted[1].second, 1);
    EXPECT_TRUE(g_checked.empty());
    EXPECT_EQ(boxes.count(), 0u);
}
