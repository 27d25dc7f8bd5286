// The life of an edit: the state record, opening a text object, writing the
// lines back, closing, and parking the state in the edit window while it
// does not have the focus. The page view's services come from a recording
// host table.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txeditpos.h"
#include "editor/txedittext.h"
#include "editor/txhost.h"
#include "model/objtree.h"
#include "richtext/txcolumns.h"
#include "richtext/txpaint.h"
#include "richtext/txrelayout.h"
#include "tests/richtext/rtbuild.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/msgrecorder.h"

namespace {

// The page view's side, recorded: one parked block per window.
struct FakeHost {
    // Runs text objects through opening, changing, rebuilding and closing, and compares lines,
    // record bytes and allocation counts on the way. makeText or laidOutText builds an object,
    // txStartEdit splits it into lines, and txBuildEditObj writes the lines back under the same
    // handle, which the test still owns and frees after the close. Losing the focus hands a state
    // block to the host, which keeps it in this map until the focus returns or the edit closes.
    // The editor state and the map are both shared, so each test has to leave them empty.
    static std::map<HWND, GmHandle>& parked()
    {
        static std::map<HWND, GmHandle> m;
        return m;
    }
    static int& modified()
    {
        static int n;
        return n;
    }
    static HDC& dcToGive()
    {
        static HDC dc;
        return dc;
    }
    // The key is looked for first, so that a mere question does not add an empty entry to the map.
    static GmHandle get(HWND w) { return parked().count(w) ? parked()[w] : nullptr; }
    // The map owns the parked block: a new one replaces and frees the old. Storing the same handle
    // again must not free it, or the map would hold a dead handle.
    static void set(HWND w, GmHandle b)
    {
        if (parked()[w] != b) gmFree(parked()[w]);
        parked()[w] = b;
    }
    static void setModified(HWND) { ++modified(); }
    // The stored value serves only as an on/off switch; the DC handed out is the window's own.
    static HDC getDC(HWND w) { return dcToGive() ? GetDC(w) : nullptr; }
    static void install()
    {
        TxHostHooks h = {};
        h.getEditSave = get;
        h.setEditSave = set;
        h.setModified = setModified;
        h.getDC = getDC;
        txSetHostHooks(&h);
        // Both statics survive from test to test, so the count and the switch start afresh here.
        modified() = 0;
        dcToGive() = nullptr;
    }
    static void remove()
    {
        // Blocks still parked belong to the host side and are freed before the map forgets them.
        for (auto& p : parked()) gmFree(p.second);
        parked().clear();
        txSetHostHooks(nullptr);
    }
};

// The whole record is copied by its own length, header and format block included, so a comparison
// notices a change outside the text too. A record that cannot be locked gives an empty string.
std::string recordBytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? std::string(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length)) : std::string();
}

// The count covers the text and its codes but not the 13-byte line info in front.
std::string lineBytes(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? std::string(txLineBytes(l.get()), static_cast<size_t>(l->info.n)) : std::string();
}

int lineCount()
{
    int n = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) ++n;
    return n;
}

// A text laid out in its frame, as a page holds it, in a font of the
// system's.
GmHandle laidOutText(const std::string& text, int32_t flags = kTxfFixed | kTxfWrap)
{
    TxFormat f = pitchFormat(flags);
    f.fixedPitch = 0;
    // The object is created empty and filled by txSetText, so that its lines get recorded
    // measurements; makeText alone leaves the text without them.
    GmHandle h = makeText({1000, 1000, 4000, 2000}, f, "");
    return txSetText(nullptr, h, text.c_str(), kTxKindRich);
}

// It has no handling of its own for the editor's commands, so these stay in the queue until
// posted() collects them.
LRESULT CALLBACK plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

