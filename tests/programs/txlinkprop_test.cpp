// Text Property, from the object's command: 18 points for the styled text
// grow it on the screen (more rows and pixels of ink) and are saved.
//
// A link made as a new user makes one: qzedit opens the sample of texts, a
// double click opens the styled text, Shift+Right selects its first word,
// File Link (1137) shows the "Navigation Link" dialog, which is given the
// sample form beside it and its page "Details". Saved and read back, the word
// is wrapped in the link's start code carrying "gofile sample.qz [Details]"
// and its end code. Opened in zolt, the pointer on the blue word shows that
// command in the message line, and a click of the real mouse on it turns
// the window to the sample's second page: its caption ends
// " - Page 2 of 5 Details".
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;
using zoltuser::Zolt;

namespace {
using progtest::PageMapping;

struct LinkUser : PageUser {
    LinkUser() : PageUser("txlink") {}
    bool editing() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        return GetGUIThreadInfo(tid, &gi) && gi.hwndCaret == pageView() && gi.rcCaret.right > gi.rcCaret.left;
    }
    bool keys(const std::string& strokes) const
    {
        front();
        return progtest::typeKeys(frame, strokes);
    }
};

// The saved rich text of the named text object.
std::string linkPropSavedRich(const std::string& path, const char* name)
{
    std::string out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, name) != 0 || obGetType(h) != kObtText) continue;
        GmHandle t = txGetText(h);
        if (GmLock<char> p{t}) out.assign(p.get(), gmSize(t));
        gmFree(t);
    }
    frmFree(form);
    return out;
}
// The saved font height and object height of the named text object.
struct SavedSize {
    int32_t fontHeight = 0, height = 0;
};
SavedSize savedSize(const std::string& path, const char* name)
{
    SavedSize out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, name) != 0 || obGetType(h) != kObtText) continue;
        PageRect r;
        obGetRect(h, &r);
        out.height = r.bottom - r.top;
        GmLock<ObjRec> rec(h);
        if (const TxFormat* f = txFormatOf(rec.get())) out.fontHeight = f->font.lfHeight;
    }
    frmFree(form);
    return out;
}
// The linked word as the runtime's page window shows it: the box of its
// link-coloured (blue) pixels.
bool linkedWordOf(const zoltuser::Zolt& z, RECT* out)
{
    const progtest::Shot s = progtest::grabClient(z.view);
    return s.w > 0 && progtest::boxOf(s, 0x0000FF, 0, out) && out->right - out->left > 10;
}
// The ink of the styled text on the screen: its dark pixels and the rows
// that hold any, in the page rectangle from its top left corner to the
// next text below it (page units, at 100 %), short of the wrapped text to
// its right.
struct LinkPropInk {
    int pixels = 0, rows = 0;
};
LinkPropInk styledInk(const LinkUser& u, const PageMapping& m)
{
    const progtest::Shot s = progtest::grabClient(u.pageView());
    const POINT a = m.client(720, 1800), z = m.client(4200, 2820);
    LinkPropInk ink;
    for (int y = std::max<LONG>(a.y, 0); y < std::min<LONG>(z.y, s.h); ++y) {
        int inRow = 0;
        for (int x = std::max<LONG>(a.x, 0); x < std::min<LONG>(z.x, s.w); ++x) {
            const uint32_t c = s.at(x, y);
            inRow += ((c >> 16) & 0xFF) < 96 && ((c >> 8) & 0xFF) < 96 && (c & 0xFF) < 96;
        }
        ink.pixels += inRow;
        ink.rows += inRow > 0;
    }
    return ink;
}
}  // namespace

TEST(ProgramTextProperty, EighteenPointsMakeTheTextGrowAndAreSaved)
{
    KeptPointer pointer;
    LinkUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    const std::string path = u.folder.file("text.qz");
    const SavedSize before = savedSize(path, "Styled");
    ASSERT_GT(before.height, 0);
    ASSERT_NE(360, before.fontHeight < 0 ? -before.fontHeight : before.fontHeight);
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    // One line of 12 points: about 15 rows of ink.
    const LinkPropInk small = styledInk(u, m);
    EXPECT_GE(small.rows, 12);
    EXPECT_LE(small.rows, 18);
    EXPECT_GE(small.pixels, 200);
    u.clickAt(m.client(2000, 1980));
    Sleep(GetDoubleClickTime() + 100);

    u.post(1971);
    HWND dlg = nullptr;
    ASSERT_TRUE(poll([&] {
        for (HWND d : progtest::dialogsOf(u.pid()))
            if (windowTextOf(d) == "Text Property") dlg = d;
        return dlg != nullptr;
    })) << u.openDialogs();
    HWND size = GetDlgItem(dlg, 101);
    ASSERT_TRUE(setControlText(size, "18"));
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(101, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(size));
    progtest::press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << progtest::describe(dlg);
    // Seen with nothing selected (a click on the empty page between the
    // texts), the text is drawn larger: letters of 18 points stand at least
    // 19 rows high (here the words wrap onto a second line: 40 rows), and
    // their ink nearly doubles (297 pixels, then 575).
    u.clickAt(m.client(4000, 4300));
    Sleep(GetDoubleClickTime() + 100);
    LinkPropInk large;
    EXPECT_TRUE(poll([&] {
        large = styledInk(u, m);
        return large.rows >= 19 && large.pixels >= 450;
    })) << "rows " << small.rows << " -> " << large.rows << ", pixels " << small.pixels << " -> " << large.pixels;

    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    const SavedSize after = savedSize(path, "Styled");
    EXPECT_EQ(before.fontHeight < 0 ? -360 : 360, after.fontHeight);
    EXPECT_GT(after.height, before.height);
}

