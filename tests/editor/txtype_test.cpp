// Typing, deleting and inserting in the open edit: overwrite, double-byte
// characters, limits, lines that may not grow, number fields, Enter,
// Delete, Backspace, deleting a word, long inserted runs and scaling the
// size codes of a text.
#include "tests/editor/txedit_fixture.h"
#include "editor/txpara.h"
#include "richtext/txcode.h"
#include "tests/richtext/rtbuild.h"

namespace {
using TxTyping = TxEditFixture;

TEST_F(TxTyping, OverwriteTakesAnObjectWholeAndInsertsBeforeAReturn)
{
    open("Growing", Rt().t("a").obj(kTxObjSymbol, "xy").t("b\rc").s());
    txSetInsertMode(0);
    // The caret stands right before the object. The X replaces all of its bytes, not just the
    // first, which would leave a broken object in the line.
    caretAt(0, 1);
    EXPECT_EQ(1, txTypeChar(host, 'X'));
    EXPECT_EQ("aXb\r|c", lines());
    // Offset 3 is the return. Overwriting it would join the two paragraphs, so the Y goes in
    // before it and the caret ends at 4, still ahead of the return.
    caretAt(0, 3);
    EXPECT_EQ(1, txTypeChar(host, 'Y'));
    EXPECT_EQ("aXbY\r|c", lines());
    EXPECT_EQ(4, txGetCaretOffset());
}

TEST_F(TxTyping, ADoubleByteCharacterIsOneCharacter)
{
    open("Growing", "ab");
    {
        GmLock<TxLine> l(txGetFirstLine());
        // The character set and code page in the line's start state are what make the two bytes
        // below one character. The block ends the lock before the typing starts.
        l->start.font.lfCharSet = SHIFTJIS_CHARSET;
        l->start.codePage = 932;
    }
    caretAt(0, 1);
    EXPECT_EQ(1, txTypeDbcs(host, "\x82\xa0"));
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ("a\x82\xa0" "b", lines());
    EXPECT_EQ(3, txGetCaretOffset());
    // Backspace takes both bytes.
    txClearUndo();
    EXPECT_EQ(1, txBackspace(host));
    EXPECT_EQ("ab", lines());
    EXPECT_EQ(1, txGetCaretOffset());
}

TEST_F(TxTyping, APlainFieldOfTenRefusesTheEleventhButTakesAnOverwrite)
{
    setFormatFlags("Growing", kTxEfPlain, true);
    open("Growing", "0123456789", 10);
    caretAt(0, 10);
    // An insert would make eleven characters. The overwrite further down replaces the 5 and keeps
    // the length at ten, so the limit does not stop it.
    EXPECT_EQ(0, txTypeChar(host, 'x'));
    EXPECT_EQ("0123456789", lines());
    txSetInsertMode(0);
    caretAt(0, 5);
    EXPECT_EQ(1, txTypeChar(host, 'x'));
    EXPECT_EQ("01234x6789", lines());
}

TEST_F(TxTyping, ALineThatWouldNotFitIsRefusedUnchanged)
{
    setFormatFlags("Growing", kTxEfNoGrow, true);
    open("Growing", "A text that grows");
    caretAt(0, 17);
    std::string last;
    int refused = 0;
    for (int i = 0; i < 200 && !refused; ++i) {
        // Keeps the text from before each attempt, so the refused character can be shown to have
        // left nothing behind. The bound of 200 ends the loop if no character is ever refused.
        last = lines();
        if (!txTypeChar(host, 'W')) refused = 1;
    }
    ASSERT_EQ(1, refused);
    EXPECT_EQ(last, lines());
    EXPECT_LE(txLineWidth(txGetFirstLine()), txGetFrameExtent());
}

TEST_F(TxTyping, WithoutMemoryACharacterIsEnteredWholeOrNotAtAll)
{
    setFormatFlags("Growing", kTxEfNoGrow, true);
    open("Growing", "abc");
    int refused = 0;
    for (int n = 1; n <= 6; ++n) {
        setText("abc");
        caretAt(0, 3);
        gmFailAfter(n);
        const int16_t r = txTypeChar(host, 'x');
        // Failing is switched off before the checks, so they read the line under normal
        // conditions. Text and caret must agree with the result: abcx and 4, or abc and 3.
        gmFailAfter(0);
        EXPECT_EQ(r ? "abcx" : "abc", lines()) << n;
        EXPECT_EQ(r ? 4 : 3, txGetCaretOffset()) << n;
        refused += r ? 0 : 1;
    }
    // Without at least one refusal the loop would have passed without testing a failed allocation.
    EXPECT_GE(refused, 1);
}

TEST_F(TxTyping, TheNumberFilterTable)
{
    TxNumFilter f = {1, 1, 1, 10, 2, 0, 0, 0};
    struct Case {
        const char* text;
        int32_t caret;
        char ch;
        bool insert;
        int ok;
        const char* out;
    } cases[] = {
        {"12.34", 5, '5', true, 0, ""},        // a third decimal at the end
        {"12.34", 3, '9', true, 1, "12.93"},   // the fraction cut to two
        {"5", 1, '-', true, 0, ""},            // a sign only first
        {"", 0, '-', true, 1, "-"},
        {"1.5", 3, '.', true, 0, ""},          // a second point
        {"1.5", 1, '.', false, 1, "1.5"},      // overwriting the point itself
        {"1.5", 0, '.', false, 0, ""},
        {"12", 2, ',', true, 1, "12,"},
        {" 12", 0, ' ', true, 1, "  12"},      // blanks may lead
        {"12", 1, ' ', true, 0, ""},
        {"12", 2, 'a', true, 0, ""},
    };
    // The filter judges the text as it would be after the key. A 9 put in at 3 makes 12.934, which
    // is cut to 12.93, while a 5 at the end would itself be the third decimal and is refused.
    // Overwriting at 0 in 1.5 would leave two points.
    for (const Case& c : cases) {
        std::string out;
        int32_t caret = -1;
        EXPECT_EQ(c.ok, txApplyNumFilter(f, c.text, c.caret, c.ch, c.insert, &out, &caret)) << c.text << " " << c.ch;
        // The output counts only for an accepted key; the empty strings in the refused rows are
        // not compared.
        if (c.ok) EXPECT_EQ(c.out, out) << c.text << " " << c.ch;
    }
    f.decimalPoint = 0;
    std::string out;
    int32_t caret;
    EXPECT_EQ(0, txApplyNumFilter(f, "12", 2, '.', true, &out, &caret));
}

TEST_F(TxTyping, ARefusedDigitReportsAndBringsBackTheSelection)
{
    open("Growing", "12.34");
    txSetNumFilter(host, 1, 1, 0, 10, 2, 0, 0, 0);
    txSetMsgCallback(host, message);
    caretAt(0, 5);
    EXPECT_EQ(0, txTypeChar(host, '5'));
    EXPECT_EQ("12.34", lines());
    ASSERT_EQ(1u, TxHostLog::get().messages.size());
    EXPECT_EQ("Must be a number", TxHostLog::get().messages[0]);
    // A refused key leaves no undo step, since the text is as it was.
    EXPECT_EQ(0, txCanUndo());
    // Over a selection: the selection is deleted, then comes back.
    txSetSel(pos(0, 3), pos(0, 5));
    caretAt(0, 5);
    EXPECT_EQ(0, txTypeChar(host, 'x'));
    EXPECT_EQ("12.34", lines());
    EXPECT_EQ(1, txHasSelection());
    // An accepted digit clears the message.
    txClearSel();
    caretAt(0, 3);
    EXPECT_EQ(1, txTypeChar(host, '9'));
    EXPECT_EQ("12.93", lines());
    // An empty message is how the host learns that the earlier complaint no longer holds.
    EXPECT_EQ("", TxHostLog::get().messages.back());
}

TEST_F(TxTyping, EnterSplitsAndTheNewLineDropsTheHangingIndent)
{
    setFormatFlags("Growing", kTxEfMultiLine, true);
    open("Growing", "abcd");
    {
        GmLock<TxLine> l(txGetFirstLine());
        // Set on the first line only, so the 0 found on the second line after Enter shows that the
        // split did not pass the level on.
        l->start.indentLevel = 1;
    }
    caretAt(0, 2);
    EXPECT_EQ(1, txEnterKey(host));
    EXPECT_EQ("ab\r|cd", lines());
    EXPECT_EQ(txLineAt(1), txGetCaretLine());
    EXPECT_EQ(0, txGetCaretOffset());
    GmLock<TxLine> l(txLineAt(1));
    EXPECT_EQ(0, l->start.indentLevel);
    EXPECT_TRUE(ends().empty());
}

TEST_F(TxTyping, EnterInAOneLineTextEndsTheEdit)
{
    setFormatFlags("Growing", kTxEfMultiLine, false);
    open("Growing", "abcd");
    EXPECT_EQ(1, txEnterKey(host));
    EXPECT_EQ("abcd", lines());
    // Just one end message is posted, and Enter adds no return to the text.
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{1, 1}}), ends());
}

