// Tab stops of the edited text: the stops on the rulers while an edit is
// open, the caret's moves to them by Tab and Shift+Tab, markers moved on the
// rulers taken as the frame and the stops (and refused when too few or
// without memory), the saved stops restored, and "Tab Spacing".
#include "tests/editor/txparaedit.h"
#include "editor/txanywnd.h"
#include "editor/txcaret.h"
#include "editor/txeditpos.h"
#include "editor/txgeom.h"
#include "editor/txreflow.h"
#include "editor/txtabs.h"
#include "editor/txundo.h"
#include "richtext/txtext.h"
#include "foundation/valdlg.h"
#include "model/objgeom.h"
#include "richtext/txformat.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace paratest;

namespace {
const std::vector<int32_t> kStops = {0, 720, 1440, 2160, 2880, 3000};
const std::vector<std::string> kTabsWrapped = {"This paragraph wraps ", "inside a fixed frame three ",
                                           "thousand twips wide, line ", "after line.\r", "A second paragraph ",
                                           "follows."};
// The sample's paragraph in a frame 2280 twips wide.
const std::vector<std::string> kNarrow = {"This paragraph ", "wraps inside a fixed ", "frame three thousand ",
                                          "twips wide, line after ", "line.\r", "A second paragraph ", "follows."};

int32_t objWidth(GmHandle obj)
{
    PageRect r;
    obGetRect(obj, &r);
    return r.right - r.left;
}

int32_t caretX() { return txOffsetX(txGetCaretLine(), txGetCaretOffset()) - 4320; }
}  // namespace

TEST_F(ParaEdit, TheEditShowsItsFrameAndStopsOnTheRulersUntilItCloses)
{
    open("Wrapped");
    EXPECT_EQ(kStops, table());
    EXPECT_EQ(std::vector<int32_t>({4320, 5040, 5760, 6480, 7200, 7320}), rulers().marks[kTxRulerH]);
    EXPECT_EQ(720, rulers().step[kTxRulerH]);
    EXPECT_EQ(std::vector<int32_t>({720, 2340}), rulers().marks[kTxRulerV]);
    EXPECT_EQ(1, rulers().shown[kTxRulerH]);
    EXPECT_EQ(0, rulers().shown[kTxRulerV]);
    EXPECT_EQ(1, rulers().movable[kTxRulerH]);
    EXPECT_TRUE(txIsTabRulerOn());
    txCloseEdit(host);
    EXPECT_TRUE(rulers().marks[kTxRulerH].empty());
    EXPECT_TRUE(rulers().marks[kTxRulerV].empty());
    EXPECT_EQ(0, rulers().shown[kTxRulerH]);
}

TEST_F(ParaEdit, NextAndPreviousStopsFollowTheTable)
{
    open("Wrapped");
    struct Row { int32_t x, next, prev; };
    const Row rows[] = {
        {-5, 0, 0},   {0, 720, 0},     {100, 720, 0},     {720, 1440, 720}, {1000, 1440, 720},
        {2999, 3000, 2880}, {3000, 3001, 3000}, {5000, 5001, 3000},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.next, txNextTabStop(r.x)) << r.x;
        EXPECT_EQ(r.prev, txPrevTabStop(r.x)) << r.x;
    }
    // Without a table the caret stays where it is.
    RECT f = frame();
    txSetTabRuler(host, &f, nullptr, 0, 720);
    EXPECT_EQ(55, txNextTabStop(55));
    EXPECT_EQ(0, txPrevTabStop(55));
}

