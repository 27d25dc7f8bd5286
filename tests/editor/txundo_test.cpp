// The one undo step of the open edit: runs of typing undone at once, a
// caret move breaking a run, a run that replaced a selection, clearing the
// text, an empty text, Undo twice, the object's colours and a format change
// over several lines.
#include "tests/editor/txedit_fixture.h"
#include "editor/txeditpos.h"
#include "editor/txspan.h"
#include "model/obj.h"
#include "richtext/txcode.h"
#include "tests/richtext/rtbuild.h"

namespace {
using TxUndoStep = TxEditFixture;

// The caret starts at offset 0, so the typing lands in front of abc. The three characters share
// one step, which is why a single undo removes them all and leaves nothing further to undo.
TEST_F(TxUndoStep, ThreeTypedCharactersGoAtOnce)
{
    open("Growing", "abc");
    type("xyz");
    EXPECT_EQ("xyzabc", lines());
    EXPECT_EQ(1, txIsTypingUndo());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("abc", lines());
    EXPECT_EQ(0, txGetCaretOffset());
    EXPECT_EQ(0, txCanUndo());
    EXPECT_EQ(0, TxHostLog::get().undoButton.back());
}

TEST_F(TxUndoStep, ACaretMoveEndsTheRun)
{
    open("Growing", "abc");
    type("xy");
    // A navigation key drops the step.
    txClearUndo();
    // Offset 5 is the end of xyabc. With the step for xy already dropped, q starts a new one, so
    // the undo takes back only q and the earlier xy stays.
    caretAt(0, 5);
    type("q");
    EXPECT_EQ("xyabcq", lines());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("xyabc", lines());
}

TEST_F(TxUndoStep, ARunBegunOverASelectionBringsItBackSelected)
{
    open("Growing", "abcdef");
    // Offsets 1 to 4 cover bcd, so typing XY turns abcdef into aXYef. One undo has to bring back
    // both the replaced text and the selection over it.
    txSetSel(pos(0, 1), pos(0, 4));
    caretAt(0, 4);
    type("XY");
    EXPECT_EQ("aXYef", lines());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("abcdef", lines());
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(1, a.offset);
    EXPECT_EQ(4, b.offset);
}

TEST_F(TxUndoStep, ClearingTheTextIsUndone)
{
    open("Growing", "ab\rcd");
    caretAt(1, 1);
    txClearText(host);
    EXPECT_EQ("", lines());
    EXPECT_EQ(1, lineCount());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("ab\r|cd", lines());
    EXPECT_EQ(txLineAt(1), txGetCaretLine());
    EXPECT_EQ(1, txGetCaretOffset());
}

TEST_F(TxUndoStep, OverwriteIntoAnEmptyTextUndoesToOneEmptyLine)
{
    open("Growing", "");
    // An empty text gives overwrite mode nothing to replace, so the typing only adds. The undo
    // must still leave one line for the caret to stand on.
    txSetInsertMode(0);
    type("qr");
    EXPECT_EQ("qr", lines());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("", lines());
    EXPECT_EQ(1, lineCount());
    EXPECT_EQ(txGetFirstLine(), txGetCaretLine());
    EXPECT_EQ(0, txGetCaretOffset());
    // A second Undo does nothing, and Undo stays grey.
    EXPECT_EQ(0, txUndo(host));
    EXPECT_EQ("", lines());
    EXPECT_EQ(0, TxHostLog::get().undoButton.back());
    EXPECT_EQ(0, txCanUndo());
}

TEST_F(TxUndoStep, ColoursPutBackTheObjectHeader)
{
    open("Growing", "abc");
    GmHandle obj = txGetEditObj();
    std::string before;
    {
        GmLock<char> o(obj);
        before.assign(o.get(), 86);
    }
    txUndoRecord(kTxUndoColours, nullptr);
    {
        GmLock<char> o(obj);
        // Bytes 40 to 51 lie inside the 86 saved ones, so the comparison below fails unless the
        // undo writes them back.
        memset(o.get() + 40, 0x5A, 12);
    }
    EXPECT_EQ(1, txUndo(host));
    GmLock<char> o(obj);
    EXPECT_EQ(before, std::string(o.get(), 86));
}

TEST_F(TxUndoStep, ABoldSpanOverThreeLinesComesBackLineByLine)
{
    open("Growing", "one\rtwo\rthree");
    const std::string before = lines();
    txSetSel(pos(0, 1), pos(2, 3));
    caretAt(2, 3);
    TxFmtState plain, bold;
    txFmtStateAtPos(nullptr, &plain);
    TxPos start = pos(0, 1);
    txFmtStateAtPos(&start, &plain);
    // Only the weight differs between the two states, so the span changes nothing but boldness.
    // The plain state is the one read at the selection's start, which overwrites the first
    // reading.
    bold = plain;
    bold.font.lfWeight = 700;
    ASSERT_NE(nullptr, txApplyFormatSpan(host, &plain, &bold, kTxBoldOn));
    EXPECT_NE(before, lines());
    EXPECT_EQ(3, lineCount());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ(before, lines());
    EXPECT_EQ(3, lineCount());
}

TEST_F(TxUndoStep, KindsOutsideTheTableAreStoredButUndoNothing)
{
    open("Growing", "abc");
    struct Case {
        int16_t kind;
        int undone;
        int button;
    } cases[] = {{2, 0, 0}, {33, 1, 1}, {60, 0, 0}};
    for (const Case& c : cases) {
        // Emptied on each pass so that back() gives the button state set by this record and not by
        // the case before.
        TxHostLog::get().undoButton.clear();
        txUndoRecord(c.kind, nullptr);
        EXPECT_EQ(1, txCanUndo()) << c.kind;
        EXPECT_EQ(c.button, TxHostLog::get().undoButton.back()) << c.kind;
        EXPECT_EQ(c.undone, txUndo(host)) << c.kind;
        EXPECT_EQ(0, txCanUndo()) << c.kind;
        EXPECT_EQ("abc", lines());
    }
}

TEST_F(TxUndoStep, HeldStepsRecordAndDropNothing)
{
    open("Growing", "abc");
    type("x");
    // While held, the typing step is hidden: the paste record does not replace it and the drop
    // does not remove it. After the release it is still a typing step and undoes x.
    txHoldUndo();
    EXPECT_EQ(0, txCanUndo());
    txUndoRecord(kTxUndoPaste, nullptr);
    txDropUndo(host, 1);
    txReleaseUndo();
    EXPECT_EQ(1, txIsTypingUndo());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("abc", lines());
}
}  // namespace
