// The DataView commands: the page window's DataView, fonts, shown fields
// and the search by a field's text.
#include <gtest/gtest.h>
#include "rtcommands/rcmdhandlers.h"
#include "rtdatabase/dv.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"

using namespace rcmdtest;
using fistest::textValue;

namespace {
// Fixture with one page of two boxes: box 0 "city" holds text, box 1 "qty" holds the number 4, so
// a search can name a field that is not text.
struct RcmdDataView : Commands {
    void SetUp() override
    {
        Commands::SetUp();
        // The DataView window classes must be registered before a test runs opendv, which creates
        // such a window.
        dvRegisterClasses(GetModuleHandleA(nullptr));
        installPages({{fistest::boxes({{3, "city", textValue("Oslo")}, {7, "qty", valNewDouble(nullptr, 4)}}),
                       2}});
    }
    void TearDown() override
    {
        // Works from the highest index down, so a list that shrinks as windows go cannot shift an
        // index still to come. It runs before the base TearDown, while the fixture's own windows
        // still stand.
        for (int16_t i = dvListCount(); i > 0; --i)
            if (HWND w = dvListAt(static_cast<int16_t>(i - 1))) DestroyWindow(w);
        Commands::TearDown();
    }
};
}  // namespace

TEST_F(RcmdDataView, SetFontErrors)
{
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"dv_setfont orders.xdb 10", "dv_setfont command error.\r\nSyntax error.\r\ndv_setfont"},
        {"dv_setfont", "dv_setfont command error.\r\nSyntax error.\r\ndv_setfont"},
        {"dv_setfont orders.xdb", "dv_setfont command error.\r\nSyntax error.\r\ndv_setfont"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(0, line(k.line)) << k.line;
        // Compares the whole error text, so its last line must be the bare command word without
        // the arguments.
        EXPECT_EQ(k.error, takeError()) << k.line;
    }
}

TEST_F(RcmdDataView, ShowFieldsNarrowsTheOpenedView)
{
    EXPECT_EQ(0, line("dv_showflds name city"));   // no DataView yet
    EXPECT_EQ(1, line("opendv orders.xdb"));
    HWND opened = rcmdPageDataView(view);
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(1, line("dv_showflds name, city"));
    // This single name is 32 characters long and gets the same answer, 0, as the line without
    // names.
    EXPECT_EQ(0, line("dv_showflds abcdefghijabcdefghijabcdefghijab"));
    EXPECT_EQ(0, line("dv_showflds"));
    // Closed: the remembered window is gone and nothing shows the form's database.
    DestroyWindow(opened);
    EXPECT_EQ(nullptr, rcmdPageDataView(view));
    EXPECT_EQ(0, line("dv_showflds name city"));
}

TEST_F(RcmdDataView, SearchNeedsATextField)
{
    EXPECT_EQ(1, line("opendv orders.xdb"));
    // qty exists but holds a number. The two lines below fail as well, with an unknown second name
    // and with three names.
    EXPECT_EQ(0, line("dv_sfudif qty"));
    EXPECT_EQ(0, line("dv_sfudif town nosuch"));
    EXPECT_EQ(0, line("dv_sfudif a b c"));
    EXPECT_EQ(1, line("dv_splitdb -T"));
    EXPECT_EQ(0, line("dv_splitdb -Q"));
}