TEST_F(ParaEdit, TabAndShiftTabMoveTheCaretToStopsOrOutOfACell)
{
    open("Wrapped");
    GmHandle first = txGetFirstLine();
    // Overwrite mode: Tab moves to the first character at or past the stop.
    txSetInsertMode(0);
    txSetCaret(first, 0);
    txSetCaretLine(first);
    EXPECT_EQ(1, txTabKeyShift(host, false));
    EXPECT_EQ(first, txGetCaretLine());
    EXPECT_EQ(7, txGetCaretOffset());
    EXPECT_GE(caretX(), 720);
    EXPECT_LT(txOffsetX(first, 6) - 4320, 720);
    // Shift+Tab before the first stop: the frame's start; the undo step goes.
    txRecordUndo(kTxUndoTyping);
    txSetCaret(first, 3);
    EXPECT_EQ(1, txTabKeyShift(host, true));
    EXPECT_EQ(0, txGetCaretOffset());
    EXPECT_FALSE(txCanUndo());
    // At the line's end Tab goes on to the next line.
    txSetCaret(first, txLineLen(first));
    EXPECT_EQ(1, txTabKeyShift(host, false));
    EXPECT_EQ(txNextLineRec(first), txGetCaretLine());
    EXPECT_EQ(0, txGetCaretOffset());
    // Insert mode types the tab character.
    txSetInsertMode(1);
    EXPECT_EQ(1, txTabKeyShift(host, false));
    // The tab is a blank the paragraph may wrap after: re-wrapped, it ends
    // the first line.
    EXPECT_EQ(std::string("This paragraph wraps \t"), bytesOf(first));
    EXPECT_EQ(std::string("inside a fixed frame three "), bytesOf(txNextLineRec(first)));

    // In a table cell Tab and Shift+Tab ask the owner for the next or the
    // previous cell.
    txSetEditFlags(txGetEditFlags() | kTxEfCell);
    MSG m;
    while (PeekMessageA(&m, host, kTxMsgEndEdit, kTxMsgEndEdit, PM_REMOVE)) {}
    for (bool shift : {false, true}) {
        EXPECT_EQ(1, txTabKeyShift(host, shift));
        ASSERT_TRUE(PeekMessageA(&m, host, kTxMsgEndEdit, kTxMsgEndEdit, PM_REMOVE));
        EXPECT_EQ(shift ? 2u : 1u, m.wParam);
    }
}

