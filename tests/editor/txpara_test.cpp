// Paragraphs of the edited text and their reflow into a fixed frame: the
// paragraph queries over a hand-made line list, then the sample's paragraph
// in a frame 3000 twips wide broken again after changes, keeping the records
// of lines that keep their place, freeing surplus ones, and changing nothing
// when memory runs out.
#include "tests/editor/txparaedit.h"
#include "editor/txcaret.h"
#include "editor/txeditpos.h"
#include "editor/txpara.h"
#include "editor/txreflow.h"
#include "richtext/txcode.h"
#include "tests/support/msgrecorder.h"

using namespace paratest;

namespace {
// Lines "ab\r", "cd", "ef\r", "gh" (paragraphs: 1, 2 and 3, 4), unmeasured.
struct HandLines : ::testing::Test {
    GmHandle l[4] = {};
    void SetUp() override
    {
        const char* texts[] = {"ab\r", "cd", "ef\r", "gh"};
        for (int i = 0; i < 4; ++i) {
            l[i] = txNewLine(texts[i], static_cast<int32_t>(strlen(texts[i])), nullptr);
            ASSERT_NE(nullptr, l[i]);
            txAppendLine(l[i]);
        }
    }
    void TearDown() override { txFreeLines(); }
};
}  // namespace

TEST_F(HandLines, ParagraphQueriesFollowTheHardReturns)
{
    struct Row { int line; int end; int prev; int next; int first; int last; int nextPara; int32_t len; };
    // -1: none.
    const Row rows[] = {
        {0, 1, -1, -1, 0, 0, 1, 3},
        {1, 0, -1, 2, 1, 2, 3, 5},
        {2, 1, 1, -1, 1, 2, 3, 3},
        {3, 1, -1, -1, 3, 3, -1, 2},
    };
    auto at = [&](int i) { return i < 0 ? nullptr : l[i]; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(r.end, txIsParaEnd(l[r.line]));
        EXPECT_EQ(at(r.prev), txPrevInPara(l[r.line]));
        EXPECT_EQ(at(r.next), txNextInPara(l[r.line]));
        EXPECT_EQ(at(r.first), txParaFirstLine(l[r.line]));
        EXPECT_EQ(at(r.last), txParaLastLine(l[r.line]));
        EXPECT_EQ(at(r.nextPara), txNextPara(l[r.line]));
        EXPECT_EQ(r.len, txParaTextLen(l[r.line]));
        GmHandle first = nullptr, last = nullptr;
        EXPECT_EQ(at(r.last), txParaLines(l[r.line], &first, &last));
        EXPECT_EQ(at(r.first), first);
    }
    TxPos a, b;
    EXPECT_EQ(1, txParaRange(l[2], &a, &b));
    EXPECT_EQ(l[1], a.line);
    EXPECT_EQ(0, a.offset);
    EXPECT_EQ(l[3], b.line);
    EXPECT_EQ(0, b.offset);
    EXPECT_EQ(0, txParaRange(l[3], &a, &b));
    EXPECT_EQ(l[3], b.line);
    EXPECT_EQ(2, b.offset);

    GmHandle text = txGetParaText(l[1]);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("cdef\r", GmLock<char>(text).get());
    gmFree(text);
    // From the middle of a paragraph, into the caller's block.
    GmHandle block = nullptr, next = nullptr;
    TxPos mid = {l[1], 1};
    EXPECT_EQ(4, txParaTextFrom(&mid, &next, &block));
    EXPECT_EQ(l[3], next);
    ASSERT_NE(nullptr, block);
    EXPECT_STREQ("def\r", GmLock<char>(block).get());
    // At the paragraph's end: nothing, and the block goes.
    TxPos end = {l[3], 2};
    LeakCheck leaks;
    EXPECT_EQ(0, txParaTextFrom(&end, &next, &block));
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(nullptr, next);
    EXPECT_EQ(-1, leaks.delta());
}

TEST_F(HandLines, AParagraphStartsAtOffsetZeroOrWithinItsOpeningCodes)
{
    char code[kTxMaxCode];
    const int32_t n = txPutCode(code, kTxBoldOn, nullptr);
    ASSERT_GT(n, 0);
    txSetLineText(l[3], (std::string(code, n) + "gh").c_str());
    struct Row { int line; int32_t offset; int start; };
    const Row rows[] = {
        {0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 1}, {3, n, 1}, {3, n + 1, 0},
    };
    for (const Row& r : rows) {
        const TxPos p = {l[r.line], r.offset};
        EXPECT_EQ(r.start, txIsParaStart(&p)) << r.line << " " << r.offset;
    }
    EXPECT_EQ(0, txIsParaStart(nullptr));
}

TEST(TxParaNone, QueriesWithoutALineAnswerNothing)
{
    EXPECT_EQ(0, txIsParaEnd(nullptr));
    EXPECT_EQ(nullptr, txNextPara(nullptr));
    EXPECT_EQ(0, txParaTextLen(nullptr));
    EXPECT_EQ(nullptr, txGetParaText(nullptr));
    TxPos p = {nullptr, 0};
    EXPECT_EQ(nullptr, txReflowPara(&p, 3000, nullptr, true, true));
    EXPECT_EQ(nullptr, txReflowAt(nullptr, true));
    EXPECT_EQ(1, txReflowAll());
}

