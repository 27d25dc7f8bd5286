// The page view's output window, sized display windows, the document's bars
// and the data-field count of a stamped page.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wspreview.h"
#include "tests/support/msgrecorder.h"

namespace {
struct Output : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        hostLog().clear();
    }
    void TearDown() override
    {
        if (host) DestroyWindow(host);
        pump();
    }
};

bool isDataWindow(HWND w)
{
    char name[16] = "";
    return w && GetClassNameA(w, name, sizeof name) && strcmp(name, "vx_Data") == 0;
}
}  // namespace

TEST_F(Output, MadeOnceAndForgottenWhenClosed)
{
    EXPECT_EQ(wsOpenOutputWnd(nullptr, "Output", nullptr, nullptr), nullptr);
    EXPECT_EQ(wsGetOutputWnd(view), nullptr);
    HWND out = wsOpenOutputWnd(view, "Output", nullptr, host);
    ASSERT_TRUE(isDataWindow(out));
    EXPECT_EQ(GetWindow(out, GW_OWNER), host);
    EXPECT_EQ(wsGetOutputWnd(view), out);
    EXPECT_EQ(wsOpenOutputWnd(view, "Again", nullptr, host), out);
    char caption[32] = "";
    GetWindowTextA(out, caption, sizeof caption);
    EXPECT_STREQ(caption, "Output");
    // Its closing tells the owner (942) and the view forgets it.
    DestroyWindow(out);
    EXPECT_TRUE(hasCommand(hostLog(), kWsCmdOutputClosed));
    EXPECT_EQ(wsGetOutputWnd(view), nullptr);
    // Owned by the view itself, it goes with the view.
    out = wsOpenOutputWnd(view, "Output", nullptr, nullptr);
    ASSERT_TRUE(isDataWindow(out));
    DestroyWindow(view);
    EXPECT_FALSE(IsWindow(out));
}

TEST(DocFit, WindowSizeAndScrollBars)
{
    const DocFitMetrics m = {20, 4, 4, 19, 0, 17, 16};
    const struct { int w, h, availW, availH; LONG cx, cy; int hBar, vBar; } cases[] = {
        {400, 300, 1024, 700, 408, 328, 0, 0},     // fits
        {1100, 300, 1024, 700, 1108, 345, 1, 0},   // too wide: a horizontal bar
        {1100, 660, 1024, 700, 1124, 700, 1, 1},   // that bar makes it too high too
        {400, 900, 1024, 700, 424, 700, 0, 1},     // too high: a vertical bar
        {1005, 900, 1024, 700, 1029, 700, 1, 1},   // that bar makes it too wide too
        {1100, 900, 1024, 700, 1124, 700, 1, 1},   // both at once
    };
    for (const auto& c : cases) {
        int hBar = 9, vBar = 9;
        SIZE s = docFitWindowSize(c.w, c.h, c.availW, c.availH, m, &hBar, &vBar);
        EXPECT_EQ(s.cx, c.cx) << c.w << "x" << c.h;
        EXPECT_EQ(s.cy, c.cy) << c.w << "x" << c.h;
        EXPECT_EQ(hBar, c.hBar) << c.w << "x" << c.h;
        EXPECT_EQ(vBar, c.vBar) << c.w << "x" << c.h;
    }
}

TEST(DocFit, FormsWithoutDisplayOptionsAskForNoSize)
{
    GmHandle form = formWith(1);
    GmHandle page = pageWith({});
    RECT r = {1, 2, 3, 4};
    int hBar = 0, vBar = 0;
    EXPECT_EQ(docCalcFitRectDef(nullptr, form, page, &r, &hBar, &vBar), 0);
    EXPECT_EQ(hBar, 1);
    EXPECT_EQ(vBar, 1);
    EXPECT_EQ(docCalcFitRect(nullptr, nullptr, page, &r, &hBar, &vBar, 100), 0);
    pgFree(page);
    frmFree(form);
}

TEST_F(Output, ShowBarsAnswersOneWithOrWithoutBars)
{
    EXPECT_EQ(docShowBars(view, 3, false), 1);
    EXPECT_EQ(docShowBars(nullptr, 0, true), 1);
}

TEST_F(Output, StampCountsObjectsAndDataFields)
{
    GmHandle form = formWith(1);
    ASSERT_TRUE(wsAttachForm(view, form, 0));
    wsFreeObjList(view, wsGetFirstObj(view));
    GmHandle a = newRect("A", 100), e1 = newRect("E1", 200), e2 = newRect("E2", 300);
    for (GmHandle h : {e1, e2}) {
        GmLock<ObjRec> r(h);
        r->type = kObtGroupBox;
    }
    for (GmHandle h : {a, e1, e2}) wsAppendObj(view, h);
    GmHandle page = wsStampPage(view, wsGetCurPage(view), 0);
    ASSERT_NE(page, nullptr);
    {
        PgLock p(page);
        ASSERT_TRUE(p);
        EXPECT_EQ(p.data()->index, 0);
        EXPECT_EQ(p.data()->objCount, 3);
        EXPECT_EQ(p.data()->dataFieldCount, 2);
    }
    // Back to plain boxes before they are freed with the form.
    for (GmHandle h : {e1, e2}) {
        GmLock<ObjRec> r(h);
        r->type = obGetType(a);
    }
}

// Ruler operations without a ruler corner do nothing and answer nothing.
TEST_F(Output, RulerOperationsWithoutRulers)
{
    int32_t marks[4] = {7, 7, 7, 7}, step = 9;
    rulInvalidate(view, 3);
    wsUpdateRulers(view, 1);
    rulSetPositions(view, MAKELPARAM(10, 20));
    rulSetMarkEdit(view, 1, true);
    rulClearMarks(view, 1);
    rulSetMarks(view, 2, marks, 4, 720);
    rulSetState(view, 1, 1);
    EXPECT_EQ(rulGetMarks(view, 1, marks, 4, &step), 0);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(marks[0], 7);
}

// The preview is mode 7, entered after the current mode was asked to end.
TEST_F(Output, WholePageIsModeSeven)
{
    EXPECT_EQ(wsEnterWholePage(view), kWsModePreview);
    EXPECT_TRUE(wsIsWholePage(view));
    // Entering again ends the preview first, so it is entered anew.
    EXPECT_EQ(wsEnterWholePage(view), kWsModePreview);
    EXPECT_TRUE(wsIsWholePage(view));
    wsEndMode(view, 1);
    EXPECT_EQ(wsGetMode(view), 0);
    // The state is reached through one lock at a time.
    WsState* s = wsLockState(view);
    ASSERT_NE(s, nullptr);
    wsUnlockState(view);
    EXPECT_EQ(wsLockState(host), nullptr);
}