TEST_F(ParaEdit, RulerMarkersBecomeTheFrameAndTheStopsAndUndoPutsThemBack)
{
    open("Wrapped");
    GmHandle obj = txGetEditObj();
    const int32_t width = objWidth(obj);
    struct Row { const char* what; std::vector<int32_t> marks; RECT frame; std::vector<int32_t> stops; };
    const Row rows[] = {
        // The right edge pulled 720 in: the stop past it went with it.
        {"right", {4320, 5040, 5760, 6480, 6600}, {4320, 720, 6600, 2340}, {0, 720, 1440, 2160, 2280}},
        // The left edge pulled 720 in onto the first stop: every stop moves
        // by as much against the frame.
        {"left", {5040, 5760, 6480, 7200, 7320}, {5040, 720, 7320, 2340}, {0, 720, 1440, 2160, 2280}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        rulers().marks[kTxRulerH] = r.marks;
        txClearModified();
        EXPECT_EQ(1, txOnRulerH(host));
        const RECT f = frame();
        EXPECT_EQ(r.frame.left, f.left);
        EXPECT_EQ(r.frame.right, f.right);
        EXPECT_EQ(r.frame.top, f.top);
        EXPECT_EQ(r.stops, table());
        EXPECT_EQ(kNarrow, texts());
        EXPECT_EQ(width - 720, objWidth(obj));
        EXPECT_EQ(kTxUndoRulerH, txGetUndoKind());
        EXPECT_TRUE(txIsModified());
        // The frame grew to the seven lines.
        EXPECT_EQ(720 + txLinesHeight(txGetFirstLine()), f.bottom);

        txRestoreTabsH(host);
        EXPECT_EQ(kStops, table());
        const RECT back = frame();
        EXPECT_EQ(4320, back.left);
        EXPECT_EQ(7320, back.right);
        EXPECT_EQ(kTabsWrapped, texts());
        EXPECT_EQ(std::vector<int32_t>({4320, 5040, 5760, 6480, 7200, 7320}), rulers().marks[kTxRulerH]);
        EXPECT_EQ(width, objWidth(obj));
        txDropUndo(host, true);
    }
}

TEST_F(ParaEdit, TooFewMarkersChangeNothingAndDropTheStep)
{
    MsgRecorder rec;
    open("Wrapped");
    const std::vector<int32_t> shown = rulers().marks[kTxRulerH];
    for (std::vector<int32_t> marks : {std::vector<int32_t>{4320}, std::vector<int32_t>{}}) {
        LeakCheck leaks;
        rulers().marks[kTxRulerH] = marks;
        EXPECT_EQ(0, txOnRulerH(host));
        EXPECT_EQ(kStops, table());
        EXPECT_EQ(7320, frame().right);
        EXPECT_EQ(kTabsWrapped, texts());
        EXPECT_EQ(0, txGetUndoKind());
        EXPECT_FALSE(txIsModified());
        // The ruler shows the frame and the stops as they still are.
        EXPECT_EQ(shown, rulers().marks[kTxRulerH]);
        EXPECT_EQ(0, leaks.delta());
    }
    rulers().marks[kTxRulerV] = {720};
    EXPECT_EQ(0, txOnRulerV(host));
    EXPECT_EQ(std::vector<int32_t>({720, 2340}), rulers().marks[kTxRulerV]);
    EXPECT_EQ(0u, rec.count());
}

TEST_F(ParaEdit, WithoutMemoryARulerChangeLeavesFrameStopsAndTextAsTheyWere)
{
    MsgRecorder rec;
    auto reopen = [&] {
        reload();
        open("Wrapped");
    };
    reopen();
    int failures = 0;
    for (int n = 1; n < 120; ++n) {
        SCOPED_TRACE(n);
        rulers().marks[kTxRulerH] = {4320, 5040, 5760, 6480, 6600};
        rec.clear();
        LeakCheck leaks;
        gmFailAfter(n);
        const int done = txOnRulerH(host);
        gmFailAfter(0);
        if (rec.count() == 0) {
            EXPECT_EQ(1, done);
            EXPECT_EQ(kNarrow, texts());
            break;
        }
        if (done) {
            reopen();
            continue;
        }
        ++failures;
        EXPECT_EQ(kStops, table());
        EXPECT_EQ(7320, frame().right);
        EXPECT_EQ(kTabsWrapped, texts());
        EXPECT_EQ(0, txGetUndoKind());
        EXPECT_EQ(0, leaks.delta());
    }
    EXPECT_GE(failures, 3);
}

TEST_F(ParaEdit, TheVerticalRulerMovesTopAndBottomButKeepsRoomForTheText)
{
    open("Wrapped");
    rulers().marks[kTxRulerV] = {1000, 3000};
    EXPECT_EQ(1, txOnRulerV(host));
    EXPECT_EQ(1000, frame().top);
    EXPECT_EQ(3000, frame().bottom);
    EXPECT_EQ(kTxUndoRulerV, txGetUndoKind());
    txRestoreTabsV(host);
    EXPECT_EQ(720, frame().top);
    EXPECT_EQ(2340, frame().bottom);
    // Pulled up over the text: the bottom goes down to fit the six lines.
    rulers().marks[kTxRulerV] = {720, 800};
    EXPECT_EQ(1, txOnRulerV(host));
    EXPECT_EQ(2340, frame().bottom);
    EXPECT_EQ(std::vector<int32_t>({720, 2340}), rulers().marks[kTxRulerV]);
}

TEST_F(ParaEdit, TabSpacingTakesOnlyATenthToTwoUnitsAndBuildsARegularTable)
{
    MsgRecorder rec;
    open("Wrapped");
    // Stops of the user's own first.
    rulers().marks[kTxRulerH] = {4320, 4500, 6000, 7320};
    ASSERT_EQ(1, txOnRulerH(host));
    const std::vector<int32_t> own = {0, 180, 1680, 3000};
    ASSERT_EQ(own, table());
    for (const char* refused : {"0.05", "2.1"}) {
        SCOPED_TRACE(refused);
        rec.clear();
        DialogDriver d({dlgSetPress(kValEdit, refused, kValOk)});
        EXPECT_EQ(0, txTabSpacingDlg(host));
        EXPECT_EQ("Tab Spacing", d.seen(0).before.caption);
        EXPECT_EQ("inches", d.seen(0).before.text(kValPrompt));
        EXPECT_EQ(own, table());
        EXPECT_EQ(720, txGetTabSpacing());
        EXPECT_EQ(1u, rec.beeps());
    }
    DialogDriver cancel({dlgPress(kValCancel)});
    EXPECT_EQ(0, txTabSpacingDlg(host));
    EXPECT_EQ("0.50", cancel.seen(0).before.text(kValEdit));
    EXPECT_EQ(own, table());

    DialogDriver ok({dlgSetPress(kValEdit, "0.5", kValOk)});
    EXPECT_NE(0, txTabSpacingDlg(host));
    EXPECT_EQ(kStops, table());
    EXPECT_EQ(720, txGetTabSpacing());
    EXPECT_EQ(std::vector<int32_t>({4320, 5040, 5760, 6480, 7200, 7320}), rulers().marks[kTxRulerH]);
    {
        GmLock<ObjRec> r(txGetEditObj());
        EXPECT_EQ(720, txFormatOf(r.get())->tabSpacing);
    }
    DialogDriver quarter({dlgSetPress(kValEdit, "0.25", kValOk)});
    EXPECT_NE(0, txTabSpacingDlg(host));
    EXPECT_EQ(std::vector<int32_t>({0, 360, 720, 1080, 1440, 1800, 2160, 2520, 2880, 3000}), table());
    EXPECT_EQ(kTabsWrapped, texts());
}