// The sample's "Wrapped": two paragraphs in a fixed frame 3000 twips wide,
// Arial 12 point, laid out in six lines.
namespace {
const std::vector<std::string> kWrapped = {"This paragraph wraps ", "inside a fixed frame three ",
                                           "thousand twips wide, line ", "after line.\r", "A second paragraph ",
                                           "follows."};
}  // namespace

TEST_F(ParaEdit, TypingThatKeepsTheFirstLineCountKeepsTheLineRecords)
{
    open("Wrapped");
    ASSERT_EQ(kWrapped, texts());
    const std::vector<GmHandle> v = lines();
    ASSERT_TRUE(txLineInsert(v[3], 0, "x", 1));
    // Without force nothing moves: the first line keeps its 21 bytes.
    TxPos p = {v[0], 0};
    EXPECT_EQ(nullptr, txReflowPara(&p, txGetFrameExtent(), nullptr, true, false));
    EXPECT_EQ(v[4], p.line);
    EXPECT_EQ(v, lines());
    // Forced, every line is written again, in the same records; none
    // changed its count.
    EXPECT_EQ(nullptr, txReflowAt(v[0], true));
    EXPECT_EQ(v, lines());
    std::vector<std::string> want = kWrapped;
    want[3] = "xafter line.\r";
    EXPECT_EQ(want, texts());
}

TEST_F(ParaEdit, AGrowingParagraphAddsLinesAfterItsLastAndAShorterOneFreesTheSurplus)
{
    open("Wrapped");
    std::vector<GmHandle> v = lines();
    // Caret and selection survive as offsets from the start of the text.
    txSetCaret(v[2], 4);
    TxPos a = {v[0], 5}, b = {v[1], 3};
    txSetSelection(&a, &b);
    ASSERT_EQ(52, txGetCaretAbs());
    ASSERT_TRUE(txLineInsert(v[0], 0, "Once more, ", 11));
    EXPECT_EQ(v[0], txReflowAt(v[0], false));
    const std::vector<std::string> grown = {"Once more, This paragraph ", "wraps inside a fixed frame ",
                                            "three thousand twips wide, ", "line after line.\r",
                                            "A second paragraph ", "follows."};
    EXPECT_EQ(grown, texts());
    std::vector<GmHandle> now = lines();
    ASSERT_EQ(6u, now.size());
    EXPECT_EQ(std::vector<GmHandle>(v.begin(), v.end()), now);
    EXPECT_EQ(63, txGetCaretAbs());
    TxPos s, e;
    ASSERT_TRUE(txGetSelection(&s, &e));
    EXPECT_EQ(5, txPosToOffset(&s));
    EXPECT_EQ(35, txPosToOffset(&e));

    // A line's worth deleted from the first paragraph: its last record goes.
    // Without force nothing moves, since the first line keeps its count.
    LeakCheck leaks;
    txLineDelete(v[1], 0, 27);
    EXPECT_EQ(nullptr, txReflowAt(v[0], false));
    EXPECT_EQ(v[1], txReflowAt(v[0], true));
    const std::vector<std::string> shorter = {"Once more, This paragraph ", "three thousand twips wide, ",
                                              "line after line.\r", "A second paragraph ", "follows."};
    EXPECT_EQ(shorter, texts());
    EXPECT_EQ(std::vector<GmHandle>({v[0], v[1], v[2], v[4], v[5]}), lines());
    EXPECT_FALSE(gmIsLive(v[3]));
    EXPECT_EQ(-1, leaks.delta());
}

TEST_F(ParaEdit, ReflowAllBreaksForTheFrameAndKeepsALoneEmptyLine)
{
    open("Wrapped");
    txSetCaret(lines()[3], 5);
    const int32_t caret = txGetCaretAbs();
    txSetEditWidth(2280);
    ASSERT_EQ(1, txReflowAll());
    const std::vector<std::string> narrow = {"This paragraph ", "wraps inside a fixed ", "frame three thousand ",
                                             "twips wide, line after ", "line.\r", "A second paragraph ",
                                             "follows."};
    EXPECT_EQ(narrow, texts());
    EXPECT_EQ(caret, txGetCaretAbs());

    // A text of one empty line keeps exactly that line.
    std::vector<GmHandle> v = lines();
    txDeleteLines(v[1], v.back());
    txSetLineText(v[0], "");
    EXPECT_EQ(1, txReflowAll());
    EXPECT_EQ(std::vector<GmHandle>({v[0]}), lines());
    EXPECT_EQ(std::vector<std::string>({""}), texts());
}

TEST_F(ParaEdit, WithoutMemoryReflowLeavesEveryLineAsItWas)
{
    MsgRecorder rec;
    auto reopen = [&] {
        txCloseEdit(host);
        open("Wrapped");
        txSetEditWidth(2280);
    };
    reopen();
    int failures = 0;
    for (int n = 1; n < 80; ++n) {
        SCOPED_TRACE(n);
        const std::vector<GmHandle> v = lines();
        rec.clear();
        LeakCheck leaks;
        gmFailAfter(n);
        const int done = txReflowAll();
        gmFailAfter(0);
        if (rec.count() == 0) {
            // Every allocation went through: the whole text is re-broken.
            EXPECT_EQ(1, done);
            EXPECT_EQ(7u, lines().size());
            break;
        }
        if (done) {
            reopen();
            continue;
        }
        ++failures;
        EXPECT_EQ(v, lines());
        EXPECT_EQ(kWrapped, texts());
        EXPECT_EQ(0, leaks.delta());
    }
    EXPECT_GE(failures, 3);
}
