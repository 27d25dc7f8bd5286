// The page preview, Drag Zoom's percent, the Percent and effects dialogs.
#include "tests/workspace/wstest_util.h"
#include "designer/wsproc.h"
#include "editing/dragzoom.h"
#include "foundation/pctdlg.h"
#include "model/envsetup.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/efx.h"
#include "workspace/tooltables.h"
#include "workspace/wspreview.h"
#include "workspace/wsscale.h"
#include "workspace/wsscroll.h"
#include "workspace/wszoom.h"

namespace {
// Covers the ways a view's scale changes: the whole-page preview with its saved view, the percent
// worked out from a dragged rectangle and the percent dialog, and then the slide show effects
// settings. PreviewView sets the environment's zoom to 100 % before it makes a 400 by 300 view
// over a two-page form, since a new view starts from that zoom. The preview tests send window
// messages, pump the queue and then read the mode, zoom, scroll origin and saved view. Dialogs are
// answered by a DialogDriver whose steps are given beforehand.
struct PreviewView : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        envLoadRecords(nullptr);
        envFreeWsBrush();
        envSetZoomCode(-1);
        envSetZoom(100);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        MoveWindow(view, 0, 0, 400, 300, TRUE);
        wsAttachForm(view, formWith(2), 0);
        pump();
    }
    void TearDown() override
    {
        // The window goes before the records, so whatever it handles while being destroyed still
        // finds them loaded.
        DestroyWindow(host);
        envFreeRecords();
    }
    int32_t scrollX()
    {
        // Reads the origin stored in the view, not the mapping currently selected. A view without
        // a mapping gives -1, which cannot pass the tests' check for a position above 0.
        MappingState* m = wsLockView(view);
        const int32_t x = m ? m->scrollOrgX : -1;
        wsUnlockView(view);
        return x;
    }
    int32_t scrollY()
    {
        MappingState* m = wsLockView(view);
        const int32_t y = m ? m->scrollOrgY : -1;
        wsUnlockView(view);
        return y;
    }
};

// The preview takes over the view by replacing its window procedure, so comparing this with
// previewModeProc tells whether it is running.
WNDPROC installedProc(HWND w) { return reinterpret_cast<WNDPROC>(GetWindowLongA(w, GWL_WNDPROC)); }
}  // namespace

TEST(PreviewCommands, ZoomCommandsPassOthersDoNot)
{
    // Every zoom command passes, but 92, 106, 114, 135, 1201 and 1202 pass without being zoom
    // commands. 175, 190 and 2252 lie just outside the accepted zoom numbers and check the edges.
    const struct { int id; bool zoom, passes; } cases[] = {
        {176, true, true},   {179, true, true},  {180, true, true},   {189, true, true},  {2250, true, true},
        {2251, true, true},  {92, false, true},  {106, false, true},  {114, false, true}, {135, false, true},
        {1201, false, true}, {1202, false, true}, {175, false, false}, {190, false, false}, {400, false, false},
        {617, false, false}, {618, false, false}, {205, false, false}, {2252, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(previewAllowsCmd(c.id), c.zoom) << c.id;
        EXPECT_EQ(previewPassesCmd(c.id), c.passes) << c.id;
    }
}

TEST_F(PreviewView, EscRestores200PercentAndScrollPosition)
{
    PageRect page = {0, 0, 0, 0};
    pgGetPageRect(wsGetCurPage(view), &page);
    // At 200 % the page is larger than the view, so both scroll positions can be above 0;
    // restoring an origin of 0 would prove nothing.
    wsSetZoom(view, -21, 200, &page, nullptr, 1);
    wsScrollToOrigin(view, 4000, 5000);
    pump();
    const int32_t x = scrollX(), y = scrollY();
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    ASSERT_EQ(wsGetZoomPercent(view), 200);

    EXPECT_EQ(wsEnterWholePage(view), kWsModePreview);
    pump();
    EXPECT_EQ(installedProc(view), previewModeProc);
    // Code -100 is the whole-page fit. Its percent depends on the window size, so the test asks
    // only for less than 100.
    EXPECT_EQ(wsGetZoomCodeWord(view), -100);
    EXPECT_LT(wsGetZoomPercent(view), 100);
    // The saved view exists only while the preview runs: it is there now and must be null again
    // after Esc.
    EXPECT_NE(wsGetWholePageSave(view), nullptr);
    EXPECT_EQ(gmSize(wsGetWholePageSave(view)), 92u);

    // Keys and clicks do nothing; Esc ends the preview.
    SendMessageA(view, WM_KEYDOWN, VK_NEXT, 0);
    SendMessageA(view, WM_CHAR, 27, 0);
    pump();
    // The selection tool follows in the design program.
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_NE(installedProc(view), previewModeProc);
    EXPECT_EQ(wsGetZoomPercent(view), 200);
    EXPECT_EQ(wsGetZoomCodeWord(view), -21);
    EXPECT_EQ(scrollX(), x);
    EXPECT_EQ(scrollY(), y);
    EXPECT_EQ(wsGetWholePageSave(view), nullptr);
}

TEST_F(PreviewView, DoubleClickEndsAndSelectionToolFollows)
{
    wsEnterWholePage(view);
    pump();
    hostLog().clear();
    SendMessageA(view, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 50));
    // The mode is already 0 here because the selection tool is asked for by a posted command. In
    // the Esc test the queue is pumped first, so mode 2 is seen there instead.
    EXPECT_EQ(wsGetMode(view), 0);
    std::vector<Posted> posted = drainPosted(view);
    bool select = false;
    for (const Posted& p : posted) select = select || (p.msg == WM_COMMAND && LOWORD(p.wp) == kWsCmdSelectTool);
    EXPECT_TRUE(select);
}

