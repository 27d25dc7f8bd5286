// Spelling as a new user checks it in qzedit: in the sample of texts the
// styled text is opened, " I recieve teh letter" typed at its end and Check...
// chosen. The Spell Check dialog shows "recieve" with "receive" proposed;
// Replace; then "teh", "the" typed and Replace All; "Spell check
// completed". Saved and read back, the text ends "I receive the letter".
// The program folder holds the American word list the build made.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txtext.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::PageMapping;

struct SpellUser : PageUser {
    SpellUser() : PageUser("spelling") {}
    RECT caret() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return RECT{0, 0, 0, 0};
        return gi.rcCaret;
    }
    bool editing() const { return caret().right > caret().left; }
    bool keys(const std::string& strokes) const
    {
        front();
        return progtest::typeKeys(frame, strokes);
    }
    bool type(const std::string& text) const
    {
        std::string strokes;
        for (char c : text) strokes += (c == ' ' ? std::string("space") : std::string(1, c)) + " ";
        return keys(strokes);
    }
    HWND dialogCaptioned(const std::string& caption) const
    {
        for (HWND d : dialogsOf(pid()))
            if (windowTextOf(d) == caption) return d;
        return nullptr;
    }
    HWND boxShowing(const std::string& text) const
    {
        for (HWND d : dialogsOf(pid()))
            if (showsText(d, text)) return d;
        return nullptr;
    }
};

std::string plainText(const std::string& path, const char* name)
{
    std::string out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, name) != 0) continue;
        GmHandle t = txGetPlainText(h);
        if (GmLock<char> p{t}) out.assign(p.get(), strnlen(p.get(), gmSize(t)));
        gmFree(t);
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramSpelling, CheckReplacesAndReplacesAllThenSaves)
{
    KeptPointer pointer;
    SpellUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    ASSERT_TRUE(CreateDirectoryA(u.folder.file("lex").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(u.folder.copyIn(builtFile("lex\\en_us.qzl"), "lex\\en_us.qzl")) << "no American word list built";
    const std::string path = u.folder.file("text.qz");
    ASSERT_EQ("Bold words, then plain.", plainText(path, "Styled"));
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});

    // The styled text opened with a click and a double click; typed at its end.
    u.clickAt(m.client(2000, 1980));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2000, 1980));
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "no edit opened " << u.openDialogs();
    ASSERT_TRUE(u.keys("ctrl+end"));
    const RECT before = u.caret();
    ASSERT_TRUE(u.type(" I recieve teh letter"));
    // The typing has landed once the caret has moved and rests.
    RECT last = before;
    int resting = 0;
    ASSERT_TRUE(poll([&] {
        const RECT c = u.caret();
        resting = (c.left != before.left || c.top != before.top) && c.left == last.left && c.top == last.top
                      ? resting + 1
                      : 0;
        last = c;
        return resting >= 10;
    })) << "the typing did not show";

    // Check... (Text > Spell).
    u.post(720);
    HWND dlg = nullptr;
    ASSERT_TRUE(poll([&] { return (dlg = u.dialogCaptioned("Spell Check")) != nullptr; }))
        << u.openDialogs() << (u.running() ? " running" : " ended") << (u.editing() ? " editing" : " not editing");
    ASSERT_TRUE(poll([&] { return controlText(GetDlgItem(dlg, 100)) == "recieve"; })) << describe(dlg);
    EXPECT_EQ("receive", controlText(GetDlgItem(dlg, 101)));
    press(dlg, 103);

    // "teh": "the" typed over the proposal, Replace All.
    ASSERT_TRUE(poll([&] { return controlText(GetDlgItem(dlg, 100)) == "teh"; })) << describe(dlg);
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 101), "the"));
    press(dlg, 104);

    HWND done = nullptr;
    ASSERT_TRUE(poll([&] { return (done = u.boxShowing("Spell check completed")) != nullptr; })) << u.openDialogs();
    press(done, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(done) && !IsWindow(dlg); })) << u.openDialogs();

    // Saved and read back.
    ASSERT_TRUE(u.keys("esc"));
    ASSERT_TRUE(poll([&] { return !u.editing(); })) << "the edit stayed open";
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    EXPECT_EQ("Bold words, then plain. I receive the letter", plainText(path, "Styled"));
}

// Check... with nothing selected: every text and the label of the sample
// page is opened and checked in turn (unknown words ignored for good), the
// walk ends with "Spell check completed." and no edit is left open.
TEST(ProgramSpelling, CheckWithNothingSelectedWalksEveryText)
{
    KeptPointer pointer;
    SpellUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    ASSERT_TRUE(CreateDirectoryA(u.folder.file("lex").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(u.folder.copyIn(builtFile("lex\\en_us.qzl"), "lex\\en_us.qzl")) << "no American word list built";
    const std::string path = u.folder.file("text.qz");
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    u.post(720);
    HWND done = nullptr;
    int ignored = 0;
    ASSERT_TRUE(poll([&] {
        if (HWND dlg = u.dialogCaptioned("Spell Check")) {
            if (ignored < 50 && IsWindowEnabled(GetDlgItem(dlg, 106))) {
                press(dlg, 106);
                ++ignored;
            }
            return false;
        }
        return (done = u.boxShowing("Spell check completed.")) != nullptr;
    })) << u.openDialogs() << " ignored " << ignored;
    EXPECT_FALSE(u.boxShowing("Note that table"));
    press(done, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(done); })) << u.openDialogs();
    EXPECT_FALSE(u.editing());
    EXPECT_TRUE(u.running());
    EXPECT_EQ(0u, u.close());
}
