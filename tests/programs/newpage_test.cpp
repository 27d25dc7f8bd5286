// A new page made as a new user makes one, on a copy of the sample form:
// on page 5 (the last) the Next tool opens "Create New Page"; A4 and
// Landscape chosen with the sheet's own controls and OK make "Page 6 of 6",
// 16833 twips wide. A guide pulled from the rulers' corner onto the new page
// at a whole-inch tick shows; Ctrl+Z takes it away; pulled again, Save
// writes it, and the saved sixth page reads back with its size and its
// guide block. Field-properties mode on the first page shows and a double
// click leaves it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::rgbOf;
using progtest::Shot;

const uint32_t kGuideShown = 0x404000;   // 0x004040 on the screen
const uint32_t kDragLine = 0x000080;     // the drag's navy line NOT-XORed onto the white page

POINT onScreen(HWND w, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(w, &p);
    return p;
}

struct NewPageUser : PageUser {
    HWND corner = nullptr, hRuler = nullptr;
    NewPageUser() : PageUser("newpage") {}
    bool open(const std::string& path)
    {
        if (!start("\"" + path + "\"")) return false;
        return poll([&] {
            find();
            corner = doc ? FindWindowExA(doc, nullptr, "qz_rulerbtn", nullptr) : nullptr;
            hRuler = nullptr;
            for (HWND c = doc ? GetWindow(doc, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r;
                GetClientRect(c, &r);
                if (className(c) == "qz_ruler" && r.right > r.bottom) hRuler = c;
            }
            return pageView() && corner && hRuler && IsWindowVisible(hRuler);
        });
    }
    RECT watched() const override
    {
        RECT v, h;
        GetWindowRect(pageView(), &v);
        GetWindowRect(hRuler, &h);
        UnionRect(&v, &v, &h);
        return v;
    }
    // The whole-inch ticks of the top ruler (shadow-coloured on row 6).
    std::vector<int> ticks() const
    {
        const Shot s = grabClient(hRuler);
        const uint32_t shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
        std::vector<int> out;
        for (int x = 2; x < s.w && s.h > 6; ++x)
            if (s.at(x, 6) == shadow) out.push_back(x);
        return out;
    }
    // A whole-inch tick of the top ruler near the view's x 300, where the
    // page shows; -1 until the ruler shows ticks.
    int wholeInch() const
    {
        int best = -1;
        for (int t : ticks())
            if (best < 0 || std::abs(t - 300) < std::abs(best - 300)) best = t;
        return best;
    }
    std::string ticksText() const
    {
        std::string t;
        for (int x : ticks()) t += " " + std::to_string(x);
        return t;
    }
    int inColumn(int x, uint32_t rgb) const
    {
        const Shot s = grabClient(pageView());
        int n = 0;
        for (int y = 0; x >= 0 && x < s.w && y < s.h; ++y) n += s.at(x, y) == rgb;
        return n;
    }
    void button(bool down) const
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof in);
    }
    void moveAlong(POINT from, POINT to) const
    {
        const int steps = std::max<int>(1, std::max<int>(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 8);
        for (int i = 1; i <= steps; ++i) {
            SetCursorPos(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            Sleep(15);
        }
    }
    // Pressed on the corner box (which inverts while held), along the top
    // ruler, down into the page at view x until the drag's line shows
    // there, released. False when the corner took no press.
    bool pullGuide(int x) const
    {
        front();
        const Shot cornerBefore = grabClient(corner);
        const POINT press = onScreen(corner, 8, 8);
        SetCursorPos(press.x, press.y);
        button(true);
        if (!poll([&] { return grabClient(corner).px != cornerBefore.px; }, 10000)) {
            button(false);
            stage = "the corner took no press";
            return false;
        }
        const POINT along = onScreen(hRuler, 40, 8), into = onScreen(pageView(), x, 150);
        moveAlong(press, along);
        moveAlong(along, into);
        int nudge = 0;
        const bool line = poll([&] {
            SetCursorPos(into.x, into.y + (++nudge & 1));
            return inColumn(x, kDragLine) > 20;
        }, 10000);
        button(false);
        stage = line ? "" : "no drag line";
        return line;
    }
    mutable std::string stage;
};

// The saved form's page n: its width and its guide block's bytes.
bool savedPage(const std::string& path, int n, int32_t* width, std::vector<uint8_t>* guides)
{
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    if (!form) return false;
    PageEntry e = {};
    const bool has = frmGetPageCount(form) > n;
    if (PageEntry* d = has ? frmLockPgd(form) : nullptr) {
        e = d[n];
        frmUnlockPgd(form);
    }
    frmFree(form);
    if (!has) return false;
    HANDLE f = flOpenReadQuiet(path.c_str());
    if (f == INVALID_HANDLE_VALUE) return false;
    int32_t left = e.size;
    GmHandle page = flSeek(f, static_cast<uint32_t>(e.offset)) ? qzfReadPage(f, &left) : nullptr;
    flClose(f);
    if (!page) return false;
    {
        GmLock<ObjRec> r(page);
        *width = r ? r->width : 0;
    }
    GmHandle g = pgGetGuidesOf(page);
    {
        GmLock<uint8_t> p(g);
        int32_t length = 0;
        if (p) memcpy(&length, p.get(), 4);
        if (p && length > 0 && static_cast<uint32_t>(length) <= gmSize(g)) guides->assign(p.get(), p.get() + length);
    }
    gmFree(g);
    pgFree(page);
    return true;
}
}  // namespace

