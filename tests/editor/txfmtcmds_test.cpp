// The character, paragraph, case and colour commands of the open edit,
// run through the editor's command map as the page view sends them.
#include "tests/editor/txedit_fixture.h"
#include "editor/txcommand.h"
#include "editor/txeditpos.h"
#include "editor/txfmtcmds.h"
#include "model/obj.h"
#include "richtext/txcode.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Runs the editor's formatting commands, most of them by number through txOnCommand, and compares
// the text with its codes byte for byte against strings built by c() and c16(). A test opens an
// edit, sets a selection or caret, runs the command, then checks lines(), where a bar parts the
// lines, and often the undo state. Loops close the edit at the end of each pass so that the next
// starts from plain text. Commands that ask something are answered by a colour hook or a
// DialogDriver, which must be in place before the command runs.
std::string c(int kind) { return Rt().code(kind).s(); }
std::string c16(int kind, int v) { return Rt().i16(kind, v).s(); }

class Fmt : public TxEditFixture {
protected:
    int cmd(int id, LPARAM lp = 0) { return txOnCommand(host, id, lp); }
    static void select(int la, int32_t oa, int lb, int32_t ob)
    {
        // The end is exclusive: 1 to 4 in "abcde" covers bcd. The caret is placed at the same end
        // as the range.
        txSetSel(pos(la, oa), pos(lb, ob));
        txSetCaret(txLineAt(lb), ob);
    }
};

TEST_F(Fmt, BoldOverPartOfAWord)
{
    open("Growing", "abcde");
    select(0, 1, 0, 4);
    cmd(463);
    EXPECT_EQ("a" + c(kTxBoldOn) + "bcd" + c(kTxBoldOff) + "e", lines());
    EXPECT_TRUE(txIsModified());
    EXPECT_EQ(1, txCanUndo());
    // One undo takes out both the on and the off code.
    txUndo(host);
    EXPECT_EQ("abcde", lines());
}

TEST_F(Fmt, BoldAtTheCaretOnlyForWhatIsTypedNext)
{
    // With the caret at 1, bc follows the typed text, so an off code is needed to keep it plain.
    // At 3 nothing follows, and no off code is written.
    struct Case {
        int32_t caret;
        std::string after;
    } cases[] = {
        {1, "a" + c(kTxBoldOn) + "xy" + c(kTxBoldOff) + "bc"},
        {3, "abc" + c(kTxBoldOn) + "xy"},
    };
    for (const Case& k : cases) {
        open("Growing", "abc");
        caretAt(0, k.caret);
        cmd(463);
        TxPos at;
        txGetCaretPos(&at);
        TxFmtState st;
        txStateAt(&at, &st);
        // The state at the caret is already bold (weight 700) before a letter is typed.
        EXPECT_EQ(700, st.font.lfWeight);
        type("xy");
        EXPECT_EQ(k.after, lines()) << k.caret;
        txCloseEdit(host);
    }
}

TEST_F(Fmt, SuperscriptOverSubscriptLeavesSuperscriptOnly)
{
    // a, subscript on (1..5), bcd (6..8), subscript off (9..13), e.
    open("Growing", "a" + c(kTxSubOn) + "bcd" + c(kTxSubOff) + "e");
    // The off code fills 9 to 13, so an end of 14 takes in both subscript codes. The command must
    // remove them, not just put superscript codes round them.
    select(0, 1, 0, 14);
    cmd(456);
    EXPECT_EQ("a" + c(kTxSupOn) + "bcd" + c(kTxSupOff) + "e", lines());
}

