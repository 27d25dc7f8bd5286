// The command dialogs driven for real: categories and words, help lines,
// double click and "Page Name" in "Hyper Command", the 235-character limit,
// and "Hyper Helper" copying to the clipboard.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include <string>
#include "formlogic/cmdhelp.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/hypdlg.h"
#include "tests/support/cliplock.h"

namespace {
std::string hypTextOf(GmHandle h)
{
    if (!h) return "<none>";
    GmLock<char> p(h);
    return p.get();
}

// Returns a copy, since the block behind CF_TEXT belongs to the clipboard: it is unlocked here but
// not freed. "<closed>" tells a clipboard that would not open from one without text.
std::string clipboardText()
{
    std::string s;
    if (!testOpenClipboard(nullptr)) return "<closed>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        const char* p = static_cast<const char*>(GlobalLock(h));
        if (p) s = p;
        GlobalUnlock(h);
    }
    CloseClipboard();
    return s;
}

// A view on a form of two titled pages, the source of the entries "1. Start" and "2. Second Page"
// in the page list.
struct HyperDialogs : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        GmHandle form = frmNew();
        frmAddPage(form, pgSetTitle(pageWith({}), "Start"));
        frmAddPage(form, pgSetTitle(pageWith({}), "Second Page"));
        ASSERT_TRUE(wsAttachForm(view, form, 0));
    }
    void TearDown() override
    {
        DestroyWindow(host);
        appSetRuntime(0);
    }
};
}  // namespace

TEST_F(HyperDialogs, CommandDoubleClickReplacesPageNameAppends)
{
    GmHandle text = gmFromStr("old words");
    const std::string longText(300, 'x');
    // A step's "before" snapshot shows the dialog after the step's own input but ahead of its
    // press: seen(3).before already holds the x's typed in step 3. "after" shows what the press
    // did.
    DialogDriver driver({
        DlgStep().command(kHypWords, LBN_DBLCLK).select(kHypWords, 2).command(kHypWords, LBN_DBLCLK),
        DlgStep().select(kHypPages, 1).press(kHypPutPage),
        DlgStep().selectText(kHypCategory, "Action").run([](HWND dlg) {
            SetDlgItemTextA(dlg, kHypFile, "c:\\x\\no such.qz");
        }).press(kHypPutFile),
        DlgStep().run([&](HWND dlg) {
            // The text is replaced as if typed, which makes the edit control's limit count: of 300
            // characters 235 stay.
            HWND edit = GetDlgItem(dlg, kHypText);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(longText.c_str()));
        }),
        DlgStep().run([](HWND dlg) { SetDlgItemTextA(dlg, kHypText, "  gopage 2 \r\n"); }).press(IDOK),
    });
    EXPECT_TRUE(hypCommandDlg(view, &text));
    ASSERT_EQ(driver.stepsRun(), 5u);
    const DlgSnapshot& first = driver.seen(0).before;
    EXPECT_EQ(first.items(kHypCategory).size(), 8u);
    EXPECT_EQ(first.at(kHypCategory).text, "Navigation");
    ASSERT_EQ(first.items(kHypWords).size(), 15u);
    // The list numbers the pages, but the button puts in the bare title: "2. Second Page" adds
    // "Second Page" after one space.
    EXPECT_EQ(first.items(kHypPages), (std::vector<std::string>{"1. Start", "2. Second Page"}));
    EXPECT_EQ(first.text(kHypText), "nextpage");
    EXPECT_EQ(driver.seen(1).after.text(kHypText), "nextpage Second Page");
    EXPECT_EQ(driver.seen(2).before.items(kHypWords).size(), 30u);
    EXPECT_TRUE(driver.seen(2).before.items(kHypPages).empty());
    EXPECT_EQ(driver.seen(2).after.text(kHypText), "nextpage Second Page c:\\x\\no such.qz");
    EXPECT_EQ(driver.seen(3).before.text(kHypText), std::string(235, 'x'));
    EXPECT_EQ(hypTextOf(text), "gopage 2");
    gmFree(text);
}

// Cancel returns false and leaves the caller's handle as it was. OK on nothing but blanks and a
// line end returns true and sets the handle to null, so nothing is left to free.
TEST_F(HyperDialogs, CommandCancelKeepsAndEmptyOkClears)
{
    GmHandle text = gmFromStr("keep");
    {
        // The inner block ends this driver before the next dialog gets its own.
        DialogDriver driver({DlgStep().set(kHypText, "other").press(IDCANCEL)});
        EXPECT_FALSE(hypCommandDlg(view, &text));
    }
    EXPECT_EQ(hypTextOf(text), "keep");
    {
        DialogDriver driver({DlgStep().set(kHypText, "  \r\n").press(IDOK)});
        EXPECT_TRUE(hypCommandDlg(view, &text));
    }
    EXPECT_EQ(text, nullptr);
}

