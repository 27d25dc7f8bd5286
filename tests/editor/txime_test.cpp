// Input-method composition in an edit opened on a real window: the window
// gets the real WM_IME_* messages; the input method's side (the context,
// the strings, completing) is a fake behind the call table.
#include "tests/editor/txedit_fixture.h"
#include "editor/txanywnd.h"
#include "editor/txime.h"
#include "editor/tximm.h"
#include "tests/richtext/rtbuild.h"

namespace {
// A made-up, non-null handle. The fakes hand it out and compare it but never look behind it.
const HIMC kContext = reinterpret_cast<HIMC>(0x4D2);

// The five callbacks take no user pointer, so the tests and the fakes meet in this one shared
// object. A test fills in the strings and the cursor before it sends a message, because the fakes
// answer with whatever stands here at the moment of the read.
struct FakeIme {
    bool haveContext = true;
    std::string comp;
    std::string result;
    // -1 means that no cursor is given; compose then leaves GCS_CURSORPOS out of its message.
    LONG cursor = -1;
    LONG failWith = 0;     // nonzero: every string read answers this
    int gets = 0;
    int releases = 0;
    int completes = 0;
    LONG fontHeight = 0;
    HWND window = nullptr;
    static FakeIme& get()
    {
        static FakeIme f;
        return f;
    }
};

HIMC WINAPI fakeGetContext(HWND)
{
    FakeIme& f = FakeIme::get();
    // A refused context is not counted, so gets holds the handles really given out and can be
    // compared with releases.
    if (!f.haveContext) return nullptr;
    ++f.gets;
    return kContext;
}
BOOL WINAPI fakeRelease(HWND, HIMC c)
{
    // Counts the release of kContext alone; giving back some other handle would leave releases
    // behind gets.
    if (c == kContext) ++FakeIme::get().releases;
    return TRUE;
}
LONG WINAPI fakeString(HIMC, DWORD index, LPVOID buffer, DWORD length)
{
    FakeIme& f = FakeIme::get();
    if (f.failWith) return f.failWith;
    // The cursor position is the return value itself and needs no buffer, unlike the strings
    // below.
    if (index == GCS_CURSORPOS) return f.cursor;
    const std::string& s = index == GCS_RESULTSTR ? f.result : f.comp;
    // A null buffer or a zero length asks for the size. The answer is in bytes, without a
    // terminator, and none is written by the copy below either.
    if (!buffer || length == 0) return static_cast<LONG>(s.size());
    const DWORD n = std::min<DWORD>(length, static_cast<DWORD>(s.size()));
    memcpy(buffer, s.data(), n);
    return static_cast<LONG>(n);
}
BOOL WINAPI fakeFont(HIMC, LPLOGFONTA lf)
{
    FakeIme::get().fontHeight = lf->lfHeight;
    return TRUE;
}
// Completing: the input method delivers what is composed as the result and
// ends the composition, as a real one does.
BOOL WINAPI fakeNotify(HIMC, DWORD action, DWORD index, DWORD)
{
    // The two messages are sent, not posted, so the window has handled both before this returns
    // and the caller finds the composition already over. The result has to come before the end, or
    // there would be nothing to keep.
    FakeIme& f = FakeIme::get();
    if (action != NI_COMPOSITIONSTR || index != CPS_COMPLETE) return FALSE;
    ++f.completes;
    // A completion asked for with no composition open is still counted, but sends nothing to the
    // window.
    if (!txImeIsComposing()) return TRUE;
    f.result = f.comp;
    SendMessageA(f.window, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    SendMessageA(f.window, WM_IME_ENDCOMPOSITION, 0, 0);
    return TRUE;
}
const TxImmCalls kFake = {fakeGetContext, fakeRelease, fakeString, fakeFont, fakeNotify};

// The mode procedure goes on the window itself, as the page view installs it.
WNDPROC g_before = nullptr;
// There is room for one earlier procedure, so each entry needs its exit before the next one; a
// second entry would save the mode procedure over the window's own.
int16_t enterMode(HWND view, int16_t, WNDPROC proc)
{
    g_before = reinterpret_cast<WNDPROC>(SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(proc)));
    return 1;
}
void exitMode(HWND view)
{
    // Clearing g_before makes a second call harmless, which TearDown relies on when closing the
    // edit has already come through here.
    if (g_before) SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(g_before));
    g_before = nullptr;
}