TEST_F(PreviewView, RestartTakesAFreshSavedView)
{
    wsEnterWholePage(view);
    pump();
    GmHandle first = wsGetWholePageSave(view);
    ASSERT_NE(first, nullptr);
    // 92 through the preview's command filter reaches the dispatcher.
    SendMessageA(view, WM_COMMAND, 92, 0);
    pump();
    EXPECT_EQ(wsGetMode(view), kWsModePreview);
    // The second save is judged by its contents, not by a different handle, as an allocator may
    // hand out the freed one again. Saved without leaving the preview first, it would hold the fit
    // zoom and code -100.
    GmHandle second = wsGetWholePageSave(view);
    ASSERT_NE(second, nullptr);
    GmLock<PreviewSave> p(second);
    EXPECT_EQ(p->length, 92);
    // The fresh view was taken at 100 %, the zoom restored by the leave.
    EXPECT_EQ(p->view.zoom, 100);
    EXPECT_EQ(p->zoomCode, -1);
}

TEST_F(PreviewView, OtherCommandsAreIgnoredInThePreview)
{
    wsEnterWholePage(view);
    pump();
    // The form has a second page, so an index still at 0 shows that the command was dropped and
    // not that there was nowhere to go.
    SendMessageA(view, WM_COMMAND, 618, 0);   // next page
    pump();
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    EXPECT_EQ(wsGetMode(view), kWsModePreview);
    SendMessageA(view, WM_COMMAND, 91, 0);    // end request
    pump();
    EXPECT_NE(wsGetMode(view), kWsModePreview);
}

