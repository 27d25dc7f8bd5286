// Find and the format commands in a text edited in qzedit, as a new user
// uses them: a double click opens the sample's wrapped paragraph, Ctrl+F
// brings the Find window, a word typed into it and Find Next select the
// word (its white turns dark); Ctrl+B makes it bold and Center (465) centres
// the paragraph, each changing what the page shows. Saved and read back,
// the word sits between the bold codes and the paragraph carries the
// centre code.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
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
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

struct FindUser : PageUser {
    FindUser() : PageUser("txfindfmt") {}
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
};

int findFmtCount(const Shot& s, const RECT& area, uint32_t rgb)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) n += s.at(x, y) == rgb;
    return n;
}

int findFmtDiffering(const Shot& a, const Shot& b, const RECT& area)
{
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, a.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, a.w); ++x)
            n += a.at(x, y) != b.at(x, y);
    return n;
}

std::string savedRich(const std::string& path, const char* name)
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

const std::string kFindFmtBoldOn("\x1b\x03\x01\x03\x1c", 5);
const std::string kCentre("\x1b\x05\x2d\x01\x00\x05\x1c", 7);
}  // namespace

TEST(ProgramTextFindFormat, FindSelectsAWordBoldAndCentreChangeThePageAndAreSaved)
{
    KeptPointer pointer;
    FindUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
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
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        const POINT a = m.client(l, t), z = m.client(r, b);
        return RECT{a.x, a.y, z.x, z.y};
    };
    // Six lines of 270 from (4320, 720); the last holds "follows." alone.
    const RECT para = area(4320, 720, 7320, 2340);
    const RECT sixth = area(4320, 2070, 7320, 2340);

    u.clickAt(m.client(5000, 1000));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(5000, 1000));
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "no edit opened " << u.openDialogs();
    ASSERT_TRUE(u.keys("ctrl+home"));

    // Ctrl+F: the Find window; the word typed in, Find Next.
    ASSERT_TRUE(u.keys("ctrl+f"));
    HWND find = u.waitDialog("Find");
    ASSERT_NE(nullptr, find) << u.openDialogs();
    const int whiteBefore = findFmtCount(grabClient(u.pageView()), sixth, 0xFFFFFF);
    ASSERT_TRUE(setControlText(GetDlgItem(find, 100), "FOLLOWS"));
    press(find, 110);
    EXPECT_TRUE(poll([&] { return findFmtCount(grabClient(u.pageView()), sixth, 0xFFFFFF) < whiteBefore - 300; }))
        << "the word is not shown selected";
    // A second Ctrl+F brings no second window.
    ASSERT_TRUE(u.keys("ctrl+f"));
    Sleep(300);
    int finds = 0;
    for (HWND d : dialogsOf(u.pid())) finds += windowTextOf(d) == "Find";
    EXPECT_EQ(1, finds);
    press(find, IDCANCEL);
    ASSERT_TRUE(poll([&] { return !IsWindow(find); }));
    EXPECT_TRUE(poll([&] { return findFmtCount(grabClient(u.pageView()), sixth, 0xFFFFFF) < whiteBefore - 300; }))
        << "the selection went with the Find window";

    // Bold on the selected word, then Center: the page changes each time.
    const Shot plain = grabClient(u.pageView());
    // Ctrl+B, typed: the key follows the Text menu of the open edit.
    ASSERT_TRUE(u.keys("ctrl+b"));
    EXPECT_TRUE(poll([&] { return findFmtDiffering(plain, grabClient(u.pageView()), sixth) > 20; }))
        << "bold shows nothing";
    const Shot bold = grabClient(u.pageView());
    u.post(465);
    EXPECT_TRUE(poll([&] { return findFmtDiffering(bold, grabClient(u.pageView()), para) > 200; }))
        << "centre shows nothing";
    ASSERT_TRUE(u.keys("esc"));
    ASSERT_TRUE(poll([&] { return !u.editing(); }));

    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    const std::string rich = savedRich(path, "Wrapped");
    const size_t word = rich.find("follows");
    ASSERT_NE(std::string::npos, word);
    // The bold code just before the word; the saved line's line-info code
    // (13 bytes) may stand between them.
    const size_t boldAt = rich.rfind(kFindFmtBoldOn, word);
    std::string hex;
    for (size_t i = 0; i < rich.size(); ++i) {
        char b[4];
        snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(rich[i]));
        hex += b;
    }
    ASSERT_NE(std::string::npos, boldAt) << hex;
    const std::string between = rich.substr(boldAt + kFindFmtBoldOn.size(), word - boldAt - kFindFmtBoldOn.size());
    EXPECT_TRUE(between.empty() || (between.size() == 13 && between[0] == '\x1b' && between[2] == 100))
        << between.size();
    const size_t off = rich.find(std::string("\x1b\x03\x02\x03\x1c", 5), boldAt);
    EXPECT_TRUE(off == std::string::npos || off > word) << "bold ends before the word";
    EXPECT_NE(std::string::npos, rich.find(kCentre)) << "no centre code";
}
