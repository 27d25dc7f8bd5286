// The sample form in the runtime as a new user meets its page history:
// pages turned with the tools, then Back and Forward from the Go menu by the
// keyboard return to the pages turned, their tools following, and Back on
// the first page says there is none.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

namespace {
// The page the document's title names ("... - Page n of m ..."), 0 when
// none.
int historyTitlePage(const Zolt& z)
{
    const std::string t = windowTextOf(z.doc);
    const size_t at = t.find(" - Page ");
    return at == std::string::npos ? 0 : atoi(t.c_str() + at + 8);
}

bool showsPage(const Zolt& z, int page)
{
    return poll([&] { return historyTitlePage(z) == page; });
}

// Whether the frame's tool of the command is enabled.
bool toolOn(const Zolt& z, int command)
{
    HWND bar = FindWindowExA(z.frame, nullptr, "ToolbarWindow32", nullptr);
    return bar && SendMessageA(bar, TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) != 0;
}

// Go > Back (Forward) by the keyboard, the frame in front.
bool goMenu(const Zolt& z, const char* item)
{
    return progtest::typeKeys(z.frame, std::string("alt+g ") + item);
}
}  // namespace

TEST(ZoltHistory, BackAndForwardReturnToThePagesTurned)
{
    Install in("history");
    ASSERT_TRUE(in.addSample());
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("sample.qz"))) << z.openDialogs();
    ASSERT_TRUE(showsPage(z, 1)) << windowTextOf(z.doc);
    EXPECT_TRUE(poll([&] { return !toolOn(z, 9191) && !toolOn(z, 9192); }));

    // Next Page twice.
    z.post(618);
    ASSERT_TRUE(showsPage(z, 2)) << windowTextOf(z.doc);
    z.post(618);
    ASSERT_TRUE(showsPage(z, 3)) << windowTextOf(z.doc);
    EXPECT_TRUE(poll([&] { return toolOn(z, 9191) && !toolOn(z, 9192); }));

    ASSERT_TRUE(goMenu(z, "b"));
    EXPECT_TRUE(showsPage(z, 2)) << windowTextOf(z.doc) << z.openDialogs();
    ASSERT_TRUE(goMenu(z, "b"));
    EXPECT_TRUE(showsPage(z, 1)) << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return !toolOn(z, 9191) && toolOn(z, 9192); }));

    ASSERT_TRUE(goMenu(z, "f"));
    EXPECT_TRUE(showsPage(z, 2)) << windowTextOf(z.doc) << z.openDialogs();
    ASSERT_TRUE(goMenu(z, "f"));
    EXPECT_TRUE(showsPage(z, 3)) << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return toolOn(z, 9191) && !toolOn(z, 9192); }));

    // Back to the first page, where the Back command says there is none.
    z.post(9191);
    ASSERT_TRUE(showsPage(z, 2));
    z.post(9191);
    ASSERT_TRUE(showsPage(z, 1));
    z.post(9191);
    EXPECT_TRUE(z.answerBox("No page to go backward.", IDOK)) << z.openDialogs();
    EXPECT_EQ(1, historyTitlePage(z));
    EXPECT_EQ(0u, z.close());
}