int32_t alignAtEnd(int line)
{
    TxFmtState st;
    // The state at the line's end is its start state with the line's own codes applied, so an
    // alignment code within the line counts.
    txLineEndFmt(txLineAt(line), &st);
    return st.align;
}

TEST_F(TxTyping, DeleteAtAParagraphEndJoinsWithTheFirstParagraphsAlignment)
{
    open("Growing", Rt().i16(kTxAlign, 2).t("ab\r").i16(kTxAlign, 1).t("cd\r").i16(kTxAlign, 0).t("ef").s());
    ASSERT_EQ(3, lineCount());
    ASSERT_EQ(2, alignAtEnd(0));
    ASSERT_EQ(1, alignAtEnd(1));
    // The alignment code takes seven bytes, so ab is at 7 and 8 and the return at 9.
    caretAt(0, 9);  // before the first return
    EXPECT_EQ(1, txDeleteKey(host));
    ASSERT_EQ(2, lineCount());
    EXPECT_EQ(2, alignAtEnd(0));
    EXPECT_EQ(0, alignAtEnd(1));
    // The text after the first code runs on from ab to cd with nothing between, so the second
    // paragraph's alignment code went with the return.
    EXPECT_EQ("abcd\r", lines().substr(7, 5));
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ(3, lineCount());
    EXPECT_EQ(1, alignAtEnd(1));
}

