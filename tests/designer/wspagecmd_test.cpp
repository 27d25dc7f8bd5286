// The design page view's Next and Previous page commands.
#include "tests/workspace/wstest_util.h"
#include "designer/wspagecmd.h"
#include "tests/support/msgrecorder.h"

namespace {
// Checks stepping through pages with commands 618 (forward) and 617 (back), sent straight to
// wsPageCommand. The page index, the page count and the message boxes caught by MsgRecorder show
// the outcome. The fixture gives each test a fresh view over a three-page form, starting at index
// 0, while the single-page case builds its own view.
struct ThreePages : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(3), 0));
    }
    void TearDown() override { DestroyWindow(host); }
};
}  // namespace

TEST_F(ThreePages, NextOnTheLastPageMakesANewPage)
{
    MsgRecorder rec;
    wsPageCommand(view, 618, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    wsPageCommand(view, 618, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    EXPECT_EQ(wsGetPageCount(view), 3);
    // Index 2 is the last of three pages, so this step appends a fourth and moves to it without
    // asking.
    wsPageCommand(view, 618, 0);
    EXPECT_EQ(wsGetPageCount(view), 4);
    EXPECT_EQ(wsGetCurPageIndex(view), 3);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(ThreePages, PreviousOnTheFirstPageAsksBeforeWrapping)
{
    MsgRecorder rec;
    // Answers are used in order: the first wrap is declined and the index stays 0, the second is
    // accepted and lands on 2.
    rec.answer(IDCANCEL);
    rec.answer(IDOK);
    wsPageCommand(view, 617, 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "You are in the first page.  Want to go to the last page?");
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    wsPageCommand(view, 617, 0);
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    wsPageCommand(view, 617, 0);   // no question away from the first page
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(wsGetPageCount(view), 3);
}

TEST(OnePage, PreviousSaysThereIsNone)
{
    appSetRuntime(0);
    HWND host = newHost();
    HWND view = newView(host);
    ASSERT_TRUE(wsAttachForm(view, formWith(1), 0));
    MsgRecorder rec;
    wsPageCommand(view, 617, 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "No previous page.");
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    DestroyWindow(host);
}
