// A calendar on a form as a new user makes one: the Calendar tool dragged on
// the page draws a calendar of this month (its grid and day numbers in the
// line and text colours); a double click opens "Calendar", where next year
// is typed and confirmed; the form saved and opened again keeps the year and
// shows the calendar, in the design program and in the runtime.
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
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const uint32_t kCalFormBlack = 0x000000;

struct CalendarUser : PageUser {
    CalendarUser() : PageUser("calform") {}
    void dragFrom(POINT from, POINT to) const
    {
        PostMessageA(pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(from));
        progtest::postDrag(pageView(), from, to);
    }
};

// The year of each calendar on the saved form's first page.
std::vector<int16_t> savedYears(const std::string& path)
{
    std::vector<int16_t> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (!r || r->type != 52) continue;
        int16_t year;
        memcpy(&year, reinterpret_cast<const unsigned char*>(r.get()) + kObHeaderSize + r->nameLen + 6, 2);
        out.push_back(year);
    }
    frmFree(form);
    return out;
}

// The box around the black pixels inside the page, clear of its edge.
RECT blackIn(HWND view, const RECT& page)
{
    const Shot s = grabClient(view);
    RECT r = {s.w, s.h, -1, -1};
    for (int y = page.top + 8; y < page.bottom - 8 && y < s.h; ++y)
        for (int x = page.left + 8; x < page.right - 8 && x < s.w; ++x)
            if (x >= 0 && y >= 0 && s.at(x, y) == kCalFormBlack) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    if (r.right < 0) r = {0, 0, 0, 0};
    return r;
}

// Rows of the shot with black across at least nine tenths of the box.
int fullBlackRows(const Shot& s, const RECT& box)
{
    int rows = 0;
    for (int y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, s.h); ++y) {
        int n = 0;
        for (int x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, s.w); ++x)
            n += s.at(x, y) == kCalFormBlack;
        rows += n > (box.right - box.left) * 9 / 10;
    }
    return rows;
}

int thisYear()
{
    SYSTEMTIME t;
    GetSystemTime(&t);
    return t.wYear;
}
}  // namespace

TEST(ProgramCalendar, ToolDialogSaveAndReopen)
{
    KeptPointer pointer;
    obkRegisterAll();
    CalendarUser u;
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    const POINT o = {page.left + 40, page.top + 40};
    progtest::postCommand(u.pageView(), 347);
    u.dragFrom(o, POINT{o.x + 300, o.y + 220});
    // The calendar once drawn, not the outline that follows the drag: its
    // grid lines are black rows across most of its width. A busy machine
    // can still be working through the drag when the outline is as big.
    RECT drawn = {};
    int rows = 0;
    EXPECT_TRUE(poll([&] {
        drawn = blackIn(u.pageView(), page);
        rows = fullBlackRows(grabClient(u.pageView()), drawn);
        return drawn.right - drawn.left > 150 && drawn.bottom - drawn.top > 150 && rows >= 6;
    })) << drawn.left << "," << drawn.top << "-" << drawn.right << "," << drawn.bottom << ", " << rows
        << " black rows" << u.openDialogs();

    // Double click: "Calendar" opens on this year; next year confirmed.
    progtest::postCommand(u.pageView(), 400);
    progtest::postDoubleClick(u.pageView(), POINT{(drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2});
    HWND dlg = u.waitDialog("Calendar");
    ASSERT_NE(nullptr, dlg) << u.openDialogs();
    char text[16] = "";
    GetDlgItemTextA(dlg, 100, text, sizeof text);
    EXPECT_EQ(std::to_string(thisYear()), text);
    SetDlgItemTextA(dlg, 100, std::to_string(thisYear() + 1).c_str());
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(dlg); }));

    const std::string path = u.folder.file("cal.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(savedYears(path), (std::vector<int16_t>{static_cast<int16_t>(thisYear() + 1)}));
    EXPECT_EQ(0u, u.close());

    // Opened again: the calendar shows where it was.
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(u.steadyPage(&page2)) << u.steadyWhy;
    RECT shown = {};
    EXPECT_TRUE(poll([&] {
        shown = blackIn(u.pageView(), page2);
        return std::abs((shown.right - shown.left) - (drawn.right - drawn.left)) <= 2 &&
               std::abs((shown.bottom - shown.top) - (drawn.bottom - drawn.top)) <= 2;
    })) << shown.right - shown.left << "x" << shown.bottom - shown.top;
    EXPECT_EQ(0u, u.close());

    // The runtime draws the saved calendar: its grid lines across.
    zoltuser::Install in("calrt");
    ASSERT_TRUE(in.copyIn(path, "cal.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("cal.qz")));
    EXPECT_TRUE(poll([&] {
        const Shot s = grabClient(z.view);
        return [&] {
            int best = 0;
            for (int y = 0; y < s.h; ++y) {
                int run = 0;
                for (int x = 0; x < s.w; ++x) {
                    run = s.at(x, y) == kCalFormBlack ? run + 1 : 0;
                    best = std::max(best, run);
                }
            }
            return best >= (drawn.right - drawn.left) * 9 / 10 - 4;
        }();
    })) << u.openDialogs();
    PostMessageA(z.frame, WM_COMMAND, 9110, 0);
    EXPECT_EQ(0u, z.waitExit());
}
