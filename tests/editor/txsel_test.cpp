// Positions and the selection of the open edit: offsets and their order,
// setters in text order, Cut and Copy following the selection, the format
// of a selection, word selection, the highlight's rectangles, and the drag
// loop with its auto-scroll and its ends.
#include "tests/editor/txedit_fixture.h"
#include "editor/txword.h"
#include "richtext/txcode.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {
using TxSel = TxEditFixture;

// Checks how the open edit turns offsets into positions and how its selection is set, measured,
// extended and dragged. Each test opens "Growing" with a text of its own, so the expected offsets
// can be counted by hand; codes and objects count with all their bytes. A position is a line and a
// byte offset within it, and the selection keeps its two ends in text order, with a separate mark
// for the end the caret stands at. The drag tests post their mouse messages first, because
// txDragSelect takes them from the queue itself and returns when the drag is over.
TEST_F(TxSel, OffsetsAndPositionsBothWays)
{
    open("Growing", "ab\rcd\r");
    ASSERT_EQ(3, lineCount());  // an empty line follows the final return
    struct Case {
        int32_t offset;
        int line;
        int32_t at;
    } cases[] = {
        {0, 0, 0}, {2, 0, 2},
        {3, 1, 0},   // the count of a line ending in a return: the next line's start
        {5, 1, 2}, {6, 2, 0},
        {-7, 0, 0},  // negative: the text start
    };
    for (const Case& c : cases) {
        TxPos p = {};
        ASSERT_EQ(1, txOffsetToPos(c.offset, &p)) << c.offset;
        EXPECT_EQ(txLineAt(c.line), p.line) << c.offset;
        EXPECT_EQ(c.at, p.offset) << c.offset;
    }
    // "ab" and its return take three bytes, so offset 1 of the second line is 3 + 1 = 4.
    EXPECT_EQ(4, txPosToOffset(pos(1, 1)));
    EXPECT_EQ(-1, txComparePos(pos(0, 2), pos(1, 0)));
    EXPECT_EQ(1, txComparePos(pos(1, 1), pos(1, 0)));
    EXPECT_EQ(0, txComparePos(pos(1, 1), pos(1, 1)));
}

TEST_F(TxSel, BeyondTheTextAnEmptyLineIsAppended)
{
    open("Growing", "ab\rcd\r");
    // Without the empty last line the text ends in a hard return.
    txDeleteLine(txGetLastLine());
    ASSERT_EQ(2, lineCount());
    TxPos p = {};
    // Offset 6 is just past the second return, 3 + 3, where no line is left to hold it. The call
    // makes an empty one, and the count goes from 2 to 3.
    ASSERT_EQ(1, txOffsetToPos(6, &p));
    EXPECT_EQ(3, lineCount());
    EXPECT_EQ(txGetLastLine(), p.line);
    EXPECT_EQ(0, p.offset);
}

TEST_F(TxSel, SettersStoreTextOrderAndDriveCutAndCopy)
{
    open("Growing", "one\rtwo");
    // The ends are given backwards on purpose; what is read back has to be in text order.
    txSetSel(pos(1, 2), pos(0, 1));
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(txLineAt(0), a.line);
    EXPECT_EQ(1, a.offset);
    EXPECT_EQ(txLineAt(1), b.line);
    EXPECT_EQ(2, b.offset);
    int32_t lo, hi;
    EXPECT_EQ(1, txGetSelOffsets(&lo, &hi));
    EXPECT_EQ(1, lo);
    // The first line is four bytes with its return, so offset 2 of the second is 4 + 2 = 6.
    EXPECT_EQ(6, hi);
    // Equal ends count as no selection, and both offsets are then answered as -1.
    txSetSel(pos(0, 1), pos(0, 1));
    EXPECT_EQ(0, txHasSelection());
    EXPECT_EQ(0, txGetSelOffsets(&lo, &hi));
    EXPECT_EQ(-1, lo);
    EXPECT_EQ(-1, hi);
    txSetSel(pos(0, 0), pos(0, 2));
    txClearSel();
    // One entry per call above: a real range switches Cut and Copy on, while equal ends or a clear
    // switches them off.
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0}), TxHostLog::get().cutCopy);
}

