// The open edit's command map and its context menu on a real window: which
// ids are handled, which keep the undo step, and the menu's entries.
#include "tests/editor/txedit_fixture.h"
#include "tests/support/cliplock.h"
#include "editor/txcommand.h"
#include "editor/txkeys.h"
#include "editor/txpopup.h"
#include <thread>

namespace {
// The comparison here and the stream operator below let the tests compare whole menus as vectors
// and have googletest print the entries that differ.
struct Entry {
    UINT id;
    std::string text;
    bool enabled;
    bool operator==(const Entry& o) const { return id == o.id && text == o.text && enabled == o.enabled; }
};

std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << e.id << ", \"" << e.text << "\", " << e.enabled << "}";
}

// The menu runner is a plain function without a context argument, so the entries and the answer
// pass through these two globals. SetUp resets both.
std::vector<Entry> g_menu;
int g_choose = 0;

// Reads the popup as the user would see it and answers g_choose.
int readMenu(HMENU menu, HWND, POINT)
{
    g_menu.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        // Built anew for each entry, because GetMenuItemInfo overwrites cch with the length of the
        // text it found and the next call needs the buffer's size again.
        MENUITEMINFOA mi = {};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        mi.dwTypeData = text;
        mi.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &mi);
        const bool sep = (mi.fType & MFT_SEPARATOR) != 0;
        // A separator counts as enabled, whatever state the system gives it.
        g_menu.push_back({sep ? 0u : mi.wID, sep ? std::string() : std::string(text), sep || !(mi.fState & MFS_GRAYED)});
    }
    return g_choose;
}

// Puts bytes on the clipboard in the given format only.
void clipOnly(UINT format, const char* text)
{
    testOpenClipboard(nullptr);
    EmptyClipboard();
    // Format 0 only empties the clipboard, which the cases without data use.
    if (format) {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
        memcpy(GlobalLock(g), text, strlen(text) + 1);
        GlobalUnlock(g);
        SetClipboardData(format, g);
    }
    CloseClipboard();
}

// Takes the posted WM_COMMAND messages off the window's queue and returns their wParam. Called for
// its effect alone, it keeps commands left by one step from showing up in the next.
std::vector<WPARAM> postedCommands(HWND w)
{
    std::vector<WPARAM> out;
    MSG m;
    while (PeekMessageA(&m, w, WM_COMMAND, WM_COMMAND, PM_REMOVE)) out.push_back(m.wParam);
    return out;
}
}  // namespace

class TxCommands : public TxEditFixture {
protected:
    // Cut and Copy put the selection on the clipboard that every test
    // process shares: the tests here hold it, as the clipboard tests do.
    ClipboardTestLock clipboardLock;
    void SetUp() override
    {
        TxEditFixture::SetUp();
        // No real popup is shown, which would wait for a user. The menu goes to readMenu instead.
        txSetMenuRunner(readMenu);
        g_menu.clear();
        g_choose = 0;
    }
    void TearDown() override
    {
        txSetMenuRunner(nullptr);
        // Commands that a test left in the queue are removed while the window still exists.
        postedCommands(host);
        ends();
        TxEditFixture::TearDown();
    }
    void select(int32_t from, int32_t to) { txSetSel(pos(0, from), pos(0, to)); }
};

