// The edit's line list without a window: lines made from rich text, links,
// growth, the text of lines and ranges, codes in lines and caret-line
// editing.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "editor/txedit.h"
#include "editor/txeditpos.h"
#include "richtext/txlayout.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Copies by the stored count, so code bytes of any value come through. A line that cannot be
// locked gives an empty string, the same as a line without text.
std::string bytesOf(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? std::string(txLineBytes(l.get()), static_cast<size_t>(l->info.n)) : std::string();
}

std::vector<std::string> listBytes()
{
    std::vector<std::string> out;
    // Follows the forward links from the first line; a wrong link backwards would not show here.
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) out.push_back(bytesOf(h));
    return out;
}

// A list built from rich text, freed at the end of the test.
struct Lines : testing::Test {
    // The format handed to each new line and to the builder.
    TxFmtState st = plainState();
    // The text is passed as a C string, so it ends at its first zero byte. Tests that build more
    // than once free the old list in between.
    void build(const std::string& text) { txBuildLines(text.c_str(), nullptr, &st); }
    // The list, the selection and the caret live outside this object. The last two hold line
    // handles, so they are cleared along with the lines; otherwise the next test would start with
    // handles to freed blocks.
    void TearDown() override
    {
        txFreeLines();
        txClearSelection();
        txSetCaret(nullptr, 0);
    }
};