TEST_F(TxSel, SelectionFormatTurnsOffWhatAnOffCodeInsideTurnsOff)
{
    open("Growing", Rt().code(kTxBoldOn).t("ab").code(kTxBoldOff).t("cd").s());
    // bold-on 0..4, "ab" 5..6, bold-off 7..11, "cd" 12..13
    struct Case {
        // The range 5 to 7 holds just "ab" and is bold, 700. From 6 to 12 the only letter is the
        // bold "b", yet the bold-off code inside the range makes the answer 400.
        int32_t from, to;
        int32_t weight;
    } cases[] = {{5, 7, 700}, {5, 14, 400}, {12, 14, 400}, {6, 12, 400}};
    for (const Case& c : cases) {
        txSetSel(pos(0, c.from), pos(0, c.to));
        TxFmtState st;
        txGetSelFormat(&st);
        EXPECT_EQ(c.weight, st.font.lfWeight) << c.from << ".." << c.to;
    }
}

TEST_F(TxSel, AWordIsTakenWithTheBlanksAfterIt)
{
    open("Growing", "one-two three");
    struct Case {
        // The start is looked for back to the hyphen, but the end runs past it to the blanks. A
        // click at 1 thus takes "one-two ", 0 to 8, a click at 5 takes "two ", 4 to 8, and a click
        // at 10 takes "three", which ends with the text.
        int32_t click, start, end;
    } cases[] = {{1, 0, 8}, {5, 4, 8}, {10, 8, 13}};
    for (const Case& c : cases) {
        txSelectWord(host, pos(0, c.click));
        TxPos a, b;
        ASSERT_EQ(1, txGetSelRange(&a, &b)) << c.click;
        EXPECT_EQ(c.start, a.offset) << c.click;
        EXPECT_EQ(c.end, b.offset) << c.click;
        EXPECT_EQ(c.end, txGetCaretOffset());
        EXPECT_EQ(0, txCaretAtSelStart());
        // Still one after several words: a new selection replaces the old entry instead of adding
        // to it.
        EXPECT_EQ(1, txSelCacheCount());
    }
}

TEST_F(TxSel, NextWordCrossesAReturnPastTheCodesThatOpenTheLine)
{
    open("Growing", Rt().t("ab\r").code(kTxBoldOn).t("cd").s());
    // The position is just before the return. The next word opens the second line behind a
    // five-byte code, hence offset 5 there.
    TxPos p = pos(0, 2);
    ASSERT_EQ(1, txNextWordPos(&p));
    EXPECT_EQ(txLineAt(1), p.line);
    EXPECT_EQ(5, p.offset);
    // Offset 7 is the end of the text, 5 + 2, so there is no further word and the answer is 0.
    p = pos(1, 7);
    EXPECT_EQ(0, txNextWordPos(&p));
}

TEST_F(TxSel, HighlightHasARectanglePerLine)
{
    open("Growing", "abc\rdef\rghi");
    txSetSel(pos(0, 1), pos(2, 2));
    // One more than the three lines need, so a fourth rectangle would show in the count and not
    // overrun the array.
    RECT r[4];
    ASSERT_EQ(3, txRangeRects(pos(0, 1), pos(2, 2), r, 4));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(txLineTop(txLineAt(i)), r[i].top) << i;
        EXPECT_EQ(txLineBottom(txLineAt(i)), r[i].bottom) << i;
    }
    EXPECT_EQ(txOffsetX(txLineAt(0), 1), r[0].left);
    EXPECT_EQ(txOffsetX(txLineAt(2), 2), r[2].right);
    // Equal ends: no width, at the frame's left edge.
    RECT f;
    txGetFrameRect(&f);
    ASSERT_EQ(1, txRangeRects(pos(1, 2), pos(1, 2), r, 4));
    EXPECT_EQ(f.left, r[0].left);
    EXPECT_EQ(f.left, r[0].right);
}

// ---- dragging ----