TEST_F(TxTyping, BackspaceJoinsLinesAndStopsAtTheStart)
{
    open("Growing", "ab\rcd");
    caretAt(1, 0);
    EXPECT_EQ(1, txBackspace(host));
    EXPECT_EQ("abcd", lines());
    // The caret stays at the join, after the two characters of the former first line.
    EXPECT_EQ(2, txGetCaretOffset());
    caretAt(0, 0);
    EXPECT_EQ(0, txBackspace(host));
    EXPECT_EQ("abcd", lines());
    // Delete at the end of the text deletes nothing and greys Undo.
    caretAt(0, 4);
    // The key counts as handled although nothing is deleted, unlike Backspace at the start, which
    // returns 0.
    EXPECT_EQ(1, txDeleteKey(host));
    EXPECT_EQ(0, txCanUndo());
    EXPECT_EQ(0, TxHostLog::get().undoButton.back());
}

TEST_F(TxTyping, DeleteWordTakesTheWordAndItsBlanks)
{
    open("Growing", "one two  three");
    // The caret is on the t of two. The word and both blanks after it go, leaving the single blank
    // before it; at 9, the end of the text, there is no word to take.
    caretAt(0, 4);
    EXPECT_EQ(1, txDeleteWord(host));
    EXPECT_EQ("one three", lines());
    caretAt(0, 9);
    EXPECT_EQ(0, txDeleteWord(host));
}

