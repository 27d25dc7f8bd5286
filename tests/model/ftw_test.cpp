// The flashing text window inside a parent test window.
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/ftw.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "tests/foundation/pixels.h"
#include "tests/support/msgrecorder.h"

namespace {
// Gives each test a hidden parent window and checks for leaked blocks at the end. The leak
// baseline is a member, so it is taken before SetUp creates a window. The font is a stock object
// and is not deleted.
struct FlashText : testing::Test {
    HWND parent = nullptr;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LeakCheck leaks;
    void SetUp() override
    {
        // Static, so the class is registered once for the program's run and later tests reuse the
        // atom.
        static ATOM registered = ftwRegister(GetModuleHandleA(nullptr));
        ASSERT_NE(registered, 0);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = "ftw_test_parent";
        // The result is ignored because from the second test on the class exists already and
        // registering it again fails.
        RegisterClassA(&wc);
        // Shown only by the test that reads pixels, clear of the top left and
        // the centre, where other tests' windows open.
        parent = CreateWindowExA(WS_EX_TOPMOST, "ftw_test_parent", "", WS_POPUP, 560, 700, 400,
                                 300, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(parent);
        pumpMessages();
    }
    void TearDown() override
    {
        // Destroying the parent also destroys child windows a failed test left open, so their
        // records are released before the leak count is read.
        DestroyWindow(parent);
        pumpMessages();
        EXPECT_EQ(leaks.delta(), 0);
    }
    RECT place(HWND w)
    {
        RECT r;
        wndGetRectInParent(parent, w, &r);
        return r;
    }
    // Gives the width the window needs for a text, measured by the module itself, so the
    // expectations follow whatever font the system has.
    int textWidth(const char* text)
    {
        RECT r;
        int32_t a, a2;
        ftwMeasure(text, font, &r, &a, &a2);
        return r.right;
    }
    // The window keeps its record handle in its extra bytes. The handle remains the window's and
    // is null while it shows no text.
    GmHandle record(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongA(w, kFtwSlotRecord)); }
};
}  // namespace

TEST_F(FlashText, RecordIsAnObjectHeadWithTheText)
{
    EXPECT_EQ(ftwMakeRecord("", 0, 0), nullptr);
    EXPECT_EQ(ftwMakeRecord(nullptr, 0, 0), nullptr);
    GmHandle h = ftwMakeRecord("Page", 0x0000FF, 0x00FFFF);
    ASSERT_TRUE(h);
    {
        GmLock<unsigned char> p(h);
        ObjRec head;
        memcpy(&head, p.get(), sizeof head);
        // 86 bytes of head, four characters and the NUL. The text colour is kept as the fill
        // colour.
        EXPECT_EQ(head.length, 91);
        EXPECT_EQ(head.type, 299);
        EXPECT_EQ(head.nameLen, 0);
        EXPECT_EQ(head.fillColor, 0x0000FF);
        EXPECT_EQ(head.backColor, 0x00FFFF);
        EXPECT_EQ(head.lineColor, 0);
        EXPECT_STREQ(reinterpret_cast<char*>(p.get()) + 86, "Page");
    }
    gmFree(h);
}

TEST_F(FlashText, EmptyTextMakesNoWindow)
{
    EXPECT_EQ(ftwOpen(parent, 10, 10, font, "", 0, 0xFFFFFF, 0, 1), nullptr);
    EXPECT_EQ(ftwCreate(parent, 10, 10, font, nullptr, 0, 1), nullptr);
}

// The alignment given to ftwOpen says how x is used: 0 starts the window there, 1 centres it and 2
// ends it there. A window that would come too near a side edge of the parent is moved back to 4
// pixels from it.
TEST_F(FlashText, KeptFourPixelsInsideTheParent)
{
    RECT c;
    GetClientRect(parent, &c);
    const char* text = "Eighty pixels";
    int w = textWidth(text);
    // A text wider than 10 pixels that ends at x = 10 would begin left of the parent, which is
    // what the first window needs to be pushed in.
    ASSERT_GT(w, 10);
    HWND right = ftwOpen(parent, 10, 20, font, text, 0, 0x00FFFF, 2, 1);
    ASSERT_TRUE(right);
    RECT r = place(right);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.top, 20);
    // Begins 10 pixels before the right edge, too close for the text, so it is moved left until it
    // ends at c.right - 4.
    HWND edge = ftwOpen(parent, static_cast<int16_t>(c.right - 10), 20, font, text, 0, 0xFFFFFF,
                        0, 1);
    ASSERT_TRUE(edge);
    EXPECT_EQ(place(edge).right, c.right - 4);
    HWND centred = ftwOpenShown(parent, 200, 100, font, text, 0, 0xFFFFFF);
    EXPECT_EQ(place(centred).left, 200);
    HWND mid = ftwOpen(parent, 200, 150, font, text, 0, 0xFFFFFF, 1, 0);
    EXPECT_EQ(place(mid).left, 200 - w / 2);
    EXPECT_FALSE(IsWindowVisible(mid));
    for (HWND x : {right, edge, centred, mid}) DestroyWindow(x);
}

