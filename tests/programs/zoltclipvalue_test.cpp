// A field's value onto the clipboard as a new user puts it there: the
// sample form's "Fields" page, Tab typed until the message line names
// "Notes", a click into it, a word typed on the real keyboard, then Ctrl+A
// and Ctrl+C: another process finds the word as text.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"
#include "tests/support/cliplock.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
// The clipboard's text, read here; empty when it holds none.
std::string clipboardText()
{
    std::string text;
    if (!testOpenClipboard(nullptr)) return text;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        const char* p = static_cast<const char*>(GlobalLock(h));
        if (p) text.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

void putClipboardText(const char* text)
{
    if (!testOpenClipboard(nullptr)) return;
    EmptyClipboard();
    const size_t n = strlen(text) + 1;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(GlobalLock(g), text, n);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
}

// Tab typed until the message line names the field.
bool tabTo(const Zolt& z, const std::string& field)
{
    for (int i = 0; i < 40; ++i) {
        const std::string before = messageLine(z);
        if (before == field) return true;
        if (!progtest::typeKeys(z.frame, "tab")) continue;
        poll([&] { return messageLine(z) != before; }, 3000);
    }
    return messageLine(z) == field;
}

// Where the runtime's caret lies in the page window's client pixels.
bool caretIn(const Zolt& z, RECT* at)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(z.view, nullptr), &info) || info.hwndCaret != z.view) return false;
    *at = info.rcCaret;
    return true;
}
}  // namespace

TEST(ZoltClipValue, CopyPutsTheTypedNotesOnTheClipboardAsText)
{
    ClipboardTestLock lock;
    Install in("clipvalue");
    ASSERT_TRUE(in.copyIn(sampleFile("sample.qz"), "sample.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("sample.qz"))) << z.openDialogs();
    mouseAside(z);
    for (int page = 2; page <= 4; ++page) {
        const std::string title = "Page " + std::to_string(page) + " of 5";
        ASSERT_TRUE(z.pressCtrl(VK_NEXT));
        ASSERT_TRUE(poll([&] { return windowTextOf(z.doc).find(title) != std::string::npos; }))
            << windowTextOf(z.doc) << z.openDialogs();
    }
    ASSERT_TRUE(tabTo(z, "Notes")) << messageLine(z) << z.openDialogs();
    // The caret stands in Notes: the click goes there.
    RECT caret = {};
    ASSERT_TRUE(poll([&] { return caretIn(z, &caret); }));
    progtest::postClick(z.view, POINT{caret.left + 2, (caret.top + caret.bottom) / 2});
    mouseAside(z);
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Notes"; })) << messageLine(z);
    ASSERT_TRUE(progtest::typeKeys(z.frame, "h e l l o"));
    putClipboardText("before");
    // Select All and Copy on the keyboard: the Edit menu offers Copy while
    // the typed text is selected, so the frame's accelerator passes it on.
    std::string got;
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(z.frame, "ctrl+a ctrl+c");
        got = clipboardText();
        return got == "hello";
    })) << "the clipboard holds \"" << got << "\"" << z.openDialogs();
    EXPECT_EQ("Notes", messageLine(z));
    z.end();
}
