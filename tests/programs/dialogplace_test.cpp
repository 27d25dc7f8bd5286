// Dialogs open over the frame they belong to: the runtime's frame, placed at
// the screen's centre and then away from it, opens its About box and the
// system's Open dialog (File > Open..., Ctrl+O) centred on itself.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progwindows.h"
#include "tests/programs/userinput.h"

using namespace progtest;

namespace {
POINT centreOf(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Types the keys until a dialog with the caption shows; answers it.
HWND openDialog(const Program& p, const char* keys, const char* caption)
{
    HWND found = nullptr;
    for (int tries = 0; tries < 3 && !found; ++tries) {
        typeKeys(p.frame, keys);
        found = p.waitDialogWhere([&](HWND d) { return windowTextOf(d).compare(0, strlen(caption), caption) == 0; }, 8000);
    }
    return found;
}

void closeDialog(HWND d)
{
    PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    poll([&] { return !IsWindow(d) || !IsWindowVisible(d); }, 10000);
}
}  // namespace

TEST(ProgramDialogPlace, DialogsOpenCentredOnTheFrame)
{
    Program z(kRuntime);
    ASSERT_TRUE(z.startFrame());
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int w = 900, h = 700;
    struct Place {
        const char* what;
        int x, y;
    } places[] = {
        {"at the screen's centre", (work.left + work.right - w) / 2, (work.top + work.bottom - h) / 2},
        {"to the left and up", work.left + 20, work.top + 20},
    };
    for (const Place& at : places) {
        ShowWindow(z.frame, SW_RESTORE);
        SetWindowPos(z.frame, nullptr, at.x, at.y, w, h, SWP_NOZORDER);
        ASSERT_TRUE(poll([&] {
            RECT r;
            GetWindowRect(z.frame, &r);
            return r.left == at.x && r.top == at.y;
        }, 10000)) << at.what;
        const POINT frame = centreOf(z.frame);
        // Help > About... through the menu.
        HWND about = openDialog(z, "Alt+H a", "About");
        ASSERT_NE(about, nullptr) << at.what << "\n" << dialogsText(z.pid());
        EXPECT_NEAR(centreOf(about).x, frame.x, 2) << at.what;
        EXPECT_NEAR(centreOf(about).y, frame.y, 2) << at.what;
        closeDialog(about);
        // The system's file dialog, by its key.
        HWND open = openDialog(z, "ctrl+o", "Open Form");
        ASSERT_NE(open, nullptr) << at.what << "\n" << dialogsText(z.pid());
        // (It is placed once it has come forward; the system's dialog still
        // grows its last row after that, by some 30 pixels downwards.)
        EXPECT_NEAR(centreOf(open).x, frame.x, 2) << at.what;
        EXPECT_NEAR(centreOf(open).y, frame.y, 20) << at.what;
        closeDialog(open);
    }
    EXPECT_EQ(z.close(), 0u);
}