TEST(ProgramTextLink, AFileLinkIsMadeOnASelectedWordAndSaved)
{
    KeptPointer pointer;
    LinkUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    ASSERT_TRUE(u.folder.copyIn(sampleFile("sample.qz"), "sample.qz"));
    const std::string path = u.folder.file("text.qz");
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});

    // The styled text opened, its first word selected.
    u.clickAt(m.client(2000, 1980));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2000, 1980));
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "no edit of the styled text " << u.openDialogs();
    ASSERT_TRUE(u.keys("ctrl+home shift+right shift+right shift+right shift+right"));
    // The keys arrive as input, after anything posted: the command waits
    // until the highlight shows (the red word inverted to cyan).
    const POINT a = m.client(720, 1800), z = m.client(3960, 2160);
    ASSERT_TRUE(poll([&] {
        const progtest::Shot s = progtest::grabClient(u.pageView());
        int cyan = 0;
        for (int y = std::max<LONG>(a.y, 0); y < std::min<LONG>(z.y, s.h); ++y)
            for (int x = std::max<LONG>(a.x, 0); x < std::min<LONG>(z.x, s.w); ++x) cyan += s.at(x, y) == 0x00FFFF;
        return cyan > 20;
    })) << "no selection shows";

    // File Link: the dialog given the form beside this one and its page.
    u.post(1137);
    HWND dlg = nullptr;
    ASSERT_TRUE(poll([&] {
        for (HWND d : progtest::dialogsOf(u.pid()))
            if (windowTextOf(d) == "Navigation Link") dlg = d;
        return dlg != nullptr;
    })) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 101), u.folder.file("sample.qz")));
    ASSERT_TRUE(poll([&] { return progtest::controlText(GetDlgItem(dlg, 502)) == "sample.qz"; }))
        << progtest::describe(dlg);
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 102), "2. Details"));
    progtest::press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << progtest::describe(dlg);
    ASSERT_TRUE(u.keys("esc"));
    ASSERT_TRUE(poll([&] { return !u.editing(); })) << "the edit stayed open";

    // Saved and read back.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    const std::string rich = linkPropSavedRich(path, "Styled");
    const std::string command = "gofile sample.qz [Details]";
    const std::string start = std::string("\x1b") + static_cast<char>(command.size() + 4) + '\x70' + command + '\0' +
                              static_cast<char>(command.size() + 4) + '\x1c';
    const size_t at = rich.find(start);
    ASSERT_NE(std::string::npos, at) << "no link start in the saved text";
    const size_t word = rich.find("Bold", at);
    const size_t end = rich.find(std::string("\x1b\x03\x6f\x03\x1c", 5), at);
    ASSERT_NE(std::string::npos, word);
    ASSERT_NE(std::string::npos, end);
    EXPECT_LT(word, end);

    // The runtime on the saved form: the pointer on the linked word shows
    // the link's command, and a click of the real mouse on it turns the
    // same window to the sample's page "Details".
    Zolt rt(u.folder.addProgram("zolt.exe"));
    ASSERT_TRUE(rt.open(path)) << rt.openDialogs();
    RECT linked = {};
    ASSERT_TRUE(poll([&] { return linkedWordOf(rt, &linked); })) << "no linked word on the page";
    POINT on = {(linked.left + linked.right) / 2, (linked.top + linked.bottom) / 2};
    ClientToScreen(rt.view, &on);
    SetCursorPos(on.x, on.y);
    EXPECT_TRUE(poll([&] { return zoltpage::messageLine(rt) == command; })) << zoltpage::messageLine(rt);
    const std::string caption = u.folder.file("sample.qz") + " - Page 2 of 5 Details";
    ASSERT_TRUE(poll([&] {
        if (!SetForegroundWindow(rt.frame) || GetForegroundWindow() != rt.frame) return false;
        SetCursorPos(on.x, on.y);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        Sleep(50);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        return poll([&] { return windowTextOf(rt.doc) == caption; }, 5000);
    })) << windowTextOf(rt.doc) << rt.openDialogs();
    EXPECT_TRUE(dialogsOf(rt.pid()).empty()) << rt.openDialogs();
    rt.end();
}