TEST_F(TxTyping, ALongRunWithoutALineEndIsSplit)
{
    open("Growing", "");
    // 40000 is more than 32767, the largest signed 16-bit value, so one line cannot hold the run.
    // The sum over the lines shows that the split loses and repeats nothing.
    const std::string run(40000, 'x');
    ASSERT_EQ(1, txInsertRich(host, run.c_str(), nullptr, nullptr));
    EXPECT_GE(lineCount(), 2);
    int32_t total = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        EXPECT_LE(txLineLen(h), 32767);
        total += txLineLen(h);
    }
    EXPECT_EQ(40000, total);
}

TEST_F(TxTyping, InsertedTextReportsItsEnds)
{
    open("Growing", "ab");
    caretAt(0, 1);
    TxPos a, b;
    ASSERT_EQ(1, txInsertRich(host, "12\r34", &a, &b));
    EXPECT_EQ("a12\r|34b", lines());
    EXPECT_EQ(txLineAt(0), a.line);
    EXPECT_EQ(1, a.offset);
    // The return in the inserted text starts a new line, so the end is reported there, after 34,
    // and not as an offset from the line where the insert began.
    EXPECT_EQ(txLineAt(1), b.line);
    EXPECT_EQ(2, b.offset);
    EXPECT_EQ(0, txInsertRich(host, "", nullptr, nullptr));
}

TEST_F(TxTyping, ScalingSizeCodes)
{
    struct Case {
        int kind;
        int16_t value;
        double h, v;
        int16_t want;
    } cases[] = {
        {kTxHeight, 240, 1.5, 2.0, 480}, {kTxWidth, 100, 1.5, 2.0, 150}, {kTxCharSpacing, 15, 1.0, 1.5, 23},
        {kTxHeight, -240, 1.0, 1.5, -360}, {kTxHeight, 30000, 1.0, 2.0, 32767}, {kTxHeight, -30000, 1.0, 2.0, -32768},
        {kTxAlign, 2, 3.0, 3.0, 2},
    };
    // Height and character spacing follow v, width follows h, and alignment is no size and stays.
    // 15 times 1.5 is 22.5 and rounds to 23; 30000 doubled is held at 32767, and -30000 doubled at
    // -32768.
    for (const Case& c : cases) {
        // The object carries a return byte among its data, so the scan has to step over the object
        // as a whole to reach the size code behind it.
        std::string s = Rt().t("a").obj(kTxObjSymbol, "\x0d\x00").i16(c.kind, c.value).t("b").s();
        txScaleSizeCodes(&s[0], c.h, c.v);
        EXPECT_EQ(Rt().t("a").obj(kTxObjSymbol, "\x0d\x00").i16(c.kind, c.want).t("b").s(), s) << c.kind << " " << c.value;
    }
}
}  // namespace

namespace {
TEST_F(TxTyping, DeleteMarkedTakesFromTheFirstCodeToTheEndOfTheSecond)
{
    open("Growing", Rt().t("ab").code(kTxBoldOn).t("cd\re").code(kTxBoldOff).t("f").s());
    TxPos at = {};
    // The two codes are on different lines, so the delete crosses the return and joins them. Both
    // codes go as well, which is why the same call finds nothing the second time.
    ASSERT_EQ(1, txDeleteMarked(host, txGetFirstLine(), txGetLastLine(), kTxBoldOn, kTxBoldOff, &at));
    EXPECT_EQ("abf", lines());
    EXPECT_EQ(txGetFirstLine(), at.line);
    EXPECT_EQ(2, at.offset);
    EXPECT_EQ(0, txDeleteMarked(host, txGetFirstLine(), txGetLastLine(), kTxBoldOn, kTxBoldOff, &at));
}

TEST_F(TxTyping, OtherSizesAndFacesInsideARange)
{
    open("Growing", Rt().t("ab").i16(kTxHeight, 480).t("cd").s());
    // The height code fills offsets 2 to 8, so a range to 10 takes in the c at the new size, while
    // one to 2 ends before the code. A change of size alone is no change of face.
    EXPECT_EQ(1, txSelHasOtherSize(pos(0, 0), pos(0, 10)));
    EXPECT_EQ(0, txSelHasOtherSize(pos(0, 0), pos(0, 2)));
    EXPECT_EQ(0, txSelHasOtherFace(pos(0, 0), pos(0, 10)));
}
}  // namespace