// In ftwSetText the last argument picks the side that gives way when a longer text needs room: 2
// moves the right edge, 0 the left edge and 9 both. A shorter text leaves both edges where they
// were.
TEST_F(FlashText, GrowsForLongerTextsNeverShrinks)
{
    HWND w = ftwOpen(parent, 100, 50, font, "Medium text", 0, 0xFFFFFF, 2, 1);
    ASSERT_TRUE(w);
    RECT start = place(w);
    ftwSetText(w, "Short", 2);
    RECT r = place(w);
    EXPECT_EQ(r.left, start.left);
    EXPECT_EQ(r.right, start.right);
    const char* longer = "A much longer text than before";
    int need = textWidth(longer);
    ftwSetText(w, longer, 2);
    r = place(w);
    EXPECT_EQ(r.left, start.left);
    // The left edge is fixed, so the new width counts from there; the height must not change.
    EXPECT_EQ(r.right, start.left + need);
    EXPECT_EQ(r.bottom - r.top, start.bottom - start.top);
    DestroyWindow(w);

    w = ftwOpen(parent, 200, 50, font, "Medium text", 0, 0xFFFFFF, 0, 1);
    start = place(w);
    ftwSetText(w, longer, 0);
    r = place(w);
    EXPECT_EQ(r.right, start.right);
    EXPECT_EQ(r.left, start.right - need);
    DestroyWindow(w);

    w = ftwOpen(parent, 200, 50, font, "Medium text", 0, 0xFFFFFF, 0, 1);
    start = place(w);
    ftwSetText(w, longer, 9);
    r = place(w);
    // The middle stays in place. A window from 200 to 260 that needs 150 pixels goes to (460 -
    // 150) / 2 = 155 and ends at 305, with its middle still at 230.
    EXPECT_EQ(r.left, (start.left + start.right - need) / 2);
    EXPECT_EQ(r.right - r.left, need);
    DestroyWindow(w);
}

TEST_F(FlashText, PaintsItsColoursAndCloseEmptiesIt)
{
    // Pixels can be read just from a visible window, so the parent is shown here without taking
    // the focus.
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    pumpMessages();
    HWND w = ftwOpen(parent, 20, 20, font, "Colours", RGB(255, 0, 0), RGB(255, 255, 0), 0, 1);
    ASSERT_TRUE(w);
    // Paints at once, without waiting for the message loop, so the picture below is up to date.
    UpdateWindow(w);
    RECT c;
    GetClientRect(w, &c);
    DibCanvas shot(c.right, c.bottom);
    grabWindow(w, shot);
    EXPECT_EQ(colourAt(shot, 1, 1), RGB(255, 255, 0));
    int red = 0;
    for (int y = 0; y < c.bottom; ++y) red += countInRow(shot, y, 0, c.right - 1, RGB(255, 0, 0));
    // Smoothed letters have few pixels of the pure text colour, so a handful is enough.
    EXPECT_GT(red, 5);

    // Closing releases the text and leaves the window in existence, ready for another text.
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(record(w), nullptr);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);   // nothing to paint, nothing to fail

    // The colours went with the old record, so a text set now appears in black on white and not in
    // red on yellow.
    ftwSetText(w, "Plain", 0);
    UpdateWindow(w);
    GmHandle h = record(w);
    ASSERT_TRUE(h);
    {
        GmLock<ObjRec> head(h);
        EXPECT_EQ(head->fillColor, 0x000000);
        EXPECT_EQ(head->backColor, 0xFFFFFF);
    }
    grabWindow(w, shot);
    EXPECT_EQ(colourAt(shot, 1, 1), 0xFFFFFFu);
    int black = 0;
    for (int y = 0; y < c.bottom; ++y) black += countInRow(shot, y, 0, c.right - 1, 0);
    EXPECT_GT(black, 5);
    DestroyWindow(w);
}

TEST_F(FlashText, NoMemoryForTheTextLeavesItEmpty)
{
    MsgRecorder rec;
    HWND w = ftwOpen(parent, 20, 20, font, "Before", 0, 0xFFFFFF, 0, 1);
    ASSERT_TRUE(w);
    // Makes the allocation for the new text fail. The old text is not kept: the window ends up
    // empty, with one message reported, and must still paint and accept further calls.
    gmFailAfter(1);
    ftwSetText(w, "After", 0);
    gmFailAfter(0);
    EXPECT_EQ(record(w), nullptr);
    EXPECT_EQ(rec.count(), 1u);
    UpdateWindow(w);
    ftwSetText(w, "", 0);
    EXPECT_EQ(record(w), nullptr);
    DestroyWindow(w);
}