TEST_F(Lines, RichTextIsCutIntoLines)
{
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a hard return ends a line and stays in it", "abc\r", {"abc\r"}},
        {"a soft line end ends a line, unstored", "ab\ncd", {"ab", "cd"}},
        {"two paragraphs", "ab\rcd", {"ab\r", "cd"}},
        {"a line-info count of 5 holds though a return follows later", Rt().lineInfo(5).t("abcdefgh\r").s(),
         {"abcde", "fgh\r"}},
        {"laid-out lines with the empty line after a return", Rt().lineInfo(3).t("ab\r").lineInfo(0).s(),
         {"ab\r", ""}},
        {"codes count with all their bytes", Rt().t("a").code(1).t("b\r").s(), {Rt().t("a").code(1).t("b\r").s()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case before anything is built, so a leak is reported under the case
        // that caused it.
        LeakCheck leaks;
        build(c.text);
        EXPECT_EQ(c.lines, listBytes());
        // The length of a line counts its return and all bytes of its codes, but not the soft line
        // end, which is dropped.
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h))
            EXPECT_EQ(static_cast<int>(bytesOf(h).size()), txLineLen(h));
        txFreeLines();
        EXPECT_EQ(nullptr, txGetFirstLine());
        EXPECT_EQ(nullptr, txGetLastLine());
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(Lines, AbcAndReturnIsOneLineOfFour)
{
    build("abc\r");
    ASSERT_NE(nullptr, txGetFirstLine());
    // A closing return does not open an empty second line here; the list needs line information to
    // have one, as in the case with a count of 0 above.
    EXPECT_EQ(txGetFirstLine(), txGetLastLine());
    EXPECT_EQ(4, txLineLen(txGetFirstLine()));
    EXPECT_GT(txLineHeight(txGetFirstLine()), 0);   // measured
}

TEST_F(Lines, CountsFromTheFileAreClampedToTheBytesThere)
{
    // A count of 30000 with six bytes behind it; a count ending inside a
    // code stops before the code.
    build(Rt().lineInfo(30000).t("abcdef").s());
    EXPECT_EQ(std::vector<std::string>{"abcdef"}, listBytes());
    txFreeLines();
    // The count of 3 would take the first byte of the code as well. The line is cut to its two
    // letters and the code moves whole to the next line.
    build(Rt().lineInfo(3).t("ab").code(1).t("c").s());
    EXPECT_EQ((std::vector<std::string>{"ab", Rt().code(1).t("c").s()}), listBytes());
    txFreeLines();
    // Text that fails the check makes no lines.
    const std::string broken = std::string("ab\x1B\x05\x01zz", 7);
    build(broken);
    EXPECT_EQ(nullptr, txGetFirstLine());
}

TEST_F(Lines, LongRunIsSplitWhereTheLayoutSplitsIt)
{
    build(std::string(40000, 'x'));
    const std::vector<std::string> lines = listBytes();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(32254u, lines[0].size());
    // The rest of the run: 40000 - 32254 = 7746. The text holds no return, so the cut comes from
    // the length alone.
    EXPECT_EQ(7746u, lines[1].size());
    EXPECT_EQ(32254, kTxLineSplit);
}

TEST_F(Lines, LineGrownByteByByteKeepsItsHandleAndLinks)
{
    LeakCheck leaks;
    build("a\rb\rc");
    GmHandle a = txLineAt(0), b = txLineAt(1), c = txLineAt(2);
    ASSERT_TRUE(a && b && c);
    std::vector<uint32_t> sizes;
    for (int i = 0; i < 100; ++i) {
        // Appending may enlarge the block, but the handle has to stay the same, since the
        // neighbours and the caret refer to a line by its handle.
        ASSERT_TRUE(txAppendLineText(b, "x", 1));
        sizes.push_back(gmSize(b));
    }
    EXPECT_EQ(b, txLineAt(1));
    EXPECT_EQ(b, txNextLineRec(a));
    EXPECT_EQ(b, txPrevLineRec(c));
    // The line began as "b" and its return, 2 bytes, and gained 100.
    EXPECT_EQ(102, txLineLen(b));
    // The block grows in steps of 32: 178 + 2 + 1 fits 192 until the
    // twelfth byte is appended.
    EXPECT_EQ(192u, sizes[0]);
    EXPECT_EQ(192u, sizes[10]);
    EXPECT_EQ(224u, sizes[11]);
    // 178 + 102 + 1 = 281, rounded up to the next multiple of 32.
    EXPECT_EQ(288u, sizes[99]);
    for (uint32_t s : sizes) EXPECT_EQ(0u, s % 32);
    txFreeLines();
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Lines, LinksAndListEnds)
{
    GmHandle a = txNewLine("a", 1, &st), b = txNewLine("b", 1, &st), c = txNewLine("c", 1, &st);
    // Inserting after no line puts the new one at the head, so "b" goes in first and "a" then
    // lands before it.
    txInsertLineAfter(nullptr, b);
    txInsertLineAfter(nullptr, a);
    txAppendLine(c);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), listBytes());
    EXPECT_EQ(a, txGetFirstLine());
    EXPECT_EQ(c, txGetLastLine());
    EXPECT_EQ(2, txLineIndex(c));
    // No line has the index -1, and an index past either end gives no line instead of the nearest
    // one.
    EXPECT_EQ(-1, txLineIndex(nullptr));
    EXPECT_EQ(nullptr, txLineAt(3));
    EXPECT_EQ(nullptr, txLineAt(-1));
    txSetCaret(b, 1);
    EXPECT_EQ(1, txCaretLineIndex());
    txDeleteLine(b);
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), listBytes());
    // Deleting the caret's line leaves the caret without a line; it does not pass to a neighbour.
    EXPECT_EQ(nullptr, txGetCaretLine());
    // A null end means through the last line. The end of the list moves back to "a", whose forward
    // link is cleared.
    txDeleteLines(c, nullptr);
    EXPECT_EQ(a, txGetLastLine());
    EXPECT_EQ(nullptr, txNextLineRec(a));
}

