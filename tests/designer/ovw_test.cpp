// The Object Viewer on real windows: size, caption, scroll range, drawing,
// closing by kind and freeing owned objects.
#include "tests/workspace/wstest_util.h"
#include "foundation/map.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ovw.h"

namespace {
// A red rectangle of 2 x 1 inches, named when a name is given.
GmHandle twoByOne(const char* name)
{
    return newFilledBox(name, PageRect{1000, 2000, 1000 + 2880, 2000 + 1440}, RGB(255, 0, 0));
}

const uint32_t kOvwRed = 0xFF0000, kWhite = 0xFFFFFF;

// What the viewer's own procedure paints into a memory context.
void printClient(HWND v, DibCanvas& canvas)
{
    canvas.clear();
    SendMessageA(v, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
}

struct Viewer : testing::Test {
    void SetUp() override { dcInitMapping(nullptr); }
    void TearDown() override
    {
        UnregisterClassA(kOvwClass, GetModuleHandleA(nullptr));
        dcExitMapping();
    }
};
}  // namespace

TEST_F(Viewer, TwoByOneInchObjectGivesBorderPlus216By120)
{
    unSetScreenRes(96, 96);
    GmHandle obj = twoByOne("");
    HWND v = ovwCreate(nullptr, kOvwOverlapped, 0, 0, true, obj, 10, 10, 0, 0, true);
    ASSERT_NE(v, nullptr);
    RECT c;
    GetClientRect(v, &c);
    EXPECT_EQ(c.right, 216);
    EXPECT_EQ(c.bottom, 120);
    EXPECT_EQ(windowText(v), "Object Viewer");
    int lo = -1, hi = -1;
    GetScrollRange(v, SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, std::max(0, 202 - 216));
    // Moved to the page's corner.
    PageRect r;
    obGetRect(obj, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    {
        ObjViewerState* s = ovwLock(v);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->size, 54);
        EXPECT_EQ(s->type, 1005);
        EXPECT_EQ(s->kind, kOvwOverlapped);
        EXPECT_EQ(s->contentW, 192);
        EXPECT_EQ(s->contentH, 96);
        EXPECT_EQ(s->xOrigin, -10);
        EXPECT_EQ(s->yOrigin, -10);
        EXPECT_EQ(s->count, 1);
        ovwUnlock(v);
    }
    // The white background of the class.
    UpdateWindow(v);
    HDC dc = GetDC(v);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
    ReleaseDC(v, dc);
    // A kind-4 viewer stays open on a key.
    SendMessageA(v, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(IsWindow(v));
    // Destroyed without WM_CLOSE, it still frees the object it owns.
    const int32_t before = gmLiveBlocks();
    DestroyWindow(v);
    EXPECT_LT(gmLiveBlocks(), before - 1);
}

TEST_F(Viewer, NamedObjectCaptionAndNarrowWindowScrolls)
{
    unSetScreenRes(96, 96);
    HWND v = ovwCreate(nullptr, kOvwOverlapped, 0, 0, true, twoByOne("Logo"), 10, 10, 120, 100, true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(windowText(v), "Object Viewer : Logo");
    EXPECT_TRUE(GetWindowLongA(v, GWL_STYLE) & WS_HSCROLL);
    DestroyWindow(v);
    char cap[80];
    ovwCaption(nullptr, cap, sizeof cap);
    EXPECT_STREQ(cap, "Object Viewer");
}

TEST_F(Viewer, KindOneClosesOnAKey)
{
    unSetScreenRes(96, 96);
    HWND v = ovwCreate(nullptr, kOvwPopup, 0, 7, true, twoByOne(""), 10, 10, 0, 0, true);
    ASSERT_NE(v, nullptr);
    {
        ObjViewerState* s = ovwLock(v);
        EXPECT_EQ(s->option, 1);
        EXPECT_EQ(s->value, 7);
        ovwUnlock(v);
    }
    SendMessageA(v, WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(IsWindow(v));
}

TEST_F(Viewer, SetObjectReplacesOwnedAndAddsOtherwise)
{
    unSetScreenRes(96, 96);
    HWND v = ovwOpen(nullptr, twoByOne(""), 10, 10, 0, 0);
    ovwSetObject(v, twoByOne(""));
    {
        ObjViewerState* s = ovwLock(v);
        EXPECT_EQ(s->count, 1);
        ovwUnlock(v);
    }
    DestroyWindow(v);
    GmHandle keep = twoByOne("");
    v = ovwCreate(nullptr, kOvwOverlapped, 0, 0, false, keep, 10, 10, 0, 0, true);
    ovwSetObject(v, twoByOne(""));
    {
        ObjViewerState* s = ovwLock(v);
        EXPECT_EQ(s->count, 2);
        EXPECT_EQ(s->contentW, 384);
        EXPECT_EQ(s->contentH, 192);
        ovwUnlock(v);
    }
    DestroyWindow(v);
    // The object it did not own is still the caller's.
    EXPECT_EQ(obGetType(keep), kObtRectangle);
    obFreeTree(keep);
}

TEST_F(Viewer, ACreationFailureSaysSo)
{
    MsgRecorder rec;
    // A child viewer of a window that does not exist cannot be made.
    HWND v = ovwCreate(reinterpret_cast<HWND>(0x1234), kOvwOverlapped, 0, 0, false, nullptr, 0, 0, 0, 0, false);
    EXPECT_EQ(v, nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not create object window");
}

TEST_F(Viewer, DrawsItsObjectTenPixelsIn)
{
    unSetScreenRes(96, 96);
    HWND v = ovwCreate(nullptr, kOvwOverlapped, 0, 0, true, twoByOne(""), 10, 10, 0, 0, true);
    ASSERT_NE(v, nullptr);
    DibCanvas canvas(216, 120);
    printClient(v, canvas);
    // The object lies from (10, 10) to (202, 106) at 96 pixels per inch.
    const struct { int x, y; uint32_t colour; } probes[] = {
        {5, 5, kWhite}, {106, 58, kOvwRed}, {14, 14, kOvwRed}, {198, 102, kOvwRed},
        {8, 58, kWhite}, {106, 8, kWhite}, {206, 58, kWhite}, {106, 110, kWhite}};
    for (const auto& p : probes) EXPECT_EQ(canvas.at(p.x, p.y), p.colour) << p.x << "," << p.y;
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_NEAR(ink.left, 10, 1);
    EXPECT_NEAR(ink.top, 10, 1);
    EXPECT_NEAR(ink.right, 201, 1);
    EXPECT_NEAR(ink.bottom, 105, 1);
    // Only what meets the update rectangle is drawn.
    canvas.clear();
    const RECT corner = {0, 0, 8, 8};
    ovwDraw(v, canvas.dc(), &corner);
    EXPECT_EQ(canvas.at(106, 58), kWhite);
    const RECT inside = {100, 50, 110, 60};
    ovwDraw(v, canvas.dc(), &inside);
    EXPECT_EQ(canvas.at(106, 58), kOvwRed);
    DestroyWindow(v);
}

TEST_F(Viewer, ScrollingMovesTheObjectByAQuarterInch)
{
    unSetScreenRes(96, 96);
    HWND v = ovwCreate(nullptr, kOvwOverlapped, 0, 0, true, twoByOne(""), 10, 10, 120, 100, true);
    ASSERT_NE(v, nullptr);
    RECT c;
    GetClientRect(v, &c);
    DibCanvas canvas(c.right, c.bottom);
    printClient(v, canvas);
    EXPECT_EQ(canvas.at(5, 30), kWhite);
    EXPECT_EQ(canvas.at(20, 30), kOvwRed);
    // A line to the right: a quarter of 96 pixels.
    SendMessageA(v, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(GetScrollPos(v, SB_HORZ), 24);
    {
        ObjViewerState* s = ovwLock(v);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->xOrigin, 14);
        ovwUnlock(v);
    }
    printClient(v, canvas);
    // The object now starts 14 pixels left of the client area.
    EXPECT_EQ(canvas.at(0, 30), kOvwRed);
    EXPECT_EQ(canvas.at(5, 30), kOvwRed);
    // Down a line too: its top edge leaves the window.
    SendMessageA(v, WM_VSCROLL, SB_LINEDOWN, 0);
    printClient(v, canvas);
    EXPECT_EQ(canvas.at(5, 0), kOvwRed);
    DestroyWindow(v);
}

TEST_F(Viewer, AnotherObjectShownAfterSetObject)
{
    unSetScreenRes(96, 96);
    HWND v = ovwOpen(nullptr, twoByOne(""), 10, 10, 0, 0);
    ASSERT_NE(v, nullptr);
    ovwSetObject(v, newFilledBox("", PageRect{0, 0, 1440, 1440}, RGB(0, 0, 255)));
    DibCanvas canvas(216, 120);
    printClient(v, canvas);
    // A blue inch square from (10, 10) to (106, 106); the red one is gone.
    EXPECT_EQ(canvas.at(58, 58), 0x0000FFu);
    EXPECT_EQ(canvas.at(150, 58), kWhite);
    DestroyWindow(v);
}
