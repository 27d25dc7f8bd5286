// The keys of an open edit on a real window: navigation in horizontal,
// vertical and right-to-left vertical text, the keys handed back to the
// owner through message 1025, Insert, and double-byte characters typed as
// two WM_CHAR messages.
#include "tests/editor/txedit_fixture.h"
#include "editor/txanywnd.h"
#include "editor/txcaretmove.h"
#include "editor/txkeys.h"
#include "tests/support/msgrecorder.h"

namespace {
// Holds modifier keys down in the thread's keyboard state for one scope.
class HeldKeys {
public:
    // SetKeyboardState changes this thread's table, which GetKeyState reads; GetAsyncKeyState does
    // not see it. The new table is a copy of the present one with the high bit, 0x80, set for the
    // given keys, so the toggle states of the others survive.
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(saved_);
        BYTE now[256];
        memcpy(now, saved_, sizeof now);
        for (int k : keys) now[k] = 0x80;
        SetKeyboardState(now);
    }
    // Puts the whole table back, so the scope of the object decides how long the keys are down.
    // Where a block encloses it, the code after the block runs with the keys up.
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// WM_COMMAND ids posted to the window.
std::vector<WPARAM> keysPostedCommands(HWND w)
{
    // Takes the commands out of the queue, so each call answers those posted since the last one.
    // Tests call it once after opening to throw away what the opening posted. Commands that are
    // sent instead of posted do not appear here, and other messages stay queued.
    std::vector<WPARAM> out;
    MSG m;
    while (PeekMessageA(&m, w, WM_COMMAND, WM_COMMAND, PM_REMOVE)) out.push_back(m.wParam);
    return out;
}

// A caret as two numbers, the index of its line in the list and the byte offset in that line, so
// that expected positions can be written down without line handles.
struct Caret {
    int line;
    int32_t offset;
    bool operator==(const Caret& o) const { return line == o.line && offset == o.offset; }
};

// Lets a failed comparison or a trace print the position as "(1, 2)" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Caret& c) { return os << "(" << c.line << ", " << c.offset << ")"; }

Caret caret() { return Caret{txCaretLineIndex(), txGetCaretOffset()}; }
}  // namespace

class TxKeys : public TxEditFixture {
protected:
    void TearDown() override
    {
        // Reading the end requests and the commands also removes them, so none is left in the
        // queue for a later test.
        ends();
        keysPostedCommands(host);
        TxEditFixture::TearDown();
    }
    // The flags belong to the named object and are set before the edit opens on it. The asserts
    // check that they reached the edit and that the three paragraphs became three columns.
    void openColumns(bool rtl)
    {
        setFormatFlags("Vertical", kTxEfMultiLine, true);
        setFormatFlags("Vertical", kTxEfRtl, rtl);
        open("Vertical", "abc\rdef\rghi");
        ASSERT_TRUE(txIsVerticalEdit());
        ASSERT_EQ(rtl, txIsRtlEdit());
        ASSERT_EQ(3, lineCount());
    }
};

// Each key from the middle of the middle column (1, 1).
struct ArrowCase {
    bool rtl;
    WPARAM key;
    Caret expected;
};

TEST_F(TxKeys, VerticalTextMovesAlongTheColumnAndBetweenColumns)
{
    const ArrowCase cases[] = {
        {false, VK_DOWN, {1, 2}}, {false, VK_UP, {1, 0}},  {false, VK_RIGHT, {2, 1}}, {false, VK_LEFT, {0, 1}},
        {true, VK_DOWN, {1, 2}},  {true, VK_UP, {1, 0}},   {true, VK_RIGHT, {0, 1}},  {true, VK_LEFT, {2, 1}},
    };
    // Each case opens a new edit, because the direction is set on the object and must be in place
    // before opening.
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "rtl " << c.rtl << " key " << c.key);
        openColumns(c.rtl);
        caretAt(1, 1);
        txSetCaretLine(txLineAt(1));
        txOnKeyDown(host, c.key, 0);
        // Up and Down change the offset within the column in both directions of text. Left and
        // Right change the column and trade places: from column 1, Right leads to 2 normally and
        // to 0 in right-to-left text.
        EXPECT_EQ(c.expected, caret());
        txCloseEdit(host);
    }
    // The flag outlives the edit, so it is cleared for whoever opens this object next.
    setFormatFlags("Vertical", kTxEfRtl, false);
}

