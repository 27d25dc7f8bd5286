// Format changes over a selected span of the open edit, run over a line
// fixture without a window.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "editor/txeditpos.h"
#include "richtext/txcode.h"
#include "editor/txspan.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// One open edit of a single line; freed at the end of the test.
class OneLine {
public:
    // a and b bound the selection in bytes, codes included, and the caret goes to one of these two
    // bounds. start is the format in force before the first byte; codes inside bytes change it
    // only from their own place on.
    OneLine(const std::string& bytes, const TxFmtState& start, int32_t a, int32_t b, bool caretAtEnd = true)
    {
        line_ = txNewLine(bytes.c_str(), static_cast<int32_t>(bytes.size()), &start);
        txSetLineList(line_);
        TxPos pa{line_, a}, pb{line_, b};
        txSetSelection(&pa, &pb);
        txSetCaret(line_, caretAtEnd ? b : a);
    }
    ~OneLine()
    {
        // These calls name no edit, so the state they clear is shared between tests. The selection
        // holds positions in the line, so it is cleared before the lines are freed.
        txDropUndo();
        txResetSpanMarks();
        txClearSelection();
        txFreeLines();
    }
    GmHandle line() const { return line_; }
    std::string bytes() const
    {
        // The string is built while the lock is held, so the result stays valid after the lock
        // ends with the function.
        GmLock<TxLine> l(line_);
        return std::string(txLineBytes(l.get()));
    }
    // The length recorded in the line itself. Comparing it with the bytes catches an edit that
    // moves text without updating the count.
    int16_t count() const
    {
        GmLock<TxLine> l(line_);
        return l->info.n;
    }
private:
    GmHandle line_;
};

TxFmtState bold(TxFmtState st)
{
    st.font.lfWeight = 700;
    return st;
}