// A packed client point of a page point.
LPARAM selClientPoint(int32_t x, int32_t y)
{
    POINT p = {x, y};
    // The edit's own DC does the conversion, so the point allows for its mapping; an edit must be
    // open.
    LPtoDP(txGetEditDC(), &p, 1);
    return MAKELPARAM(p.x, p.y);
}

TEST_F(TxSel, ADragBelowTheWindowScrollsALinePerStep)
{
    std::string many;
    for (int i = 0; i < 60; ++i) many += "line " + std::to_string(i) + "\r";
    open("Growing", many);
    RECT client;
    GetClientRect(host, &client);
    RECT page = client;
    // The rectangle is passed as its two corner points, which turns the client area into page
    // units.
    DPtoLP(txGetEditDC(), reinterpret_cast<POINT*>(&page), 2);
    // The last line wholly in the window.
    GmHandle last = txLastVisibleLine(&page);
    ASSERT_NE(nullptr, last);
    const int32_t lastIndex = txLineIndex(last);
    // Makes sure that lines are left below the window for all three scroll steps.
    ASSERT_LT(lastIndex + 4, lineCount());
    // Each move lies 30 pixels below the window and causes one scroll of at most a line. The
    // button-up at the same place ends the drag without a fourth.
    for (int i = 0; i < 3; ++i)
        PostMessageA(host, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, client.bottom + 30));
    PostMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(40, client.bottom + 30));
    txDragSelect(host, pos(0, 1));
    const std::vector<int32_t>& s = TxHostLog::get().scrolls;
    ASSERT_EQ(3u, s.size());
    for (int32_t d : s) {
        EXPECT_GT(d, 0);
        EXPECT_LE(d, txLineHeight(txLineAt(0)));
    }
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(txLineAt(0), a.line);
    EXPECT_EQ(1, a.offset);
    // Three steps of one line each carry the moving end three lines past the last one that was
    // visible.
    EXPECT_EQ(lastIndex + 3, txLineIndex(b.line));
    EXPECT_EQ(nullptr, GetCapture());
    // The caret stands at the moving end, the undo step is gone.
    EXPECT_EQ(b.line, txGetCaretLine());
    EXPECT_EQ(0, txCaretAtSelStart());
    EXPECT_EQ(0, TxHostLog::get().undoButton.back());
}

TEST_F(TxSel, ADragBackOverTheAnchorPutsTheCaretAtTheStart)
{
    open("Growing", "abcdefgh");
    // Twenty page units below the line's top, so that the point falls within the line.
    const int32_t y = txLineTop(txLineAt(0)) + 20;
    PostMessageA(host, WM_MOUSEMOVE, MK_LBUTTON, selClientPoint(txOffsetX(txLineAt(0), 2), y));
    PostMessageA(host, WM_LBUTTONUP, 0, selClientPoint(txOffsetX(txLineAt(0), 2), y));
    // The anchor at 6 stays while the mouse goes to 2. The range is stored as 2 to 6, and the mark
    // at its start tells that the caret is there.
    txDragSelect(host, pos(0, 6));
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(2, a.offset);
    EXPECT_EQ(6, b.offset);
    EXPECT_EQ(1, txCaretAtSelStart());
    EXPECT_EQ(2, txGetCaretOffset());
}

TEST_F(TxSel, ADragOverCodesOnlyCollapsesOnTheCaretSide)
{
    open("Growing", Rt().t("ab").code(kTxBoldOn).code(kTxItalicOn).t("cd").s());
    const int32_t y = txLineTop(txLineAt(0)) + 20;
    // From the start of the codes to their end: nothing but codes.
    PostMessageA(host, WM_LBUTTONUP, 0, selClientPoint(txOffsetX(txLineAt(0), 2), y));
    txDragSelect(host, pos(0, 2));
    // A range of codes holds nothing that could be shown as selected, so it has to end as no
    // selection.
    EXPECT_EQ(0, txHasSelection());
}

