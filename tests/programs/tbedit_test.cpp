// A table edited cell by cell as a new user edits it: qzedit opens a copy of
// the sample form on its "Tables" page; a double click on the 3 x 4 table
// enters its edit mode with the cell under the pointer open; typed "42"
// replaces B2's text and Tab moves on to C2; saved while editing, B2 reads
// "42"; a drag from A1 to B3 shows the
// selection frame and Table > Join joins the range; the equation cell shows
// its red "#eq#"; a double click beside the table leaves the mode. Saved and
// read back: A1 covers B3 as one joined cell (the range grew to A1:C3 over
// the header join of row 1, so B2's text went with the join).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txcode.h"
#include "tables/tbedit.h"
#include "tables/tbkinds.h"
#include "tables/tbjoin.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

// The sample's table: 3 x 4 cells of 1440 x 480 from (720, 720); the
// equation cell is C4.
const int32_t kLeft = 720, kTop = 720, kCellW = 1440, kCellH = 480;
const int kTablesPage = 4;
// The selection frame NOT-XORed on white; the entry marks' red.
const uint32_t kFramePixel = 0xFF4040, kRed = 0xFF0000, kAltRow = 0xE0F0FF;

struct TableUser : PageUser {
    TableUser() : PageUser("tbedit") {}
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

int count(const Shot& s, const RECT& area, uint32_t rgb)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) n += s.at(x, y) == rgb;
    return n;
}

std::string colours(const Shot& s, const RECT& area)
{
    std::map<uint32_t, int> n;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) ++n[s.at(x, y)];
    std::ostringstream o;
    for (const auto& c : n) o << std::hex << c.first << std::dec << ":" << c.second << " ";
    return o.str();
}

struct SavedTable {
    bool found = false;
    std::string b2;
    bool joined = false, covered = false;
    std::string names;
};

SavedTable readTable(const std::string& path)
{
    SavedTable out;
    obkRegisterAll();
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), kTablesPage, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        out.names += std::string(n) + " ";
        if (strcmp(n, "Table") != 0 || !tbOpenEdit(h)) continue;
        out.found = true;
        GmHandle t = tbTextDup(1, 1);
        {
            GmLock<char> p(t);
            const std::string raw = p ? std::string(p.get(), static_cast<size_t>(txstrlen(p.get()))) : "";
            // The plain characters: format codes run from ESC to FS.
            bool code = false;
            for (char c : raw) {
                if (c == '\x1b') code = true;
                else if (c == '\x1c') code = false;
                else if (!code && static_cast<unsigned char>(c) >= 0x20) out.b2 += c;
            }
        }
        gmFree(t);
        out.joined = tbIsJoinedAt(0, 0);
        out.covered = tbIsCovered(1, 2);
        tbCloseEdit();
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramTableEdit, CellsTypedMovedJoinedAndSaved)
{
    KeptPointer pointer;
    TableUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    // The "Tables" page; its table found by the alternate rows' colour (rows
    // 1 and 3, from page y 1200).
    PostMessageA(u.pageView(), WM_COMMAND, 619, kTablesPage);
    RECT alt = {}, last = {1, 1, 1, 1};
    ASSERT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        const bool seen = progtest::boxOf(grabClient(u.pageView()), kAltRow, 0, &alt) && alt.right - alt.left > 200 &&
                          EqualRect(&alt, &last);
        last = alt;
        return seen;
    }, 2 * progtest::kPatience)) << "no table: " << u.openDialogs();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{kLeft, kTop + kCellH}, POINT{alt.left, alt.top});
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        const POINT a = m.client(l, t), z = m.client(r, b);
        return RECT{a.x, a.y, z.x, z.y};
    };
    auto cellAt = [&](int c, int r) { return m.client(kLeft + c * kCellW + kCellW / 2, kTop + r * kCellH + kCellH / 2); };
    auto cellArea = [&](int c, int r) {
        return area(kLeft + c * kCellW, kTop + r * kCellH, kLeft + (c + 1) * kCellW, kTop + (r + 1) * kCellH);
    };

    // A click selects the table, a double click on B2 enters its edit mode
    // with B2's text open.
    u.clickAt(cellAt(1, 1));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), cellAt(1, 1));
    const RECT b2 = cellArea(1, 1), c2 = cellArea(2, 1);
    ASSERT_TRUE(poll([&] {
        const RECT c = u.caret();
        return u.editing() && c.left >= b2.left && c.left < b2.right && c.top >= b2.top - 2 && c.top < b2.bottom;
    })) << "no text open in B2 " << u.openDialogs() << " caret " << u.caret().left << "," << u.caret().top << "-"
        << u.caret().right << "," << u.caret().bottom << " B2 " << b2.left << "," << b2.top << "-" << b2.right << ","
        << b2.bottom << " " << colours(grabClient(u.pageView()), b2);

    // Typed over B2's text, then Tab: the caret moves to C2.
    ASSERT_TRUE(u.keys("home shift+end 4 2"));
    ASSERT_TRUE(u.keys("tab"));
    EXPECT_TRUE(poll([&] {
        const RECT c = u.caret();
        return u.editing() && c.left >= c2.left && c.left < c2.right && c.top >= c2.top - 2 && c.top < c2.bottom;
    })) << "the caret stayed out of C2";

    // Saved while the table is edited: the working cells go into the form.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowText(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowText(u.activeDoc());
    const SavedTable typed = readTable(path);
    ASSERT_TRUE(typed.found) << typed.names;
    EXPECT_EQ(typed.b2, "42");
    EXPECT_FALSE(typed.covered);

    // The equation cell shows its red mark.
    const RECT c4 = cellArea(2, 3);
    int red = 0;
    EXPECT_TRUE(poll([&] { return (red = count(grabClient(u.pageView()), c4, kRed)) > 40; }))
        << "no red mark in C4: " << colours(grabClient(u.pageView()), c4);

    // A drag from A1 to B3: the selection frame shows inside A1's left edge.
    Sleep(GetDoubleClickTime() + 100);
    const POINT a1 = m.client(kLeft + 200, kTop + kCellH / 2);
    progtest::postDrag(u.pageView(), a1, cellAt(1, 2));
    const RECT leftEdge = area(kLeft, kTop + kCellH, kLeft + 150, kTop + 3 * kCellH);
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), leftEdge, kFramePixel) >= 10; }))
        << "no selection frame: " << colours(grabClient(u.pageView()), leftEdge);
    EXPECT_FALSE(u.editing());

    // Table > Join: the border between A2 and B2 goes.
    const RECT inner = area(kLeft + kCellW - 30, kTop + kCellH + 60, kLeft + kCellW + 30, kTop + 3 * kCellH - 60);
    const int lineBefore = count(grabClient(u.pageView()), inner, 0);
    u.post(671);
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), inner, 0) < lineBefore / 2; }))
        << "the inner border stayed: " << lineBefore << " " << colours(grabClient(u.pageView()), inner);

    // A double click beside the table leaves the mode: the marks go.
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 5000));
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), c4, kRed) < red / 2 && !u.editing(); }))
        << "still in the table: " << colours(grabClient(u.pageView()), c4);

    // Saved and read back.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowText(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowText(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    const SavedTable t = readTable(path);
    ASSERT_TRUE(t.found) << t.names;
    // B2 lies inside the joined range: its text went with the join.
    EXPECT_EQ(t.b2, "");
    EXPECT_TRUE(t.joined);
    EXPECT_TRUE(t.covered);
}