TEST_F(TxCommands, ContextMenuHasEightEntriesAndPasteFollowsPlainTextOnly)
{
    ClipboardTestLock lock;
    open("Wrapped", "one two");
    const UINT privateFormat = RegisterClipboardFormatA("QZ32Text");
    // Cut, Copy and Delete are all enabled by a selection and share one column. The private format
    // alone does not enable Paste: the menu asks for plain text.
    struct {
        const char* what;
        UINT format;
        bool typed;
        bool selected;
        bool undo, cut, paste;
    } const cases[] = {
        {"nothing", 0, false, false, false, false, false},
        {"plain text", CF_TEXT, false, false, false, false, true},
        {"private format alone", privateFormat, false, false, false, false, false},
        {"a selection", 0, false, true, false, true, false},
        {"after typing", 0, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setText("one two");
        clipOnly(c.format, "x");
        if (c.typed) type("z");
        if (c.selected) select(0, 3);
        EXPECT_EQ(1, txContextMenu(host, MAKELPARAM(5, 5)));
        const std::vector<Entry> expected = {
            {200, "&Undo", c.undo}, {0, "", true},          {201, "Cu&t", c.cut},   {202, "&Copy", c.cut},
            {203, "Paste", c.paste}, {0, "", true},          {205, "&Delete", c.cut}, {215, "Select &All", true},
        };
        EXPECT_EQ(expected, g_menu);
    }
    // Leaves nothing on the shared clipboard for the next test.
    clipOnly(0, "");
}

TEST_F(TxCommands, TheChosenEntryReachesTheWindowAsACommand)
{
    open("Wrapped", "one two");
    // Empties the queue first, so that the one command found below must come from the menu.
    postedCommands(host);
    g_choose = 215;
    txContextMenu(host, MAKELPARAM(5, 5));
    // The command is found in the queue, so the menu posts it and does not run it before
    // returning.
    EXPECT_EQ((std::vector<WPARAM>{215}), postedCommands(host));
}

TEST_F(TxCommands, LinkMenuOffersTheTwoLinkCommands)
{
    open("Wrapped", "one");
    txOnCommand(host, 1136, MAKELPARAM(40, 50));
    const std::vector<Entry> expected = {{1137, "&File Link...", true}, {1138, "&General Command...", true}};
    EXPECT_EQ(expected, g_menu);
}

TEST_F(TxCommands, AnswersOfTheMap)
{
    // The answer 0 means handled and 1 means not handled. Cut, Copy, Delete and Undo count as not
    // handled when they have nothing to work on.
    struct {
        const char* what;
        int id;
        bool selected;
        int answer;
        // A std::string, because the text expected after "align left" has zero bytes in it. Its
        // length 14 is given explicitly: seven bytes of code and the seven of "one two".
        std::string text;
    } const cases[] = {
        {"cut without a selection", 201, false, 1, "one two"},
        {"copy without a selection", 202, false, 1, "one two"},
        {"delete without a selection", 205, false, 1, "one two"},
        {"undo with nothing to undo", 200, false, 1, "one two"},
        {"unknown id", 9999, false, 1, "one two"},
        {"frame grew notice", 702, false, 1, "one two"},
        {"copy", 202, true, 0, "one two"},
        {"delete", 205, true, 0, " two"},
        {"cut", 201, true, 0, " two"},
        {"select all", 215, false, 0, "one two"},
        {"hide the selection", 229, true, 0, "one two"},
        {"nothing happens", 197, false, 0, "one two"},
        {"nothing happens either", 496, false, 0, "one two"},
        {"clear the text", 495, false, 0, ""},
        {"find opens its window", 230, false, 0, "one two"},
        {"align left on horizontal text", 420, false, 0, std::string("\x1b\x05\x2d\x00\x00\x05\x1c" "one two", 14)},
        {"align top on horizontal text", 422, false, 0, "one two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A command may have closed the edit in the case before, so it is opened again when there
        // is none.
        if (!txGetEditObj()) open("Wrapped", "one two");
        else setText("one two");
        if (c.selected) select(0, 3);
        txClearModified();
        EXPECT_EQ(c.answer, txOnCommand(host, c.id, 0));
        EXPECT_EQ(c.text, lines());
    }
}

TEST_F(TxCommands, CopyNeverMarksTheEditModified)
{
    open("Wrapped", "one two");
    select(0, 3);
    txClearModified();
    EXPECT_EQ(0, txOnCommand(host, 202, 0));
    EXPECT_FALSE(txIsModified());
    // The selection has to survive the copy as well.
    EXPECT_EQ(1, txHasSelection());
}

TEST_F(TxCommands, SelectAllSelectsTheWholeText)
{
    open("Wrapped", "one\rtwo");
    EXPECT_EQ(0, txOnCommand(host, 215, 0));
    int32_t a = 0, b = 0;
    ASSERT_EQ(1, txGetSelOffsets(&a, &b));
    EXPECT_EQ(0, a);
    // The CR between the paragraphs counts as one: 3 + 1 + 3 = 7.
    EXPECT_EQ(7, b);
}

TEST_F(TxCommands, UndoUndoesTheTyping)
{
    open("Wrapped", "one");
    caretAt(0, 3);
    type("xy");
    EXPECT_EQ("onexy", lines());
    EXPECT_EQ(0, txOnCommand(host, 200, 0));
    EXPECT_EQ("one", lines());
}

TEST_F(TxCommands, EveryCommandButAFewDropsTheUndoStep)
{
    // Dropping the step does not depend on the answer: 9999 is unknown and 201 has no selection to
    // cut, yet both lose it.
    struct {
        int id;
        bool keeps;
    } const cases[] = {
        {216, true},  {702, true},  {910, true},  {914, true},   {921, true},   {2221, true},
        {201, false}, {229, false}, {197, false}, {496, false},  {9999, false}, {215, false},
        {617, false}, {2101, false},
    };
    open("Wrapped", "one");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        setText("one");
        caretAt(0, 3);
        type("x");
        // Makes sure that there is a step to lose, or the cases that expect 0 would pass without
        // proving anything.
        ASSERT_EQ(1, txCanUndo());
        txOnCommand(host, c.id, 0);
        EXPECT_EQ(c.keeps ? 1 : 0, txCanUndo());
    }
}

namespace {
// -1 is neither of the map's answers, so it shows that the command never reached the window
// procedure.
int g_answer = -1;
// Takes the host window's place during one test and records what the map answers, since the test
// needs that value and the procedure itself returns 0.
LRESULT CALLBACK commandHost(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        g_answer = txOnCommand(w, LOWORD(wp), lp);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

TEST_F(TxCommands, PointerCommandsSentFromAnotherThreadAreIgnored)
{
    open("Wrapped", "one");
    // Storing the procedure's address as a LONG works only where pointers have 32 bits.
    WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongA(host, GWL_WNDPROC, reinterpret_cast<LONG>(commandHost)));
    static const char kText[] = "abc";
    static const RECT kFrame = {0, 0, 10, 10};
    struct {
        int id;
        LPARAM lp;
    } const cases[] = {
        {235, 0}, {239, reinterpret_cast<LPARAM>(kText)}, {494, reinterpret_cast<LPARAM>(&kFrame)},
        {946, reinterpret_cast<LPARAM>(kText)}, {961, reinterpret_cast<LPARAM>(kText)},
        {962, reinterpret_cast<LPARAM>(kText)},
    };
    RECT before;
    txGetFrameRect(&before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        g_answer = -1;
        bool done = false;
        std::thread other([&] {
            SendMessageA(host, WM_COMMAND, static_cast<WPARAM>(c.id), c.lp);
            done = true;
        });
        // The sent message is taken while this thread looks at its queue.
        while (!done) {
            MSG m;
            // Looking at the queue lets Windows deliver messages sent from other threads, even
            // with PM_NOREMOVE. Without it the other thread would wait in SendMessage and done
            // would never be set.
            PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
            Sleep(1);
        }
        other.join();
        EXPECT_EQ(1, g_answer);
        // The same message from this thread is handled.
        g_answer = -1;
        // Sent from the window's own thread, the message goes straight to the procedure, and the
        // same pointer is now accepted.
        SendMessageA(host, WM_COMMAND, static_cast<WPARAM>(c.id), c.id == 235 ? 0 : c.lp);
        EXPECT_EQ(0, g_answer);
    }
    RECT after;
    txGetFrameRect(&after);
    // The right edge of 10 comes from command 494 sent by this thread, so that command was not
    // only answered but carried out.
    EXPECT_EQ(kFrame.right, after.right);
    // The old procedure goes back before TearDown works with the window.
    SetWindowLongA(host, GWL_WNDPROC, reinterpret_cast<LONG>(old));
}