struct Edit : testing::Test {
    HWND a = nullptr, b = nullptr;
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = plainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "txedit_test";
        RegisterClassA(&wc);
        a = CreateWindowA("txedit_test", "A", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, wc.hInstance,
                          nullptr);
        b = CreateWindowA("txedit_test", "B", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, wc.hInstance,
                          nullptr);
        FakeHost::install();
    }
    void TearDown() override
    {
        // Closing may ask the host for a parked block, so it comes before the hooks are removed.
        if (txGetEditObj()) txCloseEdit(txGetEditWnd());
        FakeHost::remove();
        DestroyWindow(a);
        DestroyWindow(b);
        // A class can be unregistered only when none of its windows are left.
        UnregisterClassA("txedit_test", GetModuleHandleA(nullptr));
    }
    // The command ids posted to the window so far.
    std::vector<WPARAM> posted(HWND w)
    {
        std::vector<WPARAM> ids;
        MSG m;
        while (PeekMessageA(&m, w, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ids.push_back(m.wParam);
        return ids;
    }
};

TEST_F(Edit, ResetWritesSizeVersionAndNoUndo)
{
    txResetEditState(a);
    const TxEditState& s = txEditStateRec();
    EXPECT_EQ(static_cast<int32_t>(sizeof(TxEditState)), s.size);
    EXPECT_EQ(1023, s.version);
    EXPECT_EQ(-1, s.undo.selStart);
    EXPECT_EQ(-1, s.undo.selEnd);
    EXPECT_EQ(-1, s.undo.caret);
    EXPECT_EQ(a, txGetEditWnd());
    EXPECT_EQ(nullptr, txGetEditObj());
    // The values start at 0, so that a -1 afterwards must have been written by the call.
    int32_t x = 0, y = 0, z = 0;
    txLoadUndoOffsets(&x, &y, &z);
    EXPECT_EQ(-1, x);
    EXPECT_EQ(-1, y);
    EXPECT_EQ(-1, z);
    // Windows returns the same id each time a format name is registered, so the two calls can be
    // compared directly.
    EXPECT_EQ(RegisterClipboardFormatA("QZ32Text"), txInitEditor());
    EXPECT_EQ(nullptr, txGetEditWnd());
    EXPECT_EQ(1023, txEditStateRec().version);
}

TEST_F(Edit, EditObjectIsThereExactlyWhileAnEditIsOpen)
{
    LeakCheck leaks;
    GmHandle h = laidOutText("Hello there");
    EXPECT_EQ(nullptr, txGetEditObj());
    // A null object is refused with 0 and leaves no edit open, so the rebuild after it has nothing
    // to return.
    EXPECT_EQ(0, txStartEdit(a, nullptr, 0, 0));
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(nullptr, txBuildEditObj(a));
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    EXPECT_EQ(h, txGetEditObj());
    EXPECT_EQ(h, txBuildEditObj(a));
    EXPECT_EQ(h, txGetEditObj());   // rebuilding leaves it open
    // Ending hands the object back without freeing it; obFreeTree below is the test's own duty.
    EXPECT_EQ(h, txEndEdit(a, 0));
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(nullptr, txGetFirstLine());
    // With the edit gone, a second end gives null, and the close after it must not upset the
    // allocation count.
    EXPECT_EQ(nullptr, txEndEdit(a, 0));
    txCloseEdit(a);
    obFreeTree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Edit, TextsOpenWithTheirLinesAndTheCaretAtTheEnd)
{
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
        int caretLine;
        int caretOffset;
    } cases[] = {
        {"empty", "", {""}, 0, 0},
        {"abc and a return: an empty last line takes the caret", "abc\r", {"abc\r", ""}, 1, 0},
        {"two paragraphs", "ab\rcd", {"ab\r", "cd"}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeakCheck leaks;
        // This text has no recorded layout, so its lines come from the opening itself.
        GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(), c.text);
        ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
        std::vector<std::string> lines;
        for (GmHandle l = txGetFirstLine(); l; l = txNextLineRec(l)) lines.push_back(lineBytes(l));
        EXPECT_EQ(c.lines, lines);
        EXPECT_EQ(c.caretLine, txCaretLineIndex());
        EXPECT_EQ(c.caretOffset, txGetCaretOffset());
        // Breaking the text into lines on opening must not count as a change by the user.
        EXPECT_FALSE(txIsModified());
        EXPECT_TRUE(txIsInsertMode());
        EXPECT_TRUE(txIsOutsideToWnd());
        txCloseEdit(a);
        obFreeTree(h);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(Edit, UntouchedEditGivesTheRecordBackByteForByte)
{
    const struct {
        const char* what;
        std::string text;
        int32_t flags;
    } cases[] = {
        {"one line", "Hello", kTxfFixed | kTxfWrap},
        {"wrapped in its frame", "one two three four five six seven eight nine ten", kTxfFixed | kTxfWrap},
        {"paragraphs ending in a return", "first\rsecond\r", kTxfFixed | kTxfWrap},
        {"bold in the middle", Rt().t("plain ").code(kTxBoldOn).t("bold").code(kTxBoldOff).t(" again").s(), 0},
        {"tabs", "a\tb\tc", kTxfFixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeakCheck leaks;
        GmHandle h = laidOutText(c.text, c.flags);
        // The copy is taken after layout and before opening, so it holds the recorded line
        // measurements as well. A rebuild that measured or wrapped differently would show up in
        // the comparison.
        const std::string before = recordBytes(h);
        ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
        // Starts at the opposite of the expected value, to prove that the call writes it.
        int hasText = 0;
        EXPECT_EQ(h, txBuildEditObjEx(a, &hasText));
        EXPECT_EQ(1, hasText);
        EXPECT_EQ(before, recordBytes(h));
        txCloseEdit(a);
        obFreeTree(h);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(Edit, StoredLayoutOfAnotherDeviceIsReflowedOnTheEditDC)
{
    // Any value other than null will do, since it only makes the hook give out a real DC.
    FakeHost::dcToGive() = reinterpret_cast<HDC>(1);
    // The same text with its lines recorded 5 units high.
    GmHandle good = laidOutText("first\rsecond");
    GmHandle odd = laidOutText("first\rsecond");
    {
        // Each line is a 13-byte info block followed by n bytes of text, so adding 13 + n reaches
        // the next block, and the closing NUL ends the walk. Only the height changes, so the
        // record keeps its length.
        GmLock<ObjRec> r(odd);
        for (char* p = txTextOf(r.get()); p && *p; p += 13 + reinterpret_cast<TxLineInfo*>(p)->n)
            reinterpret_cast<TxLineInfo*>(p)->H = 5;
    }
    ASSERT_EQ(1, txStartEdit(a, good, 0, 0));
    EXPECT_FALSE(txIsModified());
    EXPECT_EQ(0, FakeHost::modified());
    // The height of the text with a proper layout is what the reflowed one has to reach.
    const int32_t height = txLineHeight(txGetFirstLine());
    txCloseEdit(a);
    ASSERT_EQ(1, txStartEdit(a, odd, 0, 0));
    // The wrong heights cause a reflow on opening, and that counts as a change and is reported to
    // the host once.
    EXPECT_TRUE(txIsModified());
    EXPECT_EQ(1, FakeHost::modified());
    EXPECT_EQ(height, txLineHeight(txGetFirstLine()));
    EXPECT_GT(height, 5);
    txCloseEdit(a);
    obFreeTree(good);
    obFreeTree(odd);
}

TEST_F(Edit, TemporaryCodesAloneLeaveNoText)
{
    GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(), "");
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    const std::string marks = Rt().code(kTxTempOn).code(kTxTempOff).s();
    // Two codes of 5 bytes each make 10.
    ASSERT_EQ(10, txInsertAtCaret(marks.data(), 10));
    int hasText = 1;
    EXPECT_EQ(h, txBuildEditObjEx(a, &hasText));
    EXPECT_EQ(0, hasText);
    // The marks count as no text at all, so the length is 0 and not even a terminator is kept.
    EXPECT_EQ(0, txGetTextLen(h));
    // Characters between the marks stay, the marks go.
    txSetCaret(txGetFirstLine(), 5);
    txInsertAtCaret("xy", 2);
    txMarkModified(a);
    ASSERT_EQ(h, txBuildEditObj(a));
    EXPECT_EQ("xy", visibleText(h));
    EXPECT_EQ(0, countKind(h, kTxTempOn));
    EXPECT_EQ(0, countKind(h, kTxTempOff));
    EXPECT_EQ(16, txGetTextLen(h));   // line-info code, two bytes, NUL
    txCloseEdit(a);
    obFreeTree(h);
}

TEST_F(Edit, PlainEditGathersWithoutCodes)
{
    GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(kTxfPlainOnly | kTxfFixed),
                          Rt().t("ab").code(kTxBoldOn).t("cd\ref").s());
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    EXPECT_TRUE(txIsPlainEdit());
    // Without the bold code the text is "abcd", a return and "ef": 4 + 1 + 2 = 7. The return
    // counts as two characters in the second figure, which gives 8.
    EXPECT_EQ(7, txGetPlainLength());
    EXPECT_EQ(8, txGetPlainLengthLF());
    ASSERT_EQ(h, txBuildEditObj(a));
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(std::string("abcd\r\nef"), std::string(txTextOf(r.get())));
        // The stored length includes the NUL: 8 + 1 = 9.
        EXPECT_EQ(9, txFormatOf(r.get())->textLen);
    }
    txCloseEdit(a);
    obFreeTree(h);
}

TEST_F(Edit, ChangedEditClearsTheUntouchedFlag)
{
    // Both passes rebuild the object; only the second marks the edit as changed, so the flag must
    // depend on that mark and not on the rebuild.
    for (bool change : {false, true}) {
        SCOPED_TRACE(change);
        GmHandle h = laidOutText("Type here");
        obSetFlags(h, kObfUntouchedText, true);
        ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
        if (change) txMarkModified(a);
        ASSERT_EQ(h, txBuildEditObj(a));
        EXPECT_EQ(!change, obIsUntouchedText(h));
        txCloseEdit(a);
        obFreeTree(h);
    }
}

TEST_F(Edit, SelectAllIsPostedForUntouchedTextsAndFlag0x40)
{
    const struct {
        const char* what;
        int32_t flags;
        bool untouched;
        bool posted;
    } cases[] = {
        {"plain text", 0, false, false},
        {"flag 0x40", 0x40, false, true},
        {"untouched text", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the queue, so that a command from an earlier case is not counted for this one.
        posted(a);
        GmHandle h = laidOutText("words", c.flags);
        obSetFlags(h, kObfUntouchedText, c.untouched);
        ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
        const std::vector<WPARAM> ids = posted(a);
        // The command is posted and not carried out during the opening, so it can be read from the
        // queue here.
        EXPECT_EQ(c.posted ? std::vector<WPARAM>{215} : std::vector<WPARAM>{}, ids);
        txCloseEdit(a);
        obFreeTree(h);
    }
}

TEST_F(Edit, ColumnsBecomeOneAndTheLayoutIsKept)
{
    LeakCheck leaks;
    GmHandle h = laidOutText("one two three four five six seven eight nine ten eleven twelve");
    ColumnSettings cs;
    cs.frameCorner = 0;
    // The present settings are read first, so that only the column count differs when they are
    // written back.
    txGetColumns(h, &cs);
    cs.count = 2;
    ASSERT_EQ(h, txSetColumns(h, &cs));
    ASSERT_TRUE(txIsMultiColumn(h));
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    // The edit works on a single column, and the two-column settings wait in a separate block
    // until the close.
    EXPECT_FALSE(txIsMultiColumn(txGetEditObj()));
    GmHandle save = txGetColumnSave();
    ASSERT_NE(nullptr, save);
    {
        GmLock<ColumnSettings> s(save);
        EXPECT_EQ(40, s->size);
        EXPECT_EQ(2, s->count);
    }
    // Breaks between columns have no meaning in one column and must be gone from the text.
    EXPECT_EQ(0, countKind(txGetEditObj(), kTxColBreak));
    txCloseEdit(a);
    // The close frees the saved settings, as the leak count below confirms.
    EXPECT_EQ(nullptr, txGetColumnSave());
    obFreeTree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Edit, CurvedTextIsStraightenedWithOneWord)
{
    // The recorder catches message boxes, so their text and type can be checked.
    MsgRecorder boxes;
    GmHandle h = laidOutText("around the bend");
    {
        GmLock<ObjRec> r(h);
        // The flag is set straight in the record, as the test needs only the mark and no real
        // curve.
        txFormatOf(r.get())->flags |= kTxfCurve;
    }
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("The curved text will be straightened for editing.", boxes.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), boxes.last().type);
    EXPECT_FALSE(txIsCurved(h));
    txCloseEdit(a);
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    // The first opening cleared the flag in the object itself, so opening it again adds no second
    // box.
    EXPECT_EQ(1u, boxes.count());
    txCloseEdit(a);
    obFreeTree(h);
}

TEST_F(Edit, FocusElsewhereAndBackRestoresCaretModeAndLimits)
{
    LeakCheck leaks;
    GmHandle h = laidOutText("first\rsecond line");
    // The 40 and 900 are the character and extent limits that have to come back later.
    ASSERT_EQ(1, txStartEdit(a, h, 40, 900));
    txSetCaret(txGetFirstLine(), 3);
    txSetSelShowMode(2);
    txOnKillFocus(a);
    ASSERT_NE(nullptr, FakeHost::get(a));
    // Another document's window uses the module state meanwhile.
    txSetCaret(txGetLastLine(), 1);
    txSetSelShowMode(0);
    txSetMaxChars(7);
    txSetMaxExtent(0);
    txOnSetFocus(a);
    EXPECT_EQ(nullptr, FakeHost::get(a));   // the parked copy is taken back and freed
    EXPECT_EQ(h, txGetEditObj());
    EXPECT_EQ(txGetFirstLine(), txGetCaretLine());
    EXPECT_EQ(3, txGetCaretOffset());
    EXPECT_EQ(2, txGetSelShowMode());
    EXPECT_EQ(40, txGetMaxChars());
    EXPECT_EQ(900, txGetMaxExtent());
    // Closing frees a copy parked meanwhile.
    txOnKillFocus(a);
    ASSERT_NE(nullptr, FakeHost::get(a));
    txCloseEdit(a);
    EXPECT_EQ(nullptr, FakeHost::get(a));
    obFreeTree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Edit, ParkedCopyOfAChangedEditIsNotTakenBack)
{
    GmHandle h = laidOutText("first\rsecond");
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    txSetCaret(txGetFirstLine(), 2);
    txOnKillFocus(a);
    // A command appends a line to the parked edit.
    TxFmtState st;
    // The new line needs a starting format, and the base format of the open edit supplies it.
    txGetFmtState(&st, kTxFmtBase);
    GmHandle added = txNewLine("tail", 4, &st);
    txAppendLine(added);
    txOnSetFocus(a);
    // The parked state describes a list of two lines and the list now has three. Taking it back
    // would put the caret at offset 2 of the first line; instead it goes to the end of the last
    // line, offset 4 after "tail".
    EXPECT_EQ(added, txGetLastLine());
    EXPECT_EQ(added, txGetCaretLine());
    EXPECT_EQ(4, txGetCaretOffset());
    EXPECT_EQ(3, lineCount());
    txCloseEdit(a);
    obFreeTree(h);
}

TEST_F(Edit, ReloadKeepsTheHooks)
{
    GmHandle first = laidOutText("old");
    GmHandle second = laidOutText("new text");
    // Lambdas without captures turn into plain function pointers, so the hooks can be compared by
    // address afterwards.
    TxMsgCallback shown = [](HWND, int, int, const char*) {};
    TxEndCallback asked = [](GmHandle, HWND, int, void*, GmHandle) { return 1; };
    ASSERT_EQ(1, txStartEdit(a, first, 0, 0));
    txSetMsgCallback(a, shown);
    txSetEndCallback(a, asked);
    // The reload swaps the object and sets a new limit of 12, but must carry both callbacks over.
    EXPECT_EQ(1, txReloadEdit(a, second, 12));
    EXPECT_EQ(second, txGetEditObj());
    EXPECT_EQ(shown, txGetMsgCallback());
    EXPECT_EQ(asked, txGetEndCallback());
    EXPECT_EQ(12, txGetMaxChars());
    EXPECT_EQ("new text", lineBytes(txGetFirstLine()));
    txCloseEdit(a);
    // Callbacks belong to the edit and go with its close, unlike a reload.
    EXPECT_EQ(nullptr, txGetMsgCallback());
    obFreeTree(second);
}

TEST_F(Edit, FailedRebuildLeavesTheObjectAsItWas)
{
    GmHandle h = laidOutText("short");
    ASSERT_EQ(1, txStartEdit(a, h, 0, 0));
    // Enough text that the record must grow.
    txSetCaret(txGetFirstLine(), 0);
    const std::string more(400, 'm');
    ASSERT_EQ(400, txInsertAtCaret(more.data(), 400));
    txMarkModified(a);
    // The insertion changed only the lines, so the record still holds the old text at this point.
    const std::string before = recordBytes(h);
    // The two values place the allocation failure at different points of the rebuild, and each
    // must leave the same result.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        MsgRecorder boxes;
        LeakCheck leaks;
        gmFailAfter(n);
        EXPECT_EQ(nullptr, txBuildEditObj(a));
        // Failures are switched off before the checks, so these run with memory working normally.
        gmFailAfter(0);
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ("Memory allocation failed", boxes.last().text);
        EXPECT_EQ(before, recordBytes(h));
        EXPECT_EQ(0, leaks.delta());
    }
    // The lines came through both failures, so the same edit can still be written back: 5 + 400 =
    // 405 characters.
    ASSERT_EQ(h, txBuildEditObj(a));
    EXPECT_EQ(405u, visibleText(h).size());
    txCloseEdit(a);
    obFreeTree(h);
}

TEST_F(Edit, ModeProcedureParksAndEndsTheEdit)
{
    GmHandle h = laidOutText("in a window");
    ASSERT_EQ(1, txAttachEdit(a, h, 0, 0, 0));
    // The procedure is put in after the edit is attached, so it sees only the messages sent below.
    SetWindowLongA(a, GWL_WNDPROC, reinterpret_cast<LONG>(txAnyWndProc));
    // The messages are sent directly because the window is never shown and gets no real focus
    // changes.
    SendMessageA(a, WM_KILLFOCUS, 0, 0);
    EXPECT_NE(nullptr, FakeHost::get(a));
    SendMessageA(a, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(nullptr, FakeHost::get(a));
    EXPECT_EQ(h, txGetEditObj());
    SendMessageA(a, kTxMsgEndEdit, 0, 0);
    EXPECT_EQ(nullptr, txGetEditObj());
    // Put back before TearDown, so that the messages of DestroyWindow no longer reach the editor's
    // procedure.
    SetWindowLongA(a, GWL_WNDPROC, reinterpret_cast<LONG>(plainProc));
    obFreeTree(h);
}

}  // namespace
