// The full-screen page viewer: book slots, leafing, ink, double click and closing.
#include "tests/workspace/wstest_util.h"
#include <algorithm>
#include "model/envsetup.h"
#include "model/obdraw.h"
#include "tests/foundation/dibcanvas.h"
#include "workspace/fsv.h"

TEST(FsvBook, SlotsOfWesternAndEasternBooks)
{
    const struct { int first, book, pages, left, right; } cases[] = {
        {0, 1, 3, -1, 0},   // western: page 0 alone on the right
        {1, 1, 3, 1, 2},    // then 1 and 2
        {0, 2, 2, 0, -1},   // eastern: page 0 alone on the left
        {1, 2, 2, -2, 1},   // then 1 on the right and an empty sheet on the left
        {1, 1, 2, 1, -2},
        {5, 1, 3, -1, -1}};
    for (const auto& c : cases) {
        const FsvSlots s = fsvBookSlots(c.first, c.book, c.pages);
        EXPECT_EQ(s.left, c.left) << c.first << " " << c.book;
        EXPECT_EQ(s.right, c.right) << c.first << " " << c.book;
    }
}

TEST(FsvBook, NextAndPrevSteps)
{
    const struct { int first, cols, book, pages, next; } cases[] = {
        {0, 2, 0, 6, 2},   // a 2 x 2 grid moves by 2
        {4, 2, 0, 6, 4},   // no page 6: Next does nothing
        {0, 1, 1, 3, 1},   // book: 1 from page 0
        {1, 1, 1, 3, 1},   // then 2, but page 3 does not exist
        {1, 2, 2, 5, 3},
        {0, 1, 0, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(fsvNextFirst(c.first, c.cols, c.book, c.pages), c.next) << c.first;
    EXPECT_EQ(fsvPrevFirst(3, 2), 1);
    EXPECT_EQ(fsvPrevFirst(1, 2), 0);
}

namespace {
struct FullScreen : testing::Test {
    HWND frame = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        envLoadRecords(nullptr);
        frame = newHost();
        ShowWindow(frame, SW_SHOW);
        view = newView(frame);
        ASSERT_NE(view, nullptr);
        wsAttachForm(view, formWith(3), 0);
    }
    void TearDown() override
    {
        if (HWND w = FindWindowA(kFsvClass, nullptr)) DestroyWindow(w);
        DestroyWindow(frame);
        UnregisterClassA(kFsvClass, GetModuleHandleA(nullptr));
        envFreeRecords();
    }
    int first(HWND w)
    {
        FsvState* s = fsvLock(w);
        const int f = s ? s->first : -1;
        fsvUnlock(w);
        return f;
    }
    int strokes(HWND w)
    {
        FsvState* s = fsvLock(w);
        const int n = s ? s->strokes : -1;
        fsvUnlock(w);
        return n;
    }
};
}  // namespace

TEST_F(FullScreen, OpensOverTheWorkAreaAndHidesTheFrame)
{
    HWND w = fsvOpen(frame, view, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_NE(GetDlgItem(w, kFsvPrev), nullptr);
    EXPECT_NE(GetDlgItem(w, kFsvNext), nullptr);
    EXPECT_NE(GetDlgItem(w, kFsvOptions), nullptr);
    EXPECT_NE(GetDlgItem(w, kFsvClose), nullptr);
    RECT c, b;
    GetClientRect(w, &c);
    GetWindowRect(GetDlgItem(w, kFsvClose), &b);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&b), 2);
    EXPECT_EQ(b.left, c.right - 50);
    EXPECT_EQ(b.top, 60);   // under Prev, Next and Options
    EXPECT_EQ(b.right - b.left, 50);
    EXPECT_EQ(b.bottom - b.top, 20);
    // The page (white) in the middle of the screen.
    UpdateWindow(w);
    HDC dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, c.right / 2, c.bottom / 2), RGB(255, 255, 255));
    ReleaseDC(w, dc);
    SendMessageA(w, WM_COMMAND, kFsvClose, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(IsWindowVisible(frame));
}