TEST_F(TxKeys, HorizontalArrowsHomeAndEnd)
{
    // Lines alike at their start, so a move up or down keeps the offset.
    open("Wrapped", "abcdefg\rabcdefghij\rfive");
    struct {
        Caret from;
        WPARAM key;
        Caret expected;
    } const cases[] = {
        {{0, 0}, VK_RIGHT, {0, 1}}, {{0, 1}, VK_LEFT, {0, 0}},  {{0, 7}, VK_RIGHT, {1, 0}},
        {{1, 0}, VK_LEFT, {0, 7}},  {{1, 2}, VK_UP, {0, 2}},    {{0, 2}, VK_DOWN, {1, 2}},
        {{1, 4}, VK_HOME, {1, 0}},  {{1, 4}, VK_END, {1, 10}},  {{2, 4}, VK_END, {2, 4}},
    };
    // The first line holds seven letters and a return. Right from offset 7 goes to the next line
    // rather than past the return, and Left from there comes back to 7. End stops before the
    // return at 10, and at 4 on the last line, which has none.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        caretAt(c.from.line, c.from.offset);
        txSetCaretLine(txLineAt(c.from.line));
        txOnKeyDown(host, c.key, 0);
        EXPECT_EQ(c.expected, caret());
    }
}

TEST_F(TxKeys, CtrlUpInATableCellAsksForTheCellAboveAndKeepsTheCaret)
{
    open("Wrapped", "one\rtwo");
    caretAt(1, 2);
    txSetCaretLine(txLineAt(1));
    {
        HeldKeys ctrl({VK_CONTROL});
        // Outside a cell Ctrl+Up moves up.
        EXPECT_EQ(1, txOnKeyDown(host, VK_UP, 0));
        EXPECT_EQ((Caret{0, 2}), caret());
        EXPECT_TRUE(ends().empty());
        // Adds the cell flag to the open edit and keeps its other flags, so the same keys can be
        // tried before and after.
        txSetEditFlags(txGetEditFlags() | kTxEfCell);
        // Answer 0 and an unmoved caret: the key becomes a request to the owner, 5 for up and 6
        // for down.
        EXPECT_EQ(0, txOnKeyDown(host, VK_UP, 0));
        EXPECT_EQ((Caret{0, 2}), caret());
        EXPECT_EQ(0, txOnKeyDown(host, VK_DOWN, 0));
        EXPECT_EQ((Caret{0, 2}), caret());
    }
    // Exactly two requests, in the order of the keys; the earlier Ctrl+Up outside a cell added
    // none.
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{5, 0}, {6, 0}}), ends());
}

TEST_F(TxKeys, EscAndTheFieldKeysAskTheOwnerToEndTheEdit)
{
    open("Wrapped", "one");
    EXPECT_EQ(1, txOnChar(host, 27, 0));
    // Asking does not close the edit by itself: the keys below still go to the same one, and its
    // text is read at the end.
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}}), ends());
    // With the field keys off, F11 and F12 ask for nothing. Switched on, they send 2 and 1, the
    // latter being the same request as Esc.
    txSetFieldKeys(0);
    txOnKeyDown(host, VK_F11, 0);
    txOnKeyDown(host, VK_F12, 0);
    EXPECT_TRUE(ends().empty());
    txSetFieldKeys(1);
    txOnKeyDown(host, VK_F11, 0);
    txOnKeyDown(host, VK_F12, 0);
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{2, 0}, {1, 0}}), ends());
    EXPECT_EQ("one", lines());
}

TEST_F(TxKeys, InsertSwitchesTheModeAndTellsTheWindow)
{
    open("Wrapped", "abc");
    keysPostedCommands(host);
    ASSERT_TRUE(txIsInsertMode());
    txOnKeyDown(host, VK_INSERT, 0);
    EXPECT_FALSE(txIsInsertMode());
    EXPECT_EQ((std::vector<WPARAM>{910}), keysPostedCommands(host));
    txOnChar(host, 'X', 0);
    // Overwriting replaces "a" and moves the caret to 1, which is where "Y" is inserted further
    // down once the mode is back.
    EXPECT_EQ("Xbc", lines());
    txOnKeyDown(host, VK_INSERT, 0);
    EXPECT_TRUE(txIsInsertMode());
    // The same command is posted for both directions, so whoever receives it has to ask for the
    // mode.
    EXPECT_EQ((std::vector<WPARAM>{910}), keysPostedCommands(host));
    txOnChar(host, 'Y', 0);
    EXPECT_EQ("XYbc", lines());
}

TEST_F(TxKeys, FunctionKeysPostTheirCommands)
{
    open("Wrapped", "abc");
    keysPostedCommands(host);
    EXPECT_EQ(1, txOnKeyDown(host, VK_F5, 0));
    EXPECT_EQ(1, txOnKeyDown(host, VK_F6, 0));
    EXPECT_EQ((std::vector<WPARAM>{237, 476}), keysPostedCommands(host));
    {
        HeldKeys ctrl({VK_CONTROL});
        // Page Down and Page Up with Ctrl post their commands and still answer 0, unlike F5 and
        // F6, so the answer does not tell whether a command was posted.
        EXPECT_EQ(0, txOnKeyDown(host, VK_NEXT, 0));
        EXPECT_EQ(0, txOnKeyDown(host, VK_PRIOR, 0));
    }
    EXPECT_EQ((std::vector<WPARAM>{618, 617}), keysPostedCommands(host));
}