TEST_F(TxSel, AButtonUpSeenInAMoveEndsTheDrag)
{
    open("Growing", "abcdefgh");
    const int32_t y = txLineTop(txLineAt(0)) + 20;
    PostMessageA(host, WM_MOUSEMOVE, MK_LBUTTON, selClientPoint(txOffsetX(txLineAt(0), 4), y));
    // The button came up where this window did not see it.
    PostMessageA(host, WM_MOUSEMOVE, 0, selClientPoint(txOffsetX(txLineAt(0), 7), y));
    txDragSelect(host, pos(0, 1));
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(1, a.offset);
    EXPECT_EQ(4, b.offset);
    EXPECT_EQ(nullptr, GetCapture());
}

// A global, because the hook procedure gets no argument of the test's own. While it is null the
// hook just passes messages on.
HWND g_taker;

// Another window takes the capture as the loop takes its next mouse
// message, as a dialog coming up would.
LRESULT CALLBACK takeCaptureHook(int code, WPARAM wp, LPARAM lp)
{
    const MSG* m = reinterpret_cast<const MSG*>(lp);
    // PM_REMOVE limits this to messages really taken from the queue, so a mere peek does not move
    // the capture.
    if (code == HC_ACTION && wp == PM_REMOVE && m->message == WM_MOUSEMOVE && g_taker) SetCapture(g_taker);
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(TxSel, ALostCaptureEndsTheDrag)
{
    open("Growing", "abcdefgh");
    g_taker = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, g_taker);
    // Hooks this thread alone, the one that runs the drag loop, so no module handle is needed.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, takeCaptureHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    const int32_t y = txLineTop(txLineAt(0)) + 20;
    // No button-up follows: only the lost capture can end the loop.
    PostMessageA(host, WM_MOUSEMOVE, MK_LBUTTON, selClientPoint(txOffsetX(txLineAt(0), 3), y));
    txDragSelect(host, pos(0, 1));
    // Removed before the checks, since a failing ASSERT returns at once and would leave the hook
    // in place.
    UnhookWindowsHookEx(hook);
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(1, a.offset);
    EXPECT_EQ(3, b.offset);
    // The end of the drag must not release a capture that by now belongs to another window.
    EXPECT_EQ(g_taker, GetCapture());
    ReleaseCapture();
    DestroyWindow(g_taker);
    g_taker = nullptr;
}

TEST_F(TxSel, ShiftExtensionShrinksFromTheCaretEnd)
{
    open("Growing", "abcdefgh");
    txSetSel(pos(0, 2), pos(0, 6));
    txSetCaretAtSelStart(0);
    caretAt(0, 6);
    txExtendSel(host, VK_LEFT);
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(2, a.offset);
    EXPECT_EQ(5, b.offset);
    // The caret end goes from 5 to 1 and passes the fixed end at 2 on the way. The range turns
    // over to 1 to 2, with the caret now at its start.
    for (int i = 0; i < 4; ++i) txExtendSel(host, VK_LEFT);
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(1, a.offset);
    EXPECT_EQ(2, b.offset);
    EXPECT_EQ(1, txCaretAtSelStart());
}

TEST_F(TxSel, PosOfCharSkipsCodesAndObjects)
{
    open("Growing", Rt().t("a").code(kTxBoldOn).t("b").obj(kTxObjSymbol, "xy").t("c").s());
    TxPos p = pos(0, 0);
    ASSERT_EQ(1, txPosOfChar(host, &p, 2));
    // Two characters from the start are "a" and "b", with the five-byte code between them: 1 + 5 +
    // 1 = 7.
    EXPECT_EQ(1 + 5 + 1, p.offset);
    ASSERT_EQ(1, txPosOfChar(host, &p, 1));
    // The next character is "c". The object's seven bytes are passed over without being counted,
    // which gives 7 + 7 + 1 = 15.
    EXPECT_EQ(1 + 5 + 1 + 7 + 1, p.offset);
    // Asking for more characters than are left answers 0 and leaves the position on the last line.
    EXPECT_EQ(0, txPosOfChar(host, &p, 5));
    EXPECT_EQ(txGetLastLine(), p.line);
}
}  // namespace