TEST_F(Fmt, StatusSizeBox)
{
    open("Growing", "abc");
    TxFmtState st;
    txGetFmtState(&st);
    // The height is noted before the change, because the code after the selection has to bring it
    // back.
    const int h = st.font.lfHeight;
    select(0, 0, 0, 3);
    struct Case {
        const char* text;
        int answer;
    } refused[] = {{"abc", 0}, {"", 0}, {"0", 0}};
    // A word, an empty field and zero are each refused with 0, and no code is written.
    for (const Case& k : refused) {
        EXPECT_EQ(0, txSetSizeCmd(host, k.text)) << k.text;
        EXPECT_EQ("abc", lines()) << k.text;
    }
    cmd(961, reinterpret_cast<LPARAM>("14"));
    // Points become twentieths with a minus sign: 14 x 20 = 280, so the code holds -280. The
    // second code restores the old height for what follows.
    EXPECT_EQ(c16(kTxHeight, -280) + "abc" + c16(kTxHeight, h), lines());
    const std::string once = lines();
    // The size now in force at the start: nothing more.
    select(0, 5, 0, 8);
    EXPECT_EQ(0, txSetSizeCmd(host, "14"));
    EXPECT_EQ(once, lines());
}

TEST_F(Fmt, StatusFaceBox)
{
    open("Growing", "abc");
    TxFmtState st;
    txGetFmtState(&st);
    select(0, 0, 0, 3);
    // Choosing the face already in force answers 0 and adds no codes; a different one answers 1.
    EXPECT_EQ(0, txSetFaceCmd(host, st.font.lfFaceName));
    EXPECT_EQ("abc", lines());
    EXPECT_EQ(1, txSetFaceCmd(host, "Courier New"));
    EXPECT_EQ(Rt().str(kTxFace, "Courier New").s() + "abc" + Rt().str(kTxFace, st.font.lfFaceName).s(), lines());
}

TEST_F(Fmt, TitleCaseOverTwoLines)
{
    open("Growing", "one two\rthree four");
    // "three four" has 10 characters, so the selection runs from the start of the first line to
    // the end of the second.
    select(0, 0, 1, 10);
    cmd(497);
    EXPECT_EQ("One Two\r|Three Four", lines());
    // No new selection is made here: the case command must leave the old one standing for the next
    // command to work on.
    cmd(487);
    EXPECT_EQ("ONE TWO\r|THREE FOUR", lines());
    txUndo(host);
    EXPECT_EQ("One Two\r|Three Four", lines());
    select(0, 0, 1, 10);
    cmd(488);
    EXPECT_EQ("one two\r|three four", lines());
}

TEST_F(Fmt, CaseWithoutSelectionDoesNothing)
{
    open("Growing", "one");
    EXPECT_EQ(0, txCaseCmd(host, 487));
    EXPECT_EQ("one", lines());
    EXPECT_EQ(0, txCanUndo());
}

TEST_F(Fmt, CentreEndingAtTheNextParagraphStampsIt)
{
    const std::string text = "aa\rbb\rcc";
    open("Growing", text);
    const std::string before = lines();
    // The selection ends at offset 0 of the second paragraph, so none of its letters are covered.
    // That paragraph still gets a code, alignment 0, while cc gets none.
    select(0, 0, 1, 0);
    cmd(465);
    EXPECT_EQ(c16(kTxAlign, 1) + "aa\r|" + c16(kTxAlign, 0) + "bb\r|cc", lines());
    EXPECT_EQ(1, txCanUndo());
    txUndo(host);
    EXPECT_EQ(before, lines());
    EXPECT_EQ(3, lineCount());
}

TEST_F(Fmt, AlignmentTable)
{
    struct Case {
        int id;
        int align;
    } cases[] = {{464, 0}, {420, 0}, {465, 1}, {424, 1}, {466, 2}, {421, 2}, {483, 256}};
    for (const Case& k : cases) {
        open("Growing", "aa\rbb");
        // There is no selection and the caret is inside the word, yet the code goes to the start
        // of the caret's paragraph and the paragraph before stays bare.
        caretAt(1, 1);
        cmd(k.id);
        EXPECT_EQ("aa\r|" + c16(kTxAlign, k.align) + "bb", lines()) << k.id;
        txCloseEdit(host);
    }
}