TEST_F(Lines, CopiedLineKeepsItsOwnLinks)
{
    build("abc\rdefghij\rk");
    GmHandle a = txLineAt(0), b = txLineAt(1), c = txLineAt(2);
    // The target comes first: the content of b goes into c. Had the links been copied too, c would
    // have a before it and itself after it, and a walk along the list would never end.
    ASSERT_EQ(1, txCopyLineRec(c, b));
    EXPECT_EQ("defghij\r", bytesOf(c));
    EXPECT_EQ(b, txPrevLineRec(c));
    EXPECT_EQ(nullptr, txNextLineRec(c));
    EXPECT_EQ(a, txPrevLineRec(b));
}

TEST_F(Lines, TextOfLinesAndRanges)
{
    build("ab\rcd\ref");
    GmHandle a = txLineAt(0), b = txLineAt(1), c = txLineAt(2);
    // Each line costs 13 bytes more than its own text: 8 + 39 = 47 for the three lines. A null
    // second line means up to the end.
    EXPECT_EQ(3 + 3 + 2 + 3 * 13, txLinesTextLen(a, nullptr));
    EXPECT_EQ(3 + 3 + 26, txLinesTextLen(a, b));
    // The block belongs to the caller. It holds 13 + 3 bytes for the first line and 13 + 2 for the
    // second, 31 together, so the texts start at 13 and 29.
    GmHandle t = txGetLinesText(b, c);
    ASSERT_NE(nullptr, t);
    {
        GmLock<char> p(t);
        const std::string s(p.get(), 31);
        EXPECT_EQ(100, static_cast<unsigned char>(s[2]));
        EXPECT_EQ(3, s[3]);
        EXPECT_EQ("cd\r", s.substr(13, 3));
        EXPECT_EQ(100, static_cast<unsigned char>(s[18]));
        EXPECT_EQ("ef", s.substr(29, 2));
    }
    gmFree(t);
    // "b" and its return from the first line plus "cd" from the second. Ends given in the wrong
    // order count as 0, not as a negative length.
    EXPECT_EQ(4, txRangeLen(TxPos{a, 1}, TxPos{b, 2}));
    EXPECT_EQ(0, txRangeLen(TxPos{b, 0}, TxPos{a, 1}));
    GmHandle r = txGetRangeText(TxPos{a, 1}, TxPos{c, 1});
    ASSERT_NE(nullptr, r);
    // Text of a range comes without the 13 bytes per line and ends with a zero byte, which this
    // string relies on.
    EXPECT_EQ("b\rcd\re", std::string(static_cast<char*>(gmLock(r))));
    gmUnlock(r);
    gmFree(r);
    // An empty range gives no block at all, so callers have to be ready for null.
    EXPECT_EQ(nullptr, txGetRangeText(TxPos{a, 1}, TxPos{a, 1}));
    EXPECT_EQ(2, txInsertLineText(c, 1, "XY"));
    EXPECT_EQ("eXYf", bytesOf(c));
    EXPECT_EQ(0, txInsertLineText(c, 0, ""));
    txSetLineText(a, "new\r");
    EXPECT_EQ("new\r", bytesOf(a));
    EXPECT_EQ(4, txLineLen(a));
}

TEST_F(Lines, EmptyFirstLineIsAnEmptyText)
{
    GmHandle a = txNewLine(nullptr, 0, &st);
    txAppendLine(a);
    // A lone empty line counts as 0 and not as the 13 bytes a line costs otherwise, and its text
    // is null instead of a block.
    EXPECT_EQ(0, txLinesTextLen(a, nullptr));
    EXPECT_EQ(nullptr, txGetLinesText(a, nullptr));
}