std::string on() { return Rt().code(kTxTempOn).s(); }
std::string off() { return Rt().code(kTxTempOff).s(); }
std::string skipOn() { return Rt().code(kTxSkipOn).s(); }
std::string skipOff() { return Rt().code(kTxSkipOff).s(); }
}  // namespace

class TxIme : public TxEditFixture {
protected:
    void SetUp() override
    {
        TxEditFixture::SetUp();
        FakeIme::get() = FakeIme();
        // Must follow the reset above, which clears the window; fakeNotify sends its messages to
        // this handle.
        FakeIme::get().window = host;
        txSetImmCalls(&kFake);
        // Starts from the hooks already installed and changes two of them, so the rest stay as the
        // fixture left them.
        TxHostHooks h = txGetHostHooks();
        h.enterMode = enterMode;
        h.exitMode = exitMode;
        txSetHostHooks(&h);
    }
    void TearDown() override
    {
        // A test that stops early can leave its edit open. It is closed while the fake calls and
        // the hooks are still in place, and the window procedure is put back before the base class
        // takes down its part.
        if (txGetEditObj()) txCloseEdit(host);
        exitMode(host);
        txSetImmCalls(nullptr);
        TxEditFixture::TearDown();
    }
    // Opens the edit, replaces its text and then puts the caret at a byte offset in the first
    // line. A failed ASSERT here leaves this helper but not the test that called it.
    void edit(const std::string& rich, int32_t caret)
    {
        GmHandle obj = named("Wrapped");
        ASSERT_NE(nullptr, obj);
        ASSERT_EQ(1, txEditField(host, obj, 0, 0, 0, 0, nullptr));
        // The tests send their messages to the host window, so they prove something only if this
        // procedure is the one receiving them.
        ASSERT_EQ(txAnyWndProc, reinterpret_cast<WNDPROC>(GetWindowLongA(host, GWL_WNDPROC)));
        setText(rich);
        caretAt(0, caret);
    }
    LRESULT start() { return SendMessageA(host, WM_IME_STARTCOMPOSITION, 0, 0); }
    // Sends the whole composition so far, not the newly typed part. A cursor of 0 is a real
    // position and sets the flag; a negative one does not.
    LRESULT compose(const char* s, LONG cursor = -1)
    {
        FakeIme::get().comp = s;
        FakeIme::get().cursor = cursor;
        return SendMessageA(host, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPATTR | (cursor >= 0 ? GCS_CURSORPOS : 0));
    }
    // Delivers a result without ending the composition; the markers stay in the text until end()
    // is called.
    LRESULT result(const char* s)
    {
        FakeIme::get().result = s;
        return SendMessageA(host, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    }
    LRESULT end() { return SendMessageA(host, WM_IME_ENDCOMPOSITION, 0, 0); }
    static int32_t caret() { return txGetCaretOffset(); }
};

TEST_F(TxIme, AThreeSyllableCompositionLeavesOnlyTheResultAndUndoesAtOnce)
{
    edit("ab", 1);
    start();
    EXPECT_EQ("a" + on() + off() + "b", lines());
    // The opening marker takes 5 bytes: 1 for "a" plus 5 puts the caret at 6, between the markers.
    EXPECT_EQ(6, caret());
    compose("ka", 2);
    compose("kana", 4);
    compose("kanaji", 6);
    EXPECT_EQ("a" + on() + "kanaji" + off() + "b", lines());
    EXPECT_EQ(12, caret());
    // The whole composition is held as one step.
    EXPECT_EQ(0, txCanUndo());
    result("KNJ");
    // The result replaces the composed text between the markers, which go when the composition
    // ends; the caret then stands at 1 + 3 = 4.
    EXPECT_EQ("a" + on() + "KNJ" + off() + "b", lines());
    end();
    EXPECT_EQ("aKNJb", lines());
    EXPECT_EQ(4, caret());
    EXPECT_FALSE(txImeIsComposing());
    EXPECT_EQ(1, txCanUndo());
    // Command 200 undoes. One step takes back the start, the three updates and the result
    // together.
    SendMessageA(host, WM_COMMAND, 200, 0);
    EXPECT_EQ("ab", lines());
    // Every context taken was given back.
    EXPECT_EQ(FakeIme::get().gets, FakeIme::get().releases);
}

TEST_F(TxIme, TheCursorPositionPutsTheCaretInsideTheComposition)
{
    struct {
        LONG cursor;
        int32_t caret;
    } const cases[] = {{0, 6}, {2, 8}, {3, 9}, {9, 9}};
    // The composed text starts at offset 6, so cursor 2 gives 8. Cursor 9 lies past the three
    // bytes of "xyz" and is held at their end, 6 + 3 = 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        edit("ab", 1);
        start();
        compose("xyz", c.cursor);
        EXPECT_EQ(c.caret, caret());
        end();
        txCloseEdit(host);
    }
}

