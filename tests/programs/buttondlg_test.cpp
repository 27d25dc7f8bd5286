// A button as a new user makes one: the Button tool dragged out on a new
// page opens "Define Button" at once, the typed label shows on the button's
// face; a double click opens the dialog again on that label, and Cancel
// leaves the face as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

struct ButtonUser : PageUser {
    ButtonUser() : PageUser("buttondlg") {}
};

// Black pixels (label text) inside the rectangle.
int blackIn(const Shot& sh, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom && y < sh.h; ++y)
        for (int x = r.left; x < r.right && x < sh.w; ++x) n += sh.px[y * sh.w + x] == 0x000000 ? 1 : 0;
    return n;
}

std::string itemText(HWND dlg, int id)
{
    char text[256] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}
}  // namespace

TEST(ProgramButtonDialog, DrawnButtonIsDefinedAndItsLabelShows)
{
    KeptPointer pointer;
    ButtonUser u;
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const POINT from = {page.left + 60, page.top + 60}, to = {page.left + 300, page.top + 120};
    const RECT face = {from.x + 6, from.y + 6, to.x - 6, to.y - 6};
    EXPECT_EQ(blackIn(grabClient(u.pageView()), face), 0);

    progtest::postCommand(u.pageView(), 321);   // the Button tool
    PostMessageA(u.pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(from));
    progtest::postDrag(u.pageView(), from, to);
    HWND dlg = u.waitDialog("Define Button");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    EXPECT_EQ(itemText(dlg, 102), "");
    SetDlgItemTextA(dlg, 102, "WWWW");
    press(dlg, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(dlg); }));
    int shown = 0;
    EXPECT_TRUE(poll([&] {
        shown = blackIn(grabClient(u.pageView()), face);
        return shown > 20;
    })) << shown << u.openDialogs();

    // A double click on the button opens the dialog on its label; Cancel
    // keeps the face.
    u.front();
    progtest::postCommand(u.pageView(), 400);   // the selection tool
    progtest::postDoubleClick(u.pageView(), POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    HWND again = u.waitDialog("Define Button");
    ASSERT_NE(again, nullptr) << u.openDialogs();
    EXPECT_EQ(itemText(again, 102), "WWWW");
    SetDlgItemTextA(again, 102, "");
    press(again, IDCANCEL);
    EXPECT_TRUE(poll([&] { return !IsWindow(again); }));
    Sleep(300);
    EXPECT_GT(blackIn(grabClient(u.pageView()), face), 20);
    EXPECT_EQ(u.closeBack(), 0u) << u.openDialogs();
}