TEST_F(FullScreen, NextInA2By2GridAndInkVanishes)
{
    wsAttachForm(view, formWith(6), 0);
    HWND w = fsvOpen(frame, view, nullptr);
    ASSERT_NE(w, nullptr);
    {
        FsvState* s = fsvLock(w);
        s->columns = s->rows = 2;
        fsvUnlock(w);
    }
    const int32_t xy[] = {10, 10, 50, 60, 90, 20};
    EXPECT_TRUE(fsvAddStroke(w, xy, 3));
    EXPECT_EQ(strokes(w), 1);
    fsvCommand(w, kFsvNext);
    EXPECT_EQ(first(w), 2);
    EXPECT_EQ(strokes(w), 0);
    fsvCommand(w, kFsvNext);
    EXPECT_EQ(first(w), 4);
    fsvCommand(w, kFsvNext);
    EXPECT_EQ(first(w), 4);
    fsvCommand(w, kFsvPrev);
    EXPECT_EQ(first(w), 2);
    // A change of mode goes back to page 0.
    fsvCommand(w, kFsvWestern);
    EXPECT_EQ(first(w), 0);
    DestroyWindow(w);
}

TEST_F(FullScreen, DoubleClickPostsGoToPage)
{
    HWND w = fsvOpen(frame, view, nullptr);
    ASSERT_NE(w, nullptr);
    fsvCommand(w, kFsvNext);
    drainPosted(view);
    RECT c;
    GetClientRect(w, &c);
    SendMessageA(w, WM_LBUTTONDBLCLK, 0, MAKELPARAM(c.right / 2, c.bottom / 2));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(IsWindowVisible(frame));
    // The commands posted (a timer or a pointer message may come beside them).
    std::vector<Posted> posted;
    for (const Posted& p : drainPosted(view))
        if (p.msg == WM_COMMAND) posted.push_back(p);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(LOWORD(posted[0].wp), 619);
    EXPECT_EQ(posted[0].lp, 1);
}

TEST_F(FullScreen, OnePageHasNoPrevAndNext)
{
    wsAttachForm(view, formWith(1), 0);
    HWND w = fsvOpen(frame, view, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetDlgItem(w, kFsvPrev), nullptr);
    EXPECT_EQ(GetDlgItem(w, kFsvNext), nullptr);
    EXPECT_NE(GetDlgItem(w, kFsvClose), nullptr);
    SendMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(FullScreen, WithoutAViewNothingOpens)
{
    EXPECT_EQ(fsvOpen(frame, nullptr, nullptr), nullptr);
    EXPECT_TRUE(IsWindowVisible(frame));
}

TEST_F(FullScreen, PreviewModeLeavesOutNoPrintObjects)
{
    // One page with a red No Print box over its middle and a blue box
    // that prints, lower down.
    GmHandle hidden = newFilledBox("NP", PageRect{2000, 2000, 10240, 9000}, RGB(255, 0, 0));
    {
        GmLock<ObjRec> r(hidden);
        r->flags |= kObfNoPrint;
    }
    GmHandle shown = newFilledBox("P", PageRect{2000, 11000, 10240, 14000}, RGB(0, 0, 255));
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({hidden, shown}));
    wsAttachForm(view, form, 0);
    HWND w = fsvOpen(frame, view, nullptr);
    ASSERT_NE(w, nullptr);
    RECT c;
    GetClientRect(w, &c);
    DibCanvas canvas(c.right, c.bottom);
    // Where the boxes' centres land: the page (12240 x 15840) fitted into
    // the client area and centred.
    auto probe = [&](int32_t px, int32_t py) {
        const double z = std::min(c.right / 8.5, c.bottom / 11.0) / 96.0;
        const int pw = static_cast<int>(12240 / 1440.0 * 96 * z), ph = static_cast<int>(15840 / 1440.0 * 96 * z);
        const int x = (c.right - pw) / 2 + static_cast<int>(px / 1440.0 * 96 * z);
        const int y = (c.bottom - ph) / 2 + static_cast<int>(py / 1440.0 * 96 * z);
        return canvas.at(x, y);
    };
    SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(probe(6120, 5500), 0xFF0000u);
    EXPECT_EQ(probe(6120, 12500), 0x0000FFu);
    fsvCommand(w, kFsvPreview);
    {
        FsvState* s = fsvLock(w);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->preview, 1);
        fsvUnlock(w);
    }
    canvas.clear();
    SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(probe(6120, 5500), 0xFFFFFFu);
    EXPECT_EQ(probe(6120, 12500), 0x0000FFu);
    // Off again, the box is back; the drawing left the printing switch as it was.
    fsvCommand(w, kFsvPreview);
    canvas.clear();
    SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(probe(6120, 5500), 0xFF0000u);
    EXPECT_FALSE(obGetNoPrintMode());
    DestroyWindow(w);
}