TEST(ProgramNewPage, NextOnTheLastPageMakesAnA4LandscapePageThatKeepsItsGuide)
{
    KeptPointer pointer;
    NewPageUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.open(path));
    u.front();
    PostMessageA(u.pageView(), WM_COMMAND, 619, MAKELPARAM(4, 0));
    EXPECT_TRUE(poll([&] { return windowText(u.activeDoc()).find("Page 5 of 5") != std::string::npos; }))
        << windowText(u.activeDoc());

    // The Next tool on the last page asks for the new page.
    u.post(618);
    HWND sheet = progtest::waitTop(u.pid(), "#32770", "Create New Page");
    ASSERT_NE(sheet, nullptr);
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    ASSERT_NE(page, nullptr);
    HWND paper = GetDlgItem(page, 122);
    const LRESULT a4 = SendMessageA(paper, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>("A4 210 x 297 mm"));
    ASSERT_NE(a4, CB_ERR);
    SendMessageA(paper, CB_SETCURSEL, a4, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(122, CBN_SELCHANGE), reinterpret_cast<LPARAM>(paper));
    SendMessageA(GetDlgItem(page, 105), BM_CLICK, 0, 0);
    PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(sheet); }));
    EXPECT_TRUE(poll([&] { return windowText(u.activeDoc()).find("Page 6 of 6") != std::string::npos; }))
        << windowText(u.activeDoc());

    // A guide pulled to 2 inches on the new page; Ctrl+Z takes it away.
    SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
    SendMessageA(u.pageView(), WM_COMMAND, 185, 0);   // 100 %
    u.moveAside();
    int x = -1;
    ASSERT_TRUE(poll([&] {
        u.moveAside();
        return (x = u.wholeInch()) >= 0;
    })) << "ticks " << u.ticksText();
    u.moveAside();
    EXPECT_TRUE(u.pullGuide(x)) << u.stage << " at " << x;
    EXPECT_TRUE(poll([&] { return u.inColumn(x, kGuideShown) > 50; })) << u.inColumn(x, kGuideShown);
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        return u.inColumn(x, kGuideShown) == 0;
    })) << u.inColumn(x, kGuideShown);
    u.moveAside();
    EXPECT_TRUE(u.pullGuide(x)) << u.stage << " at " << x;
    EXPECT_TRUE(poll([&] { return u.inColumn(x, kGuideShown) > 50; })) << u.inColumn(x, kGuideShown);

    // Field-properties mode on the first page, left with a double click.
    PostMessageA(u.pageView(), WM_COMMAND, 684, 0);
    EXPECT_TRUE(poll([&] { return windowText(u.activeDoc()).find("Page 1 of 6") != std::string::npos; }));
    u.post(712);
    HWND noFields = nullptr;
    poll([&] { return (noFields = progtest::findTop(u.pid(), "#32770", nullptr, true)) != nullptr; }, 1500);
    if (noFields) PostMessageA(noFields, WM_COMMAND, IDOK, 0);
    progtest::postDoubleClick(u.pageView(), POINT{200, 200});

    // Saved, the sixth page reads back A4 landscape with its one vertical
    // guide on the whole inch it was dropped on.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowText(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowText(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    int32_t width = 0;
    std::vector<uint8_t> guides;
    ASSERT_TRUE(savedPage(path, 5, &width, &guides));
    EXPECT_EQ(width, 16833);
    ASSERT_EQ(guides.size(), 42u);
    int32_t length = 0, vertical = 0, horizontal = 0, at = 0;
    memcpy(&length, &guides[0], 4);
    memcpy(&vertical, &guides[6], 4);
    memcpy(&horizontal, &guides[10], 4);
    memcpy(&at, &guides[34], 4);
    EXPECT_EQ(length, 42);
    EXPECT_EQ(vertical, 1);
    EXPECT_EQ(horizontal, 0);
    EXPECT_EQ(at % 1440, 0) << at;
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 16833);
}