TEST_F(Lines, CodesAreFoundAcrossLines)
{
    build(Rt().code(kTxBoldOn).t("ab\rc").code(kTxItalicOn).t("d").s());
    GmHandle a = txLineAt(0), b = txLineAt(1);
    TxPos p{b, 2};
    // The search runs back over the line start into the line before and updates the position it
    // was given.
    ASSERT_EQ(1, txFindCodeBack(&p, kTxBoldOn));
    EXPECT_EQ(a, p.line);
    EXPECT_EQ(0, p.offset);   // a code at offset 0 is found
    p = TxPos{a, 0};
    ASSERT_EQ(1, txFindCodeFwd(&p, kTxItalicOn));
    EXPECT_EQ(b, p.line);
    EXPECT_EQ(1, p.offset);
    p = TxPos{a, 1};
    // The one bold code lies before offset 1, and the forward search does not wrap around.
    EXPECT_EQ(0, txFindCodeFwd(&p, kTxBoldOn));
    // Removing moves the caret and the selection on that line back.
    txSetCaret(b, 7);
    TxPos s0{b, 0}, s1{b, 7};
    txSetSelection(&s0, &s1);
    // The code takes 5 bytes at offsets 1 to 5. The caret and the selection's end, both at 7, move
    // back to 2; without that they would point past the two bytes left.
    txRemoveCodeAt(TxPos{b, 1});
    EXPECT_EQ("cd", bytesOf(b));
    EXPECT_EQ(2, txGetCaretOffset());
    TxPos e0, e1;
    ASSERT_TRUE(txGetSelection(&e0, &e1));
    EXPECT_EQ(2, e1.offset);
    TxPos first;
    EXPECT_EQ(1, txRemoveCodeKindInLines(a, nullptr, kTxBoldOn, &first));
    EXPECT_EQ(a, first.line);
    EXPECT_EQ("ab\r", bytesOf(a));
    // No such code is left in the line, and the answer for that is -1, not 0.
    EXPECT_EQ(-1, txRemoveCodesInLine(a, kTxBoldOn));
}

TEST_F(Lines, TrailingStyleCodesGoLinkCodesStay)
{
    const struct {
        const char* what;
        std::string text;
        std::string after;
    } cases[] = {
        {"dangling bold and italic", Rt().t("ab").code(kTxBoldOn).code(kTxItalicOn).s(), "ab"},
        {"a link code is kept", Rt().t("ab").code(kTxLinkOff).s(), Rt().t("ab").code(kTxLinkOff).s()},
        {"codes after the link go", Rt().t("ab").code(kTxLinkOff).code(kTxBoldOn).s(),
         Rt().t("ab").code(kTxLinkOff).s()},
        {"codes inside the text stay", Rt().t("a").code(kTxBoldOn).t("b").s(), Rt().t("a").code(kTxBoldOn).t("b").s()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.text);
        GmHandle line = txGetLastLine();
        // Trimming works at the caret and needs it at the end of the text, so each case puts it
        // there first.
        txSetCaret(line, txLineLen(line));
        txTrimTrailingCodes();
        EXPECT_EQ(c.after, bytesOf(line));
        // The caret follows the shortened line to its new end. Walking back from the end, the trim
        // stops at a link code or at text, so what stands before either is kept.
        EXPECT_EQ(static_cast<int>(c.after.size()), txGetCaretOffset());
        txFreeLines();
    }
    // Not at the end of the text: nothing is trimmed.
    build(Rt().t("ab").code(kTxBoldOn).s());
    txSetCaret(txGetLastLine(), 1);
    txTrimTrailingCodes();
    EXPECT_EQ(Rt().t("ab").code(kTxBoldOn).s(), bytesOf(txGetLastLine()));
}

