// A table edited in place as a new user edits it: qzedit opens a copy of
// the sample form on its "Tables" page; a double click on the 3 x 4 table
// opens its cell B2, real keys type "42" and Tab moves to C2; a drag from
// A1 to B3 shows the selection's frame and Join joins the range; the entry
// cell with an equation shows "#eq#" in red; a double click beside the
// table leaves the cells. Saved and read back before the join, B2 holds
// "42"; after it, A1 is one joined cell down to row 3.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txcode.h"
#include "tables/tbblock.h"
#include "tables/tbkinds.h"
#include "tables/tbops.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

// Page units to client pixels from the table's corner (720, 1200).
struct Mapping {
    double ox, oy, sx, sy;
    POINT client(int32_t x, int32_t y) const
    {
        return POINT{static_cast<LONG>(ox + (x - 720) * sx + 0.5), static_cast<LONG>(oy + (y - 1200) * sy + 0.5)};
    }
};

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
    bool caretIn(const RECT& area) const
    {
        const RECT c = caret();
        return c.right > c.left && c.left >= area.left && c.left < area.right && c.top >= area.top - 2 &&
               c.top < area.bottom;
    }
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

ULONGLONG writeTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA d = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    return (static_cast<ULONGLONG>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
}

// What the saved table holds: B2's text and A1's spans.
struct SavedTable {
    bool found = false;
    std::string b2;
    int colSpan = 0, rowSpan = 0;
};

SavedTable savedTable(const std::string& path)
{
    SavedTable out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 4, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, "Table") != 0) continue;
        GmLock<ObjRec> r(h);
        TbAreas a;
        if (!r || !tbAreasOf(r.get(), &a) || a.head->columns != 3 || a.head->rows != 4) break;
        out.found = true;
        const TbCell& b2 = a.cells[1 * 3 + 1];
        if (b2.textOffset >= 0 && b2.textOffset < a.head->textBytes)
            out.b2.assign(a.texts + b2.textOffset, static_cast<size_t>(txstrlen(a.texts + b2.textOffset)));
        out.colSpan = a.cells[0].colSpan;
        out.rowSpan = a.cells[0].rowSpan;
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramTableEdit, CellsAreTypedSelectedJoinedAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    // The "Tables" page, the fifth.
    int asked = 0;
    ASSERT_TRUE(poll([&] {
        if (asked++ % 20 == 0) progtest::postCommand(u.pageView(), 619, 4);
        return u.doc && windowText(u.doc).find("Page 5 of 5") != std::string::npos;
    })) << windowText(u.doc);
    // The whole page in the view; the table's alternate rows (1 and 3, from
    // (720, 1200) to (5040, 2640)) give the mapping.
    RECT alt = {}, last = {1, 1, 1, 1};
    int still = 0, zooms = 0;
    ASSERT_TRUE(poll([&] {
        if (zooms++ % 40 == 0) SendMessageA(u.pageView(), WM_COMMAND, 189, 0);
        u.front();
        u.moveAside();
        const bool seen = progtest::boxOf(grabClient(u.pageView()), 0xE0F0FF, 0, &alt) && alt.right - alt.left > 100;
        still = seen && EqualRect(&alt, &last) ? still + 1 : 0;
        last = alt;
        return still >= 5;
    }, 2 * progtest::kPatience)) << "no table rows seen" << u.openDialogs();
    const Mapping m = {alt.left, alt.top, (alt.right - alt.left) / 4320.0, (alt.bottom - alt.top) / 1440.0};
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        const POINT a = m.client(l, t), z = m.client(r, b);
        return RECT{a.x, a.y, z.x, z.y};
    };
    // Columns of 1440 from 720, rows of 480 from 720.
    const RECT b2 = area(2160, 1200, 3600, 1680), c2 = area(3600, 1200, 5040, 1680);
    const RECT c4 = area(3600, 2160, 5040, 2640);
    const RECT c4Inside = {c4.left + 1, c4.top + 1, c4.right - 1, c4.bottom - 1};
    ASSERT_EQ(count(grabClient(u.pageView()), c4Inside, 0xFF0000), 0) << "red before the edit";

    // A click selects the table, a double click on B2 opens that cell.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    const bool opened = poll([&] { return u.caretIn(b2); });
    if (!opened) progtest::saveBmp(grabClient(u.pageView()), "/tmp/tbedit.bmp");
    ASSERT_TRUE(opened) << "no cell opened " << u.openDialogs() << " caret " << u.caret().left << ","
                        << u.caret().top << " B2 " << b2.left << "," << b2.top << "-" << b2.right << "," << b2.bottom;

    // The entry cell with an equation shows "#eq#" in red.
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), c4Inside, 0xFF0000) > 10; }))
        << count(grabClient(u.pageView()), c4Inside, 0xFF0000);

    // Typed over the cell's text; Tab moves on to C2.
    ASSERT_TRUE(u.keys("ctrl+a 4 2"));
    Sleep(300);
    ASSERT_TRUE(u.keys("tab"));
    ASSERT_TRUE(poll([&] { return u.caretIn(c2); })) << "Tab did not reach C2";

    // Saved while the cells are open: the typed text is written, the cell
    // edit goes on.
    auto save = [&] {
        const ULONGLONG before = writeTime(path);
        Sleep(20);
        u.post(102);
        return poll([&] { return writeTime(path) != before && savedTable(path).found; });
    };
    ASSERT_TRUE(save()) << u.openDialogs();
    const SavedTable typed = savedTable(path);
    EXPECT_NE(typed.b2.find("42"), std::string::npos) << typed.b2;
    EXPECT_EQ(typed.b2.find("Count"), std::string::npos) << typed.b2;
    EXPECT_EQ(typed.rowSpan, 1);
    EXPECT_TRUE(poll([&] { return u.caretIn(c2); })) << "the save closed the cell";

    // A drag from A1 to B3: the range (over A1's join, A1 to C3) is framed.
    const POINT from = m.client(1440, 960), to = m.client(2880, 1920);
    progtest::postDrag(u.pageView(), from, to);
    const RECT range = area(720, 720, 5040, 2160);
    const RECT leftEdge = {range.left - 3, range.top + 4, range.left + 4, range.bottom - 4};
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), leftEdge, 0xFF4040) > 10; }))
        << "no selection frame";
    EXPECT_FALSE(u.caretIn(area(720, 720, 5040, 2640))) << "a text stayed open";

    // Table > Join.
    u.post(671);
    Sleep(500);
    // A double click beside the table leaves the cells: the red marks go.
    progtest::postDoubleClick(u.pageView(), m.client(3000, 5000));
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), c4Inside, 0xFF0000) == 0; }))
        << "still in the table";

    // Saved again: A1 is one cell down to row 3 (B2 is covered by it).
    ASSERT_TRUE(save()) << u.openDialogs();
    const SavedTable t = savedTable(path);
    EXPECT_EQ(t.colSpan, 3);
    EXPECT_EQ(t.rowSpan, 3);
    EXPECT_EQ(u.close(), 0u);
}