TEST_F(Fmt, SelectParagraph)
{
    open("Growing", "aa\rbb\rcc");
    caretAt(1, 1);
    // A middle paragraph is selected up to offset 0 of the next line, which takes in its return.
    // The last one has no next line, so its selection ends at its own length, 2.
    cmd(484);
    TxPos a, b;
    ASSERT_TRUE(txGetSelRange(&a, &b));
    EXPECT_EQ(txLineAt(1), a.line);
    EXPECT_EQ(0, a.offset);
    EXPECT_EQ(txLineAt(2), b.line);
    EXPECT_EQ(0, b.offset);
    EXPECT_EQ(txLineAt(2), txGetCaretLine());
    caretAt(2, 1);
    txClearSel();
    cmd(484);
    ASSERT_TRUE(txGetSelRange(&a, &b));
    EXPECT_EQ(txLineAt(2), b.line);
    EXPECT_EQ(2, b.offset);
}

uint32_t g_pick = 0;
int g_fmtCmdsAsked = 0;
std::string g_title;
// Answers in place of the colour dialog: it counts the call, keeps the title and hands back
// g_pick. Zero stands for Cancel and leaves the colour unwritten, so black cannot be picked
// through it.
int pickColour(HWND, const char* title, uint32_t* colour)
{
    ++g_fmtCmdsAsked;
    g_title = title;
    if (!g_pick) return 0;
    *colour = g_pick;
    return 1;
}

TEST_F(Fmt, ObjectFrameColourCancelledKeepsUndoGreyed)
{
    open("Growing", "abc");
    // The current hooks are fetched and one is replaced, so the others stay as the fixture set
    // them.
    TxHostHooks h = txGetHostHooks();
    h.colorDlg = pickColour;
    txSetHostHooks(&h);
    g_pick = 0;
    g_fmtCmdsAsked = 0;
    int32_t line = 0;
    {
        // The block ends the lock on the object before the command runs.
        GmLock<ObjRec> o(txGetEditObj());
        line = o->lineColor;
    }
    txClearModified();
    cmd(352);
    EXPECT_EQ(1, g_fmtCmdsAsked);
    EXPECT_EQ("Object Frame", g_title);
    EXPECT_EQ(0, txCanUndo());
    ASSERT_FALSE(TxHostLog::get().undoButton.empty());
    // The last word to the host must be 0, so the Undo button ends up grey after the cancel.
    EXPECT_EQ(0, TxHostLog::get().undoButton.back());
    EXPECT_EQ(line, GmLock<ObjRec>(txGetEditObj())->lineColor);
    EXPECT_FALSE(txIsModified());
    g_pick = 0x00123456;
    cmd(350);
    EXPECT_EQ("Object Foreground", g_title);
    EXPECT_EQ(0x00123456, GmLock<ObjRec>(txGetEditObj())->fillColor);
    EXPECT_EQ(1, txCanUndo());
    EXPECT_TRUE(txIsModified());
    g_pick = 0;
}

TEST_F(Fmt, FrameSwatchChangesNothing)
{
    open("Growing", "abc");
    select(0, 0, 0, 3);
    EXPECT_EQ(0, txColorCmd(host, 0x0000FF, 14));
    cmd(24);
    EXPECT_EQ("abc", lines());
    EXPECT_EQ(0, txCanUndo());
    // The same colour with 6 in place of 14 is applied, so the refusal above comes from that last
    // argument and not from the colour.
    EXPECT_EQ(1, txColorCmd(host, 0x0000FF, 6));
    EXPECT_EQ(Rt().i32(kTxColor, 0x0000FF).s() + "abc" + Rt().i32(kTxColor, 0).s(), lines());
}

TEST_F(Fmt, NoMemoryLeavesTheTextAsItWas)
{
    // Whichever allocation fails, the change is made whole or not at all;
    // the one that holds the text for Undo failing leaves it as it was.
    const std::string bold = "a" + c(kTxBoldOn) + "bcd" + c(kTxBoldOff) + "e";
    int unchanged = 0;
    for (int n = 1; n <= 12; ++n) {
        open("Growing", "abcde");
        select(0, 1, 0, 4);
        MsgRecorder boxes;
        // Each pass makes a later allocation fail, so the command is stopped at a different point
        // every time.
        gmFailAfter(n);
        cmd(463);
        // Failing is switched off before lines() and the closing of the edit, so that only the
        // command meets it.
        gmFailAfter(0);
        const std::string now = lines();
        EXPECT_TRUE(now == "abcde" || now == bold) << n;
        if (now == "abcde") {
            ++unchanged;
            ASSERT_GE(boxes.count(), 1u) << n;
            EXPECT_EQ("Memory allocation failed", boxes.boxes()[0].text) << n;
            EXPECT_EQ(0, txCanUndo()) << n;
        }
        txCloseEdit(host);
    }
    // At least one pass must really have stopped the command, or the loop would have proved
    // nothing.
    EXPECT_GE(unchanged, 1);
}