TEST_F(Lines, CaretLineEditing)
{
    build(Rt().t("ab").code(kTxBoldOn).t("cd\r").s());
    GmHandle line = txGetFirstLine();
    txSetCaret(line, 1);
    // The answer is the new length of the line: 2 letters, 5 code bytes, "cd" and the return make
    // 10, plus 1.
    EXPECT_EQ(11, txInsertCharAtCaret('x'));
    EXPECT_EQ(Rt().t("axb").code(kTxBoldOn).t("cd\r").s(), bytesOf(line));
    EXPECT_EQ(1, txGetCaretOffset());   // the caret does not move
    // Here the answer is the number of bytes put in, not the line's length as with the
    // single-character calls.
    EXPECT_EQ(3, txInsertAtCaret("123", 3));
    EXPECT_EQ(0, txInsertAtCaret("", 0));
    // Overwriting steps over the codes at the caret.
    txSetCaret(line, 6);
    // Offset 6 is the start of the code. The byte goes to the "c" behind it, at 11, so the length
    // stays 14 and the code survives.
    EXPECT_EQ(14, txOverwriteCharAtCaret('Z'));
    EXPECT_EQ(Rt().t("a123xb").code(kTxBoldOn).t("Zd\r").s(), bytesOf(line));
    // At the hard return the byte is inserted.
    txSetCaret(line, 13);
    // Replacing the return would take away the line's end, so the line grows from 14 to 15
    // instead.
    EXPECT_EQ(15, txOverwriteCharAtCaret('!'));
    EXPECT_EQ(Rt().t("a123xb").code(kTxBoldOn).t("Zd!\r").s(), bytesOf(line));
    EXPECT_EQ(3, txReplaceCaretText("pq\r"));
    EXPECT_EQ("pq\r", bytesOf(line));
    EXPECT_EQ(3, txGetCaretLineLen());
}

TEST_F(Lines, NoLineAnswersNothing)
{
    TxFmtState out;
    EXPECT_EQ(0, txLineLen(nullptr));
    EXPECT_EQ(0, txLineWidth(nullptr));
    EXPECT_EQ(0, txLineHeight(nullptr));
    EXPECT_EQ(0, txLineBaseline(nullptr));
    EXPECT_EQ(0, txLineFmt(nullptr, &out));
    EXPECT_EQ(0, txLineEndFmt(nullptr, &out));
    EXPECT_EQ(nullptr, txNextLineRec(nullptr));
    EXPECT_EQ(nullptr, txPrevLineRec(nullptr));
    EXPECT_EQ(nullptr, txGrowLine(nullptr, 10));
    EXPECT_EQ(0, txInsertLineText(nullptr, 0, "a"));
    EXPECT_FALSE(txAppendLineText(nullptr, "a", 1));
    EXPECT_EQ(0, txCopyLineRec(nullptr, nullptr));
    // There is no caret line in this test, so nothing is inserted; this depends on earlier tests
    // having cleared the caret.
    EXPECT_EQ(0, txInsertAtCaret("a", 1));
    TxPos p{nullptr, 0};
    EXPECT_EQ(0, txFindCodeFwd(&p, 1));
    EXPECT_EQ(0, txFindCodeBack(&p, 1));
    EXPECT_EQ(nullptr, txBuildLines(nullptr, nullptr, &st));
    // These two calls give no answer; the test is that they return with a null line.
    txDeleteLine(nullptr);
    txSetLineText(nullptr, "a");
}

TEST_F(Lines, FailedGrowthLeavesTheLineAsItWas)
{
    GmHandle line = txNewLine("abc", 3, &st);
    txAppendLine(line);
    // 178 + 3 + 1 fills 192 exactly at 13 bytes.
    ASSERT_TRUE(txAppendLineText(line, "0123456789", 10));
    const uint32_t size = gmSize(line);
    MsgRecorder boxes;
    // Counting starts after the line exists, so the difference covers the failed attempt alone.
    LeakCheck leaks;
    // Makes the allocation in the next append fail; it is switched off right after, so that the
    // checks run with memory working.
    gmFailAfter(1);
    EXPECT_FALSE(txAppendLineText(line, "z", 1));
    gmFailAfter(0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Memory allocation failed", boxes.last().text);
    // Handle, bytes and block size are all as before: the failed attempt must not have changed the
    // line on its way.
    EXPECT_EQ("abc0123456789", bytesOf(line));
    EXPECT_EQ(size, gmSize(line));
    EXPECT_EQ(line, txGetFirstLine());
    EXPECT_EQ(0, leaks.delta());
}

}  // namespace