TEST_F(TxKeys, TwoCharMessagesOfADoubleByteCharacterMakeOne)
{
    // Only a code page the system knows has lead bytes.
    if (!IsDBCSLeadByteEx(932, 0x82)) GTEST_SKIP() << "code page 932 is not installed";
    open("Wrapped", "ab");
    TxFmtState st;
    txGetFmtState(&st, kTxFmtCaret);
    // The code page in the format at the caret decides whether a byte is a lead byte; 0x82 is one
    // in 932.
    st.codePage = 932;
    txSetFmtState(&st, kTxFmtCaret);
    caretAt(0, 1);
    // The second byte waits in the queue before the first is handed over, since txOnChar fetches
    // it from there itself.
    PostMessageA(host, WM_CHAR, 0xA0, 0);
    EXPECT_EQ(1, txOnChar(host, 0x82, 0));
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the escape before it.
    EXPECT_EQ(std::string("a\x82\xA0" "b"), lines());
    EXPECT_EQ(3, txGetCaretOffset());
    MSG m;
    // Had the second byte stayed in the queue, it would be typed again as a character of its own.
    // The caret stands at 1 + 2 = 3.
    EXPECT_FALSE(PeekMessageA(&m, host, WM_CHAR, WM_CHAR, PM_REMOVE));
}

TEST_F(TxKeys, ControlCharactersOtherThanTheEditingOnesAreRefused)
{
    // Records beeps and message boxes, so the test can count one beep for each refused character.
    MsgRecorder rec;
    open("Wrapped", "ab");
    caretAt(0, 2);
    EXPECT_EQ(0, txOnChar(host, 1, 0));
    EXPECT_EQ(0, txOnChar(host, 31, 0));
    EXPECT_EQ("ab", lines());
    EXPECT_EQ(2u, rec.beeps());
    EXPECT_EQ(0u, rec.realBoxes());
    // Backspace is also below 32 but is an editing key: it deletes "b", answers 1 and adds no
    // refusal.
    EXPECT_EQ(1, txOnChar(host, 8, 0));
    EXPECT_EQ("a", lines());
}

TEST_F(TxKeys, WordMoves)
{
    MsgRecorder rec;
    open("Wrapped", "one two  three\rfour");
    struct {
        Caret from;
        bool right;
        Caret expected;
        int answer;
    } const cases[] = {
        {{0, 0}, true, {0, 4}, 1},  {{0, 4}, true, {0, 9}, 1},  {{0, 9}, true, {0, 14}, 1},
        {{0, 14}, true, {1, 0}, 1}, {{0, 9}, false, {0, 4}, 1}, {{0, 4}, false, {0, 0}, 1},
        {{0, 6}, false, {0, 4}, 1}, {{1, 0}, false, {0, 14}, 1}, {{0, 0}, false, {0, 0}, 0},
        {{1, 4}, true, {1, 4}, 0},
    };
    // The move right stops at the next word start, so 4 goes to 9 across both spaces. After the
    // last word it stops at the line's end, 14, and needs another move to reach the next line.
    // Left from inside "two", at 6, goes to its start first. At either end of the text the caret
    // stays and the answer is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.right ? " right" : " left"));
        caretAt(c.from.line, c.from.offset);
        txSetCaretLine(txLineAt(c.from.line));
        EXPECT_EQ(c.answer, c.right ? txCaretWordRight(host) : txCaretWordLeft(host));
        EXPECT_EQ(c.expected, caret());
    }
    // The two moves that find nothing beep.
    EXPECT_EQ(2u, rec.beeps());
    // Ctrl with the arrows runs the same moves.
    caretAt(0, 0);
    txSetCaretLine(txLineAt(0));
    HeldKeys ctrl({VK_CONTROL});
    txOnKeyDown(host, VK_RIGHT, 0);
    EXPECT_EQ((Caret{0, 4}), caret());
}

TEST_F(TxKeys, ShiftWithTheArrowsSelects)
{
    open("Wrapped", "abcdef");
    caretAt(0, 1);
    HeldKeys shift({VK_SHIFT});
    txOnKeyDown(host, VK_RIGHT, 0);
    txOnKeyDown(host, VK_RIGHT, 0);
    int32_t a = 0, b = 0;
    // The selection starts where the caret stood before the first key, at 1, and each Right moves
    // its other end: 1 + 2 = 3.
    ASSERT_EQ(1, txGetSelOffsets(&a, &b));
    EXPECT_EQ(1, a);
    EXPECT_EQ(3, b);
}