TEST_F(Fmt, StubsAndNothingCommands)
{
    open("Growing", "abc");
    for (int id : {197, 2230, 2232, 2233, 2234, 2235}) {
        EXPECT_EQ(0, cmd(id)) << id;
        EXPECT_EQ("abc", lines()) << id;
    }
}

}  // namespace

namespace {
TEST_F(Fmt, BoldInAWrappedParagraph)
{
    open("Wrapped", "One two three four five six seven eight nine ten eleven twelve thirteen\r");
    ASSERT_GT(lineCount(), 1);
    GmHandle last = txGetLastLine();
    // The text ends in a return, so the last line can be empty; the word is then on the line
    // before.
    if (txLineLen(last) == 0) last = txPrevLineRec(last);
    const int li = txLineIndex(last);
    const std::string before = lines();
    const size_t at = before.rfind("thirteen");
    ASSERT_NE(std::string::npos, at);
    int32_t o = 0;
    {
        GmLock<TxLine> l(last);
        const std::string bytes(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
        // The offset is looked up in the line's own bytes, since a position in lines() counts the
        // earlier lines and their bars too.
        o = static_cast<int32_t>(bytes.find("thirteen"));
    }
    select(li, o, li, o + 8);
    cmd(463);
    const std::string after = lines();
    // Only the word and its codes are looked for, as bold letters can be wider and move the line
    // breaks.
    EXPECT_NE(std::string::npos, after.find(c(kTxBoldOn) + "thirteen" + c(kTxBoldOff))) << after;
}
}  // namespace

#include "tests/support/dlgdriver.h"

namespace {
TEST_F(Fmt, SizeDialogRefusesWhatIsNoNumberAndCancelChangesNothing)
{
    open("Growing", "abc");
    select(0, 0, 0, 3);
    MsgRecorder boxes;
    {
        // The second step can run only if OK with "abc" leaves the dialog open, which is why two
        // steps are expected.
        DialogDriver d({dlgSetPress(1102, "abc", IDOK), dlgPress(IDCANCEL)});
        cmd(455);
        EXPECT_EQ(2u, d.stepsRun());
        EXPECT_TRUE(d.seen(0).after.open);
    }
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Font size must be a number", boxes.last().text);
    EXPECT_EQ("abc", lines());
    EXPECT_EQ(0, txCanUndo());
    TxFmtState st;
    txGetFmtState(&st);
    const int h = st.font.lfHeight;
    {
        DialogDriver d({dlgSetPress(1102, "18", IDOK)});
        cmd(455);
    }
    // 18 points give 18 x 20 = 360, stored as -360.
    EXPECT_EQ(c16(kTxHeight, -360) + "abc" + c16(kTxHeight, h), lines());
    EXPECT_EQ(1, txCanUndo());
}

TEST_F(Fmt, LineSpacingCancelledChangesNothingAndDropsTheStep)
{
    open("Growing", "aa\rbb");
    select(0, 0, 0, 2);
    // Bold is applied first to give an undo step whose loss can be seen.
    cmd(463);
    ASSERT_EQ(1, txCanUndo());
    const std::string before = lines();
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        cmd(481);
        EXPECT_EQ(1u, d.stepsRun());
    }
    EXPECT_EQ(before, lines());
    // Cancel keeps the bold codes in the text, but the step that would have undone them is gone.
    EXPECT_EQ(0, txCanUndo());
}
}  // namespace
