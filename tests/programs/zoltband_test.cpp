// The runtime's rubber band as a user meets it on the sample form: a drag
// across the page window shows the grey band while the button is held and
// leaves no trace once it is released; the same drag made by tools/winctl
// leaves none either, and a command winctl posts reaches the program.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"
#include "tests/programs/userinput.h"

using namespace progtest;

namespace {
// The view's pixels once two grabs in a row agree.
Shot settled(HWND view)
{
    Shot last;
    poll([&] {
        Shot now = grabClient(view);
        const bool same = !now.px.empty() && now.px == last.px;
        last = now;
        if (!same) Sleep(150);
        return same;
    });
    return last;
}

// Pixels that differ from before, and how many of them lie outside the box.
struct Change {
    int changed = 0, outside = 0;
};
Change changeOf(const Shot& before, const Shot& now, const RECT& box)
{
    Change c;
    if (now.w != before.w || now.h != before.h) return Change{-1, -1};
    for (int y = 0; y < now.h; ++y)
        for (int x = 0; x < now.w; ++x) {
            if (now.at(x, y) == before.at(x, y)) continue;
            ++c.changed;
            const POINT p = {x, y};
            if (!PtInRect(&box, p)) ++c.outside;
        }
    return c;
}

// Runs tools/winctl with the arguments; its exit code, 1001 when it did not end.
DWORD winctl(const std::string& args)
{
    std::string cmd = "\"" + builtFile("tools/winctl.exe") + "\" " + args;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1002;
    DWORD code = 1001;
    if (WaitForSingleObject(pi.hProcess, kPatience) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}
}  // namespace

TEST(ZoltBand, ADragShowsTheBandAndTheReleaseTakesItAway)
{
    UserFolder folder("zoltband");
    ASSERT_TRUE(folder.addSample("form.qz"));
    ASSERT_FALSE(folder.addProgram("zolt.exe").empty());
    Program z(kRuntime, folder.dir, folder.file("zolt.exe"));
    ASSERT_TRUE(z.start("\"" + folder.file("form.qz") + "\"", [&] { return z.view && IsWindowVisible(z.view); }));
    SetWindowPos(z.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const Shot before = settled(z.view);
    ASSERT_GT(before.w, 200);
    ASSERT_GT(before.h, 150);

    // Pressed and moved: the band shows along the dragged box (the form's
    // snap may move its corners a few pixels), nothing changes elsewhere.
    const POINT from = {before.w - 170, before.h - 120}, to = {before.w - 40, before.h - 30};
    const RECT box = {from.x - 10, from.y - 10, to.x + 11, to.y + 11};
    postPress(z.view, from);
    postMoves(z.view, from, to);
    Change held;
    EXPECT_TRUE(poll([&] {
        held = changeOf(before, grabClient(z.view), box);
        return held.changed > 2 * (to.x - from.x);
    })) << held.changed;
    EXPECT_EQ(held.outside, 0);

    // Released: the view is as it was.
    postRelease(z.view, to);
    EXPECT_TRUE(poll([&] { return grabClient(z.view).px == before.px; }));

    // The same drag, from another program.
    const std::string window = "Zolt/vxkz_ws";
    EXPECT_EQ(0u, winctl("drag " + window + " " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                         std::to_string(to.x) + " " + std::to_string(to.y)));
    EXPECT_TRUE(poll([&] { return grabClient(z.view).px == before.px; }));
    EXPECT_TRUE(z.running());
    EXPECT_TRUE(dialogsOf(z.pid()).empty()) << z.openDialogs();

    // winctl's command reaches the frame: "&Ruler" shows the rulers.
    EXPECT_EQ(0u, winctl("command Zolt 606"));
    EXPECT_TRUE(poll([&] {
        HWND corner = FindWindowExA(z.doc, nullptr, "qz_rulerbtn", nullptr);
        return corner && IsWindowVisible(corner);
    }));
    EXPECT_EQ(0u, z.close());
}