TEST_F(TxIme, CancellingACompositionThatReplacedASelectionBringsItBack)
{
    edit("abcdef", 4);
    txSetSel(pos(0, 2), pos(0, 4));
    start();
    EXPECT_EQ("ab" + on() + off() + "ef", lines());
    compose("zz");
    EXPECT_EQ("ab" + on() + "zz" + off() + "ef", lines());
    // An empty composition followed by an end without a result is a cancel: the "cd" removed at
    // the start returns, selected again from 2 to 4.
    compose("");
    end();
    EXPECT_EQ("abcdef", lines());
    TxPos a, b;
    ASSERT_EQ(1, txGetSelRange(&a, &b));
    EXPECT_EQ(2, a.offset);
    EXPECT_EQ(4, b.offset);
}

TEST_F(TxIme, AConfirmedCompositionOverASelectionKeepsTheResult)
{
    edit("abcdef", 4);
    txSetSel(pos(0, 2), pos(0, 4));
    start();
    compose("zz");
    // The result differs from the composition in case, so the text shows which of the two was
    // kept. Undo then brings back the replaced "cd" as well.
    result("ZZ");
    end();
    EXPECT_EQ("abZZef", lines());
    SendMessageA(host, WM_COMMAND, 200, 0);
    EXPECT_EQ("abcdef", lines());
}

TEST_F(TxIme, InOverwriteModeATwoCharacterResultKeepsTheLastTwo)
{
    edit("wxyz", 0);
    txSetInsertMode(0);
    start();
    compose("A");
    // The skip markers enclose the characters about to be overwritten, one for each composed byte
    // here: "A" covers "w" and "AB" covers "wx". They are still in the line and leave it when the
    // composition ends.
    EXPECT_EQ(on() + "A" + off() + skipOn() + "w" + skipOff() + "xyz", lines());
    compose("AB");
    EXPECT_EQ(on() + "AB" + off() + skipOn() + "wx" + skipOff() + "yz", lines());
    result("AB");
    end();
    EXPECT_EQ("AByz", lines());
    EXPECT_EQ(2, caret());
}

TEST_F(TxIme, AResultWithoutAStartIsPasted)
{
    edit("ab", 2);
    EXPECT_EQ(0, result("Q"));
    EXPECT_EQ("abQ", lines());
    EXPECT_EQ(3, caret());
    EXPECT_FALSE(txImeIsComposing());
}