TEST_F(HyperDialogs, HelpLinesOfTheSelectedWord)
{
    char path[MAX_PATH];
    ASSERT_TRUE(cmdHelpPath(path));
    const std::string file = path;
    putFile(file, Bytes());
    const std::string help = "; comment\r\nnextpage::Goes on.::Second line::\r\nprevpage::Back\r\n";
    putFile(file, Bytes(help.begin(), help.end()));
    // Word 2 is "nextpage", whose line has two help parts; the "::" at its end adds no third line.
    // Word 0 has no entry in the file, so its help must come up empty instead of keeping the last
    // text.
    DialogDriver driver({DlgStep().select(kHypWords, 2), DlgStep().select(kHypWords, 0).press(IDCANCEL)});
    GmHandle text = nullptr;
    EXPECT_FALSE(hypHelperDlg(view, "Button Commands", nullptr, &text));
    // Deleted ahead of the ASSERT, which would leave the test and the file behind.
    DeleteFileA(file.c_str());
    ASSERT_EQ(driver.stepsRun(), 2u);
    EXPECT_EQ(driver.seen(0).before.caption, "Button Commands");
    EXPECT_EQ(driver.seen(0).before.text(kHypHelp), "Goes on.\r\nSecond line");
    EXPECT_EQ(driver.seen(1).before.text(kHypHelp), "");
}

// The helper sends words and page names to the clipboard, not into the text: after OK the handle
// still says "typed". Each result is read at the start of the following step, once the press has
// been handled.
TEST(HyperHelperClipboard, CommandAndPageNameGoToClipboard)
{
    ClipboardTestLock clipboardLock;
    appSetRuntime(0);
    HWND host = newHost();
    HWND view = newView(host);
    GmHandle form = frmNew();
    frmAddPage(form, pgSetTitle(pageWith({}), "Start"));
    ASSERT_TRUE(wsAttachForm(view, form, 0));
    std::string afterWord, afterPage;
    GmHandle text = gmFromStr("typed");
    DialogDriver driver({
        DlgStep().select(kHypWords, 3).press(kHypPutWord),
        DlgStep().run([&](HWND) { afterWord = clipboardText(); }).select(kHypPages, 0).press(kHypPutPage),
        DlgStep().run([&](HWND) { afterPage = clipboardText(); }).press(IDOK),
    });
    EXPECT_TRUE(hypHelperDlg(view, "Helper", nullptr, &text));
    EXPECT_EQ(afterWord, "prevpage");
    EXPECT_EQ(afterPage, "Start");
    EXPECT_EQ(hypTextOf(text), "typed");
    gmFree(text);
    DestroyWindow(host);
}

TEST(HyperHelperClipboard, ClipboardHeldElsewhereKeepsBlock)
{
    ClipboardTestLock clipboardLock;
    HWND other = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Another window holds the clipboard open, so the first clipSetText must fail and leave the
    // block with the caller, still alive and fit for a second try. After the success the test no
    // longer frees it.
    ASSERT_TRUE(testOpenClipboard(other));
    GmHandle block = gmFromStr("x");
    EXPECT_FALSE(clipSetText(nullptr, block));
    CloseClipboard();
    EXPECT_GT(gmSize(block), 0u);
    EXPECT_TRUE(clipSetText(nullptr, block));
    EXPECT_EQ(clipboardText(), "x");
    DestroyWindow(other);
}

// The word is matched without regard to case, and blanks around the line are dropped. Empty parts
// are skipped, and after two splits the rest stays whole: "w::a::b::c::d" gives the lines a, b and
// "c::d". A line that starts with ";" or has no "::" gives no entry.
TEST(CmdHelpLine, Parts)
{
    struct Case {
        const char* line;
        const char* word;
        const char* help;   // null: no entry
    } cases[] = {
        {"w::a::b::c", "w", "a\r\nb\r\nc"}, {"W::a", "w", "a"},          {"w::a::::c", "w", "a\r\nc"},
        {"w::a::b::c::d", "w", "a\r\nb\r\nc::d"}, {"w", "w", nullptr},    {"; w::a", "w", nullptr},
        {"  w::a  \r\n", "w", "a"},           {"x::a", "w", nullptr},     {"", "w", nullptr},
    };
    for (const Case& c : cases) {
        GmHandle out = nullptr;
        EXPECT_EQ(cmdHelpFromLine(c.line, c.word, &out), c.help != nullptr) << c.line;
        if (c.help) {
            EXPECT_EQ(hypTextOf(out), c.help) << c.line;
        }
        gmFree(out);
    }
    EXPECT_EQ(cmdHelpText("c:\\no\\such\\cmndhelp.txt", "nextpage"), nullptr);
    // The handle returned replaces the one passed in, so t is freed once at the end. An empty word
    // adds no space either.
    GmHandle t = hypAppendWord(gmFromStr("gopage"), "2");
    EXPECT_EQ(hypTextOf(t), "gopage 2");
    t = hypAppendWord(t, "");
    EXPECT_EQ(hypTextOf(t), "gopage 2");
    gmFree(t);
}