TEST(TxSpan, BoldOnTheMiddleOfFourLetters)
{
    LeakCheck leaks;
    {
        const TxFmtState plain = plainState(), wanted = bold(plainState());
        OneLine ed("wxyz", plain, 1, 3);
        EXPECT_EQ(ed.line(), txApplyFormatSpan(nullptr, &plain, &wanted, kTxBoldOn));
        // A code takes five bytes: w is at 0, bold on at 1 to 5, xy at 6 and 7, and bold off
        // starts at 8. The selection therefore moves from 1..3 to 6..8 and still holds just xy.
        EXPECT_EQ(Rt().t("w").code(kTxBoldOn).t("xy").code(kTxBoldOff).t("z").s(), ed.bytes());
        EXPECT_EQ(static_cast<int16_t>(ed.bytes().size()), ed.count());
        TxPos a, b, caret;
        ASSERT_TRUE(txGetSelection(&a, &b));
        EXPECT_EQ(6, a.offset);
        EXPECT_EQ(8, b.offset);
        txGetCaretPos(&caret);
        EXPECT_EQ(8, caret.offset);
        // Undo puts the span's text back exactly.
        txRestoreSpanText(nullptr, txUndoText());
        EXPECT_EQ("wxyz", ed.bytes());
        EXPECT_EQ(4, ed.count());
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxSpan, OldCodesInTheSelectionGoFirst)
{
    // Bold from the line start; the selection x, bold off, y becomes bold.
    const TxFmtState b = bold(plainState());
    const std::string start = Rt().t("wx").code(kTxBoldOff).t("yz").s();
    // Two letters and a five-byte code put y at 7, so the bound 8 lies just before z. The line
    // starts bold, so x needs no code; with the old code gone y turns bold too, and a new bold off
    // keeps z plain.
    OneLine ed(start, b, 1, 8);
    ASSERT_NE(nullptr, txApplyFormatSpan(nullptr, &b, &b, kTxBoldOn));
    EXPECT_EQ(Rt().t("wxy").code(kTxBoldOff).t("z").s(), ed.bytes());
    txRestoreSpanText(nullptr, txUndoText());
    EXPECT_EQ(start, ed.bytes());
}

TEST(TxSpan, NothingAtTheStartWhenTheWantedStateIsThere)
{
    const TxFmtState plain = plainState();
    OneLine ed("wxyz", plain, 1, 3);
    ASSERT_NE(nullptr, txApplyFormatSpan(nullptr, &plain, &plain, kTxBoldOn));
    EXPECT_EQ("wxyz", ed.bytes());
    // A bold line start with plain wanted: bold goes off at the start and
    // comes back on at the end.
    const TxFmtState b = bold(plainState());
    OneLine ed2("wxyz", b, 1, 3);
    // The same code argument as above gives the opposite order of codes here, because the two
    // states decide which way bold changes.
    ASSERT_NE(nullptr, txApplyFormatSpan(nullptr, &b, &plain, kTxBoldOn));
    EXPECT_EQ(Rt().t("w").code(kTxBoldOff).t("xy").code(kTxBoldOn).t("z").s(), ed2.bytes());
}

TEST(TxSpan, CaretAfterARemovedCodeStaysOnItsCharacter)
{
    const TxFmtState plain = plainState(), wanted = bold(plainState());
    const std::string start = Rt().t("a").code(kTxBoldOff).t("bc").s();
    for (bool atEnd : {true, false}) {
        SCOPED_TRACE(atEnd);
        // The end bound is 1 + 5 + 2 = 8. Removing the old code takes five off and the bold on
        // code before the a adds five, so the number alone would not show a missed shift; the
        // checks look at the characters instead.
        OneLine ed(start, plain, 0, 8, atEnd);
        ASSERT_NE(nullptr, txApplyFormatSpan(nullptr, &plain, &wanted, kTxBoldOn));
        const std::string now = ed.bytes();
        TxPos a, b, caret;
        ASSERT_TRUE(txGetSelection(&a, &b));
        txGetCaretPos(&caret);
        EXPECT_EQ('a', now[a.offset]);
        EXPECT_EQ('c', now[b.offset - 1]);
        EXPECT_EQ(atEnd ? b.offset : a.offset, caret.offset);
    }
}

TEST(TxSpan, RemovingCodesMovesTheRememberedPositions)
{
    const std::string start = Rt().t("a").code(kTxItalicOn).t("b").code(kTxBoldOn).t("c").s();
    OneLine ed(start, plainState(), 0, 13);
    txSetCaret(ed.line(), 12);   // on the c
    TxPos a{ed.line(), 0}, b{ed.line(), 13};
    // Both codes lie before the caret and the end bound, ten bytes in all, so 12 becomes 2 and 13
    // becomes 3. b is updated through its pointer, so the second call can reuse the bounds and
    // finds no code left.
    EXPECT_TRUE(txRemoveSpanCodes(&a, &b, kTxClassAttr, false, true));
    EXPECT_EQ("abc", ed.bytes());
    EXPECT_EQ(3, b.offset);
    TxPos caret;
    txGetCaretPos(&caret);
    EXPECT_EQ(2, caret.offset);
    EXPECT_EQ(3, ed.count());
    EXPECT_FALSE(txRemoveSpanCodes(&a, &b, kTxClassAttr, false, true));
}

TEST(TxSpan, NoSelectionNoChange)
{
    const TxFmtState plain = plainState(), wanted = bold(plainState());
    OneLine ed("wxyz", plain, 2, 2);
    EXPECT_EQ(nullptr, txApplyFormatSpan(nullptr, &plain, &wanted, kTxBoldOn));
    EXPECT_EQ("wxyz", ed.bytes());
}

TEST(TxSpan, AllocationFailureLeavesTheText)
{
    MsgRecorder boxes;
    const TxFmtState plain = plainState(), wanted = bold(plainState());
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Declared outside the inner block, so the difference is read after ed has freed its line
        // and the undo text.
        LeakCheck leaks;
        {
            OneLine ed("wxyz", plain, 1, 3);
            // Each pass moves the failure to a later allocation. A null result has to mean
            // untouched text, any other result both codes in place.
            gmFailAfter(n);
            GmHandle first = txApplyFormatSpan(nullptr, &plain, &wanted, kTxBoldOn);
            gmFailAfter(0);
            if (!first) EXPECT_EQ("wxyz", ed.bytes());
            else EXPECT_EQ(Rt().t("w").code(kTxBoldOn).t("xy").code(kTxBoldOff).t("z").s(), ed.bytes());
        }
        EXPECT_EQ(0, leaks.delta());
    }
}

} // namespace
