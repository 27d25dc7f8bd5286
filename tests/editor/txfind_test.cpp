// Find in the open edit: the modeless dialog, matches over codes and soft
// line ends, the end of the text, the case box and the dialog's life.
#include "tests/editor/txedit_fixture.h"
#include "editor/txcommand.h"
#include "editor/txfind.h"
#include "richtext/txcode.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Drives the find dialog through its own controls and then reads the editor's selection, caret and
// find state. A test opens an edit, search() fills the dialog and clicks its find button, and
// sel() and caret() turn the outcome into short strings. The find state lasts between searches, so
// a second search carries on from where the first stopped until the from-start box is ticked.
// Running off the end shows a message box, so a MsgRecorder must be alive before such a search.
class Find : public TxEditFixture {
protected:
    void SetUp() override
    {
        TxEditFixture::SetUp();
        txFindInit();
    }
    void TearDown() override
    {
        // The dialog is closed before the base fixture tears down. This also runs after tests that
        // have already closed it, so txFindClose has to cope with no dialog being open.
        txFindClose();
        TxEditFixture::TearDown();
    }
    HWND dlg = nullptr;
    void search(const char* text, bool matchCase = false, bool fromStart = false)
    {
        dlg = txFindOpen(host);
        // A failed assert returns from search() alone; the calling test goes on with dlg null.
        ASSERT_NE(nullptr, dlg);
        SetDlgItemTextA(dlg, kTxFindText, text);
        CheckDlgButton(dlg, kTxFindCase, matchCase ? BST_CHECKED : BST_UNCHECKED);
        // The box is ticked here but not cleared, so a test can see whether the dialog unticks it
        // after use.
        if (fromStart) CheckDlgButton(dlg, kTxFindFromStart, BST_CHECKED);
        // SendMessageA returns once the click has been handled, so the selection, caret and boxes
        // are settled when search() ends.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kTxFindNextBtn, BN_CLICKED), 0);
    }
    // The selection as "line:offset-line:offset"; "" without one.
    static std::string sel()
    {
        TxPos a, b;
        if (!txGetSelRange(&a, &b)) return "";
        return std::to_string(txLineIndex(a.line)) + ":" + std::to_string(a.offset) + "-" +
               std::to_string(txLineIndex(b.line)) + ":" + std::to_string(b.offset);
    }
    static std::string caret()
    {
        TxPos c;
        txGetCaretPos(&c);
        return std::to_string(txLineIndex(c.line)) + ":" + std::to_string(c.offset);
    }
};

TEST_F(Find, MatchesOverCodesBetweenLetters)
{
    // "xx " then a bold a (code at 3..7, a at 8), the off code (9..13), b at 14.
    open("Growing", Rt().t("xx ").code(kTxBoldOn).t("a").code(kTxBoldOff).t("b yy").s());
    MsgRecorder boxes;
    search("ab");
    EXPECT_EQ(0u, boxes.count());
    // Offsets count code bytes. The start is on a at 8, past the bold-on code, and the end is one
    // past b at 14, so the seven selected bytes are two letters and the five-byte off code.
    EXPECT_EQ("0:8-0:15", sel());
    EXPECT_EQ("0:15", caret());
    EXPECT_EQ(8, txFindStateRec().matchStart.offset);
    EXPECT_EQ(15, txFindStateRec().searchPos.offset);
}

TEST_F(Find, NoMatchAcrossAParagraphBreak)
{
    // The letters a and b meet only across the hard return, so a search that ran paragraphs
    // together would wrongly match here.
    open("Growing", "xa\rbx");
    MsgRecorder boxes;
    search("ab");
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("End of text reached", boxes.last().text);
    EXPECT_EQ("", sel());
    EXPECT_EQ("0:0", caret());
}

TEST_F(Find, SecondParagraphIsSearchedAfterTheFirst)
{
    open("Growing", "one\rtwo word\r");
    MsgRecorder boxes;
    search("word");
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ("1:4-1:8", sel());
}

TEST_F(Find, EndOfTextRepeatsUntilSearchFromTheBeginning)
{
    open("Growing", "a word and a word");
    MsgRecorder boxes;
    search("word");
    EXPECT_EQ("0:2-0:6", sel());
    search("word");
    EXPECT_EQ("0:13-0:17", sel());
    // Both searches after the last match must report the end. The first failure neither wraps
    // round nor resets the position, or the second would find the word at 2 again.
    search("word");
    search("word");
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("End of text reached", boxes.boxes()[0].text);
    EXPECT_EQ("End of text reached", boxes.boxes()[1].text);
    // The mask keeps the button and icon bits of the box type and drops higher flags such as
    // modality.
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), boxes.last().type & 0xFF);
    search("word", false, true);
    EXPECT_EQ(2u, boxes.count());
    EXPECT_EQ("0:2-0:6", sel());
    // The dialog clears the box itself once the search has used it; otherwise the next click would
    // find the first match again.
    EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), IsDlgButtonChecked(dlg, kTxFindFromStart));
}