TEST(DragZoomPercent, TenthGives800AndLargeGivesAtLeast10)
{
    // The percent is multiplied by the smaller of cw/rw and ch/rh, so the whole rectangle fits:
    // for 200 by 50 the factors are 2 and 6, and 100 becomes 200. The result is truncated and held
    // between 10 and 800. A rectangle without width or height gives 0.
    const struct { int16_t cur, code; int32_t cw, ch, rw, rh; int16_t want; } cases[] = {
        {100, -1, 400, 300, 40, 30, 800},     // a tenth: 1000 kept at 800
        {100, -1, 400, 300, 200, 150, 200},
        {100, -1, 400, 300, 200, 50, 200},    // the smaller factor
        {25, -6, 400, 300, 800, 600, 12},     // 12.5 truncated
        {25, -6, 400, 300, 4000, 3000, 10},   // 2.5 kept at 10
        {30, -100, 400, 300, 200, 150, 200},  // a fit code counts as 100
        {100, -1, 400, 300, 0, 150, 0},
        {100, -1, 400, 300, 200, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(dzZoomPercent(c.cur, c.code, c.cw, c.ch, c.rw, c.rh), c.want) << c.rw << "x" << c.rh;
}

TEST_F(PreviewView, DragZoomOverATenthGives800)
{
    wsDragZoomEnter(view);
    EXPECT_EQ(wsGetMode(view), kDzMode);
    EXPECT_EQ(wsGetZoomCodeWord(view), -200);
    EXPECT_EQ(envGetZoomCode(), -200);
    RECT c;
    GetClientRect(view, &c);
    // A rectangle of a tenth of the client area, in page units.
    wsSelectMapping(view);
    PagePoint a, b;
    dcDevToPagePt(MAKELPARAM(10, 10), &a);
    // A tenth of the client area each way asks for about ten times the size, far enough above the
    // limit of 800 that rounding in the conversion does not matter.
    dcDevToPagePt(MAKELPARAM(10 + c.right / 10, 10 + c.bottom / 10), &b);
    PageRect r = {a.x, a.y, b.x, b.y};
    EXPECT_TRUE(dzApplyRect(view, &r));
    pump();
    EXPECT_EQ(wsGetZoomPercent(view), 800);
    EXPECT_NE(wsGetMode(view), kDzMode);
    // Left equals right, so there is no width to scale by and the rectangle is refused.
    PageRect empty = {5, 5, 5, 90};
    EXPECT_FALSE(dzApplyRect(view, &empty));
}

TEST(PercentCheck, RefusesZeroTextAndAbove800)
{
    // Blanks around the digits are accepted, letters after them are not. 99999999999 does not fit
    // a 32-bit integer, so it is reported as no integer and not as too large. The value is
    // compared only for accepted text.
    const struct { const char* text; int want; int16_t value; } cases[] = {
        {"200", kPctOk, 200}, {" 1 ", kPctOk, 1}, {"800", kPctOk, 800}, {"0", kPctNotPositive, 0},
        {"-5", kPctNotPositive, 0}, {"abc", kPctNotInteger, 0}, {"", kPctNotInteger, 0},
        {"12x", kPctNotInteger, 0}, {"801", kPctTooLarge, 0}, {"99999999999", kPctNotInteger, 0}};
    for (const auto& c : cases) {
        int16_t v = 0;
        EXPECT_EQ(dlgPercentCheck(c.text, &v), c.want) << c.text;
        if (c.want == kPctOk) EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST_F(PreviewView, ViewScaleDialogSetsCustomZoom)
{
    MsgRecorder rec;
    // Each step ends with OK. The dialog stays open after a refusal, so three bad entries give
    // three message boxes and the fourth, 150, closes it.
    DialogDriver driver({dlgSetPress(kPctEdit, "0", IDOK), dlgSetPress(kPctEdit, "abc", IDOK),
                         dlgSetPress(kPctEdit, "900", IDOK), dlgSetPress(kPctEdit, "150", IDOK)});
    EXPECT_EQ(wsViewScaleDlg(view), 1);
    EXPECT_EQ(driver.seen(0).before.caption, "View Scale");
    EXPECT_EQ(driver.seen(0).before.text(kPctEdit), "0");
    ASSERT_EQ(rec.count(), 3u);
    EXPECT_EQ(rec.boxes()[0].text, "Must be greater than 0");
    EXPECT_EQ(rec.boxes()[1].text, "Must be an integer");
    EXPECT_EQ(rec.boxes()[2].text, "Must not be greater than 800");
    EXPECT_EQ(wsGetZoomPercent(view), 150);
    EXPECT_EQ(wsGetZoomCodeWord(view), kWsZoomCustom);
}

TEST(ViewScaleFrame, SetsTheDefaultZoom)
{
    envLoadRecords(nullptr);
    envSetZoom(100);
    DialogDriver driver({dlgPress(0), dlgSetPress(kPctEdit, "250", IDOK)});
    // Without a view the dialog works on the environment's default zoom: it starts from the 100
    // set above and stores both the percent and the custom code there.
    EXPECT_EQ(wsViewScaleDlg(nullptr), 1);
    EXPECT_EQ(driver.seen(0).before.caption, "View Scale");
    EXPECT_EQ(driver.seen(0).before.text(kPctEdit), "100");
    EXPECT_EQ(envGetZoom(), 250);
    EXPECT_EQ(envGetZoomCode(), kWsZoomCustom);
    envFreeRecords();
}

TEST(Effects, DefaultsAndChecks)
{
    EfxSettings r;
    // The pattern exposes bytes that efxInit fails to set; offset 69 is the last of the 70.
    memset(&r, 0x55, sizeof r);
    efxInit(&r);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&r);
    EXPECT_EQ(r.length, 70);
    EXPECT_EQ(r.effect, 0);
    EXPECT_EQ(r.grain, 1);
    EXPECT_EQ(r.delay, 0);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(r.param38, 1);
    EXPECT_EQ(r.param50, 1);
    // This is SRCCOPY, the raster operation that copies the source unchanged.
    EXPECT_EQ(r.rop, 0x00CC0020u);
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[69], 0);
    // Each refused row has one bad field. A delay of 0 is accepted, and -1 is refused. An accepted
    // row writes its numbers to r, so the last row's 200, 1000 and 100 are what the checks after
    // the loop find.
    const struct { const char *g, *d, *p, *want; } cases[] = {
        {"1", "0", "1", ""},
        {"0", "0", "1", "Grain size must be greater than 0."},
        {"x", "0", "1", "Grain size must be greater than 0."},
        {"3", "-1", "1", "Time delay must be greater than 0."},
        {"3", "", "1", "Time delay must be greater than 0."},
        {"3", "5", "0", "The number of pass must be greater than 0."},
        {"200", "1000", "100", ""}};
    for (const auto& c : cases) EXPECT_STREQ(efxCheck(c.g, c.d, c.p, &r), c.want) << c.g << c.d << c.p;
    EXPECT_EQ(r.grain, 200);
    EXPECT_EQ(r.delay, 1000);
    EXPECT_EQ(r.passes, 100);
}

TEST(Effects, DialogRefusesGrainZeroAndStoresZoomIn)
{
    GmHandle h = efxDefaults();
    MsgRecorder rec;
    // A step changes only the fields it names and the others keep their text after a refusal.
    // Grain 4 from the second step and delay 0 from the third therefore reach the final OK,
    // together with passes 2 and the chosen effect.
    DialogDriver driver({DlgStep().set(kEfxGrain, "0").press(IDOK),
                         DlgStep().set(kEfxGrain, "4").set(kEfxDelay, "-1").press(IDOK),
                         DlgStep().set(kEfxDelay, "0").set(kEfxPasses, "0").press(IDOK),
                         DlgStep().set(kEfxPasses, "2").selectText(kEfxCombo, "Zoom in").press(IDOK)});
    EXPECT_EQ(efxDialog(nullptr, h), 1);
    EXPECT_EQ(driver.seen(0).before.caption, "Slide Show Special Effects");
    ASSERT_EQ(driver.seen(0).before.items(kEfxCombo).size(), 16u);
    EXPECT_EQ(driver.seen(0).before.items(kEfxCombo)[0], "Normal");
    EXPECT_EQ(driver.seen(0).before.items(kEfxCombo)[8], "Kaledoscope");
    EXPECT_EQ(driver.seen(0).before.items(kEfxCombo)[15], "Push right");
    ASSERT_EQ(rec.count(), 3u);
    EXPECT_EQ(rec.boxes()[0].text, "Grain size must be greater than 0.");
    EXPECT_EQ(rec.boxes()[1].text, "Time delay must be greater than 0.");
    EXPECT_EQ(rec.boxes()[2].text, "The number of pass must be greater than 0.");
    {
        GmLock<EfxSettings> p(h);
        // The stored effect is a code and not the position in the list, which has only 16 entries.
        EXPECT_EQ(p->effect, 24);
        EXPECT_EQ(p->grain, 4);
        EXPECT_EQ(p->delay, 0);
        EXPECT_EQ(p->passes, 2);
    }
    EXPECT_EQ(efxGetCode(h), 24);
    gmFree(h);
}

TEST_F(PreviewView, EscRestoresAViewScrolledToTheFarCorner)
{
    DialogDriver driver({dlgSetPress(kPctEdit, "200", IDOK)});
    ASSERT_EQ(wsViewScaleDlg(view), 1);
    pump();
    // The far corner is the largest origin the 200 % view allows. Put back while the scroll range
    // still belonged to the smaller preview zoom, it would be cut down, so the zoom has to be
    // restored first.
    SendMessageA(view, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageA(view, WM_HSCROLL, SB_BOTTOM, 0);
    pump();
    const int32_t x = scrollX(), y = scrollY();
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    SendMessageA(view, WM_COMMAND, 92, 0);
    pump();
    ASSERT_EQ(wsGetMode(view), kWsModePreview);
    SendMessageA(view, WM_CHAR, 27, 0);
    pump();
    EXPECT_EQ(wsGetZoomPercent(view), 200);
    EXPECT_EQ(wsGetZoomCodeWord(view), kWsZoomCustom);
    EXPECT_EQ(scrollX(), x);
    EXPECT_EQ(scrollY(), y);
}

namespace {
// How many of the palette's items are enabled.
int enabledTools(HWND list)
{
    int n = 0;
    for (int i = 0; i < blGetCount(list); ++i) {
        ToolEntry e = {};
        // An entry with zero flags is not counted, even when its enabled field is set.
        if (blCopyItem(list, i, &e) && e.flags && e.enabled) ++n;
    }
    return n;
}
}  // namespace

TEST_F(PreviewView, ToolButtonsAreDisabledWhileThePreviewRuns)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA known = {};
    // The class is registered only if it is not there yet, and only that registration is undone at
    // the end. The list must be destroyed before then, because Windows refuses to unregister a
    // class that still has windows.
    const bool ownClass = !GetClassInfoA(inst, kBlClass, &known);
    if (ownClass) blRegisterClass(inst);
    RECT r = {0, 0, 30, 500};
    HWND list = blCreate(host, nullptr, kAreaEditTools, &r, kStyleToolColumn, kEditTools, kEditToolsCount, 24, 24,
                         true);
    ASSERT_NE(list, nullptr);
    // This shared handle is how the preview reaches the palette, so it is set back to null before
    // the list is destroyed.
    tboxSetWnd(list);
    const int before = enabledTools(list);
    ASSERT_GT(before, 0);
    wsEnterWholePage(view);
    pump();
    EXPECT_EQ(enabledTools(list), 0);
    // Zoom and Print still pass: 100 % leaves the fit zoom.
    SendMessageA(view, WM_COMMAND, 185, 0);
    pump();
    EXPECT_EQ(wsGetZoomPercent(view), 100);
    EXPECT_EQ(wsGetMode(view), kWsModePreview);
    SendMessageA(view, WM_CHAR, 27, 0);
    pump();
    EXPECT_NE(wsGetMode(view), kWsModePreview);
    // Back in editing the tools are enabled again; those that follow the
    // selection (Group, Ungroup, Edit, Rotate) stay off with nothing selected.
    const struct { int16_t command; bool enabled; } after[] = {
        {400, true}, {402, true}, {192, true}, {530, true}, {1231, true},
        {403, false}, {405, false}, {401, false}, {217, false}};
    for (const auto& a : after) {
        ToolEntry e = {};
        ASSERT_TRUE(blCopyItem(list, blFindCmd(list, a.command), &e)) << a.command;
        EXPECT_EQ(e.enabled != 0, a.enabled) << a.command;
    }
    EXPECT_EQ(enabledTools(list), before - 2);
    tboxSetWnd(nullptr);
    DestroyWindow(list);
    if (ownClass) UnregisterClassA(kBlClass, inst);
}
