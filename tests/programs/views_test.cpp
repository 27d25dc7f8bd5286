// Both programs open a form named on the command line in a maximised
// document and paint its page; the design program alone starts "Untitled".
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
bool showsNow(HWND view, uint32_t rgb) { return shows(grabClient(view), rgb); }

// Waits until the page view shows the colour, or no longer shows it.
bool viewsWaitFor(HWND view, uint32_t rgb, bool present = true)
{
    return poll([&] { return showsNow(view, rgb) == present; });
}

void checkSample(const ProgramKind& kind)
{
    const char* exe = kind.exe;
    Program p(kind);
    ASSERT_TRUE(p.start(sampleForm())) << exe;
    // The page is painted once the document is made and shown.
    EXPECT_TRUE(viewsWaitFor(p.view, kHeaderFill)) << exe;
    EXPECT_TRUE(IsZoomed(p.doc));
    EXPECT_NE(windowTextOf(p.doc).find("sample.qz"), std::string::npos) << windowTextOf(p.doc);
    EXPECT_TRUE(viewsWaitFor(p.view, kOrangeMark)) << exe;
    EXPECT_FALSE(showsNow(p.view, kBox1Green)) << exe;
    PostMessageA(p.view, WM_COMMAND, 619, 1);
    EXPECT_TRUE(viewsWaitFor(p.view, kBox1Green)) << exe;
    EXPECT_TRUE(viewsWaitFor(p.view, kHeaderFill, false)) << exe;
    EXPECT_EQ(p.close(), 0u);
}
}  // namespace

TEST(ProgramViews, DesignProgramShowsTheSampleForm) { checkSample(kDesign); }

TEST(ProgramViews, RuntimeShowsTheSampleForm) { checkSample(kRuntime); }

TEST(ProgramViews, DesignProgramAloneStartsUntitled)
{
    Program p(kDesign);
    ASSERT_TRUE(p.start());
    // A new page is white: wait until it is shown.
    EXPECT_TRUE(viewsWaitFor(p.view, 0xFFFFFF));
    // Its first page laid out, the caption names the page too.
    EXPECT_TRUE(poll([&] { return windowTextOf(p.doc) == "Untitled - Page 1 of 1 "; })) << windowTextOf(p.doc);
    EXPECT_TRUE(IsZoomed(p.doc));
    EXPECT_EQ(p.close(), 0u);
}