TEST_F(Find, MatchCaseDecides)
{
    struct Case {
        bool matchCase;
        const char* selection;
        unsigned boxes;
    } cases[] = {{false, "0:4-0:8", 0u}, {true, "", 1u}};
    for (const Case& c : cases) {
        open("Growing", "the word here");
        MsgRecorder boxes;
        search("WORD", c.matchCase);
        EXPECT_EQ(c.selection, sel()) << c.matchCase;
        EXPECT_EQ(c.boxes, boxes.count()) << c.matchCase;
        EXPECT_EQ(c.matchCase ? 1 : 0, txFindStateRec().matchCase);
        // Dialog and edit are both closed, so the next pass starts with a new search position as
        // well as the other case setting.
        txFindClose();
        txCloseEdit(host);
    }
}

TEST_F(Find, EmptyFieldDoesNothing)
{
    open("Growing", "abc abc");
    // The caret is put away from 0 so that a search which moved it, even to the start, would show.
    caretAt(0, 2);
    MsgRecorder boxes;
    search("");
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ("", sel());
    EXPECT_EQ("0:2", caret());
    EXPECT_EQ(nullptr, txFindStateRec().text);
}

TEST_F(Find, OneDialogOnlyAndF3PressesFindNext)
{
    open("Growing", "abc abc");
    HWND first = txFindOpen(host);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, txFindOpen(host));
    // With the dialog already up, command 230 answers 0 and the window stays the same one.
    EXPECT_EQ(1, txOnCommand(host, 230, 0) == 0 ? 1 : 0);
    EXPECT_EQ(first, txFindGetDlg());
    SetDlgItemTextA(first, kTxFindText, "abc");
    // No search has run yet, so the text must come from the dialog's field. The answer is 0 here,
    // against 1 when the call has to open the dialog first.
    EXPECT_EQ(0, txFindNext(host));
    EXPECT_EQ("0:0-0:3", sel());
    txOnCommand(host, 233, 0);
    EXPECT_EQ("0:4-0:7", sel());
    char caption[32] = "";
    GetWindowTextA(first, caption, sizeof caption);
    EXPECT_STREQ("Find", caption);
}

TEST_F(Find, F3WithoutTheDialogOpensIt)
{
    open("Growing", "abc");
    EXPECT_EQ(nullptr, txFindGetDlg());
    EXPECT_EQ(1, txFindNext(host));
    EXPECT_NE(nullptr, txFindGetDlg());
    EXPECT_EQ("", sel());
}

TEST_F(Find, EndingTheEditDestroysTheDialogAndTheNextOpensEmpty)
{
    open("Growing", "abc");
    search("abc", true);
    // The handle is copied because closing the edit destroys the window, and IsWindow needs the
    // old value.
    HWND old = dlg;
    ASSERT_TRUE(IsWindow(old));
    txCloseEdit(host);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(nullptr, txFindGetDlg());
    EXPECT_EQ(nullptr, txFindStateRec().text);
    // The reset drops the text but the record's size field still reads 36.
    EXPECT_EQ(36, txFindStateRec().size);
    open("Growing", "abc");
    HWND again = txFindOpen(host);
    ASSERT_NE(nullptr, again);
    // The buffer starts as "x" so that an untouched buffer cannot pass for an empty field.
    char text[16] = "x";
    GetDlgItemTextA(again, kTxFindText, text, sizeof text);
    EXPECT_STREQ("", text);
    EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), IsDlgButtonChecked(again, kTxFindCase));
}

TEST_F(Find, CloseButtonResetsTheState)
{
    open("Growing", "abc");
    search("abc");
    ASSERT_NE(nullptr, txFindStateRec().text);
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(nullptr, txFindGetDlg());
    EXPECT_EQ(nullptr, txFindStateRec().text);
}

TEST_F(Find, SearchCarriesAMatchOverSoftLineEnds)
{
    // Wrapped breaks this paragraph into several lines; the match lies on
    // the line after a break.
    open("Wrapped", "One two three four five six seven eight nine ten eleven twelve thirteen\r");
    ASSERT_GT(lineCount(), 1);
    TxPos start, end;
    // Called directly, without the dialog: the search starts on the first line and must walk on to
    // the later line that holds the word.
    ASSERT_EQ(1, txFindFrom(TxPos{txGetFirstLine(), 0}, "thirteen", false, &start, &end));
    EXPECT_EQ(start.line, end.line);
    EXPECT_NE(txGetFirstLine(), start.line);
    EXPECT_EQ(8, end.offset - start.offset);
    GmLock<TxLine> l(start.line);
    EXPECT_EQ("thirteen", std::string(txLineBytes(l.get()) + start.offset, 8));
    EXPECT_EQ(0, txFindFrom(TxPos{txGetFirstLine(), 0}, "nothing", false, &start, &end));
}

}  // namespace
