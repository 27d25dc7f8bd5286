// A table made as a new user makes one: in qzedit the Table tool is chosen
// as its palette button chooses it, a rectangle over two inches is dragged
// on the page, "Create Table" proposes Table001 and is confirmed, and the
// first cell opens for typing (its caret in the table's top-left cell); a
// text typed there stays after the cells are left. Saved and opened again,
// the table reads back byte for byte; the runtime shows its grid.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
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
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const uint32_t kCreateBlack = 0x000000;
enum { kCreateName = 99, kCreateColumns = 120, kCreateRows = 140, kCreateOk = 999 };

struct CreateTableUser : PageUser {
    CreateTableUser() : PageUser("tbcreate") {}
    void dragFrom(POINT from, POINT to) const
    {
        PostMessageA(pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(from));
        progtest::postDrag(pageView(), from, to);
    }
    // The caret of the page view; empty when the view has none.
    RECT caret() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return RECT{0, 0, 0, 0};
        return gi.rcCaret;
    }
};

// The saved form's first table: its record byte for byte, its name, its
// counts and the text of A1.
struct SavedTable {
    bool found = false;
    std::vector<unsigned char> bytes;
    std::string name, a1;
    int16_t columns = 0, rows = 0;
};

SavedTable savedTable(const std::string& path)
{
    SavedTable out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h && !out.found; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        TbAreas a;
        if (!r || r->type != 45 || !tbAreasOf(r.get(), &a)) continue;
        out.found = true;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(r.get());
        out.bytes.assign(b, b + r->length);
        // The links to the neighbours are this process's handles.
        std::fill(out.bytes.begin() + 62, out.bytes.begin() + 70, 0);
        char n[32] = "";
        obGetName(h, n);
        out.name = n;
        out.columns = a.head->columns;
        out.rows = a.head->rows;
        if (a.cells[0].textOffset >= 0) {
            const char* t = a.texts + a.cells[0].textOffset;
            out.a1.assign(t, static_cast<size_t>(txstrlen(t)));
        }
    }
    frmFree(form);
    return out;
}

// The longest run of black pixels along a row inside the area, kept clear
// of its edge (the page's own border and shadow lie there).
int createLongestBlackRow(const Shot& s, const RECT& area)
{
    int best = 0;
    for (int y = std::max<LONG>(area.top + 8, 0); y < std::min<LONG>(area.bottom - 8, s.h); ++y) {
        int run = 0;
        for (int x = std::max<LONG>(area.left + 8, 0); x < std::min<LONG>(area.right - 8, s.w); ++x) {
            run = s.at(x, y) == kCreateBlack ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

// The page's white area in the shot.
RECT pageIn(const Shot& s) { return progtest::boxOf(s, 0xFFFFFF); }
}  // namespace

TEST(ProgramTableCreate, DrawnConfirmedTypedSavedAndShown)
{
    KeptPointer pointer;
    obkRegisterAll();
    CreateTableUser u;
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    ASSERT_LT(createLongestBlackRow(grabClient(u.pageView()), page), 20) << "black on the empty page";

    // The Table tool as its palette button sends it, then a drag two and a
    // half inches wide and one inch high (the letter page is 8.5 inches).
    const double inch = (page.right - page.left) / 8.5;
    const POINT from = {page.left + static_cast<LONG>(inch), page.top + static_cast<LONG>(inch)};
    const POINT to = {from.x + static_cast<LONG>(2.5 * inch), from.y + static_cast<LONG>(inch)};
    u.post(323);
    Sleep(300);
    u.dragFrom(from, to);
    HWND dlg = u.waitDialog("Create Table");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    char text[64] = "";
    GetDlgItemTextA(dlg, kCreateName, text, sizeof text);
    EXPECT_STREQ(text, "Table001");
    GetDlgItemTextA(dlg, kCreateColumns, text, sizeof text);
    const int columns = atoi(text);
    GetDlgItemTextA(dlg, kCreateRows, text, sizeof text);
    const int rows = atoi(text);
    EXPECT_GE(columns, 1);
    EXPECT_GE(rows, 1);
    PostMessageA(dlg, WM_COMMAND, kCreateOk, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(dlg); }));

    // Table edit mode is open on it: the caret stands in the top-left cell.
    const RECT a1 = {from.x - 2, from.y - 2, from.x + static_cast<LONG>(2.5 * inch / columns) + 2,
                     from.y + static_cast<LONG>(inch / rows) + 2};
    RECT c = {};
    ASSERT_TRUE(poll([&] {
        c = u.caret();
        return c.right > c.left && c.left >= a1.left && c.left < a1.right && c.top >= a1.top && c.top < a1.bottom;
    })) << "caret " << c.left << "," << c.top << " A1 " << a1.left << "," << a1.top << "-" << a1.right << ","
        << a1.bottom << u.openDialogs();

    // A text typed into A1; a double click below the table leaves the cells.
    u.front();
    ASSERT_TRUE(progtest::typeKeys(u.frame, "h i"));
    Sleep(300);
    progtest::postDoubleClick(u.pageView(), POINT{from.x + 20, to.y + static_cast<LONG>(inch)});
    EXPECT_TRUE(poll([&] { return u.caret().right <= u.caret().left; })) << "a cell stayed open";
    // The table's lines show on the page.
    EXPECT_TRUE(poll([&] { return createLongestBlackRow(grabClient(u.pageView()), page) >= (to.x - from.x) * 8 / 10; }))
        << createLongestBlackRow(grabClient(u.pageView()), page);

    // Saved as t.qz: the table named Table001 with A1's text.
    const std::string path = u.folder.file("t.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    const SavedTable saved = savedTable(path);
    ASSERT_TRUE(saved.found);
    EXPECT_EQ(saved.name, "Table001");
    EXPECT_EQ(saved.columns, columns);
    EXPECT_EQ(saved.rows, rows);
    EXPECT_NE(saved.a1.find("hi"), std::string::npos) << saved.a1;
    EXPECT_EQ(0u, u.close());

    // Opened again and saved as a copy: the same table, byte for byte.
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(u.steadyPage(&page2)) << u.steadyWhy;
    const std::string copy = u.folder.file("u.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", copy)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(copy, 0) == 0; }));
    const SavedTable reread = savedTable(copy);
    ASSERT_TRUE(reread.found);
    EXPECT_EQ(reread.bytes, saved.bytes);
    EXPECT_EQ(0u, u.close());

    // The runtime shows the saved table: its lines across its width.
    zoltuser::Install in("tbcreatert");
    ASSERT_TRUE(in.copyIn(path, "t.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("t.qz")));
    int shown = 0;
    EXPECT_TRUE(poll([&] {
        const Shot s = grabClient(z.view);
        shown = createLongestBlackRow(s, pageIn(s));
        return shown >= (to.x - from.x) * 8 / 10;
    })) << shown;
    PostMessageA(z.frame, WM_COMMAND, 9110, 0);
    EXPECT_EQ(0u, z.waitExit());
}