TEST_F(TxIme, APositionOutsideTheMarkersCompletesTheComposition)
{
    edit("ab", 1);
    start();
    compose("kan");
    // Inside the markers: left as it is.
    TxPos inside = pos(0, 7);
    // Offset 7 lies between "k" and "a", since the composed text starts at 6.
    EXPECT_EQ(0, txImeCompleteOutside(host, &inside));
    EXPECT_EQ(0, FakeIme::get().completes);
    EXPECT_TRUE(txImeIsComposing());
    TxPos outside = pos(0, 0);
    EXPECT_EQ(1, txImeCompleteOutside(host, &outside));
    EXPECT_EQ(1, FakeIme::get().completes);
    EXPECT_FALSE(txImeIsComposing());
    // The text stays because fakeNotify delivers the composition as its own result.
    EXPECT_EQ("akanb", lines());
}

TEST_F(TxIme, AClickOutsideTheCompositionCompletesIt)
{
    edit("ab", 0);
    SetFocus(host);
    // GetCaretPos below needs the caret to be in this window, and that takes the focus.
    if (GetFocus() != host) GTEST_SKIP() << "no focus on this screen";
    // Where the text starts on the screen: the caret before its first letter.
    txShowEditCaret(host);
    POINT at = {0, 0};
    ASSERT_TRUE(GetCaretPos(&at));
    // The point was measured at offset 0; the composition now starts after "a", which leaves that
    // point in front of the opening marker.
    caretAt(0, 1);
    start();
    compose("kan");
    // Before the first letter: outside the markers.
    const LPARAM click = MAKELPARAM(at.x, at.y + 2);
    // The drag that follows ends at the button's release, waiting in the queue.
    PostMessageA(host, WM_LBUTTONUP, 0, click);
    SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, click);
    EXPECT_EQ(1, FakeIme::get().completes);
    EXPECT_FALSE(txImeIsComposing());
    EXPECT_EQ("akanb", lines());
}

TEST_F(TxIme, WithoutAnInputContextTheMessagesAreIgnored)
{
    edit("ab", 1);
    FakeIme::get().haveContext = false;
    start();
    compose("kan");
    result("KAN");
    EXPECT_EQ("ab", lines());
    EXPECT_FALSE(txImeIsComposing());
    // The end of a composition that never began is not taken either, and the text stays untouched.
    EXPECT_EQ(0, txImeProc(host, WM_IME_ENDCOMPOSITION, 0, 0));
    EXPECT_EQ("ab", lines());
    EXPECT_EQ(0, txImeProc(host, WM_IME_CHAR, 'x', 0));
}

TEST_F(TxIme, WhatTheInputMethodSendsNeverBecomesCodes)
{
    struct {
        const char* what;
        std::string comp;
        LONG failWith;
        std::string text;
    } const cases[] = {
        {"code bytes dropped", std::string("x\x1b\x03\x01\x03\x1cy", 7), 0, "axyb"},
        {"object opener dropped", std::string("\x1d\x1eq", 3), 0, "aqb"},
        {"error answer", "zz", IMM_ERROR_GENERAL, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit("ab", 1);
        start();
        // The error value is negative and must not be used as a length. Reads work again before
        // the end, so "ab" in that case also shows that nothing is picked up late.
        FakeIme::get().failWith = c.failWith;
        compose(c.comp.c_str());
        FakeIme::get().comp = c.comp;
        FakeIme::get().result = c.comp;
        SendMessageA(host, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
        FakeIme::get().failWith = 0;
        end();
        EXPECT_EQ(c.text, lines());
        txCloseEdit(host);
    }
}

TEST_F(TxIme, ImeCharIsTakenOnlyWhileComposing)
{
    edit("ab", 1);
    EXPECT_EQ(0, txImeProc(host, WM_IME_CHAR, 'x', 0));
    start();
    // DefWindowProc turns WM_IME_CHAR into WM_CHAR, so a message let through here could enter the
    // character a second time.
    EXPECT_EQ(1, txImeProc(host, WM_IME_CHAR, 'x', 0));
    end();
    EXPECT_EQ(0, txImeProc(host, WM_IME_CHAR, 'x', 0));
    // Other messages are not the input method's.
    EXPECT_EQ(0, txImeProc(host, WM_KEYDOWN, 'x', 0));
}
