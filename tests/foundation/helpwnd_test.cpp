// The help window: pages laid out and drawn, links followed by key and by
// mouse, Back and Contents, placement over the owner.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/helpdoc.h"
#include "foundation/helplayout.h"
#include "foundation/helpwnd.h"
#include "foundation/msg.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// Reads markup from a string, so the layout tests need neither files nor a help window.
HelpDoc parseHelp(const std::string& html)
{
    HelpDoc d;
    hlpParsePage(html.data(), html.size(), &d);
    return d;
}

// The buffer starts empty, so a window without a title gives an empty string. A title longer than
// 255 characters would be cut.
std::string titleOf(HWND w)
{
    char text[256] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// The page is drawn by a child of the help window, found by its class. Keys and clicks in these
// tests go to this child and not to the frame, and the result is null if there is no such child.
HWND pageOf(HWND help) { return FindWindowExA(help, nullptr, kHlpPageClass, nullptr); }

// The message is sent and not posted, so the key has been handled when this returns, whichever
// window has the focus. The 1 is the repeat count.
void key(HWND w, UINT vk) { SendMessageA(w, WM_KEYDOWN, vk, 1); }

// Handles what is waiting in the thread's queue and returns when it is empty, where GetMessage
// would wait for more.
void pumpHelp()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Two pages that link to each other. The index also links to gone.htm, which is never written and
// serves as the link that fails. The order of the links matters, as the tests count Tab presses:
// how-to.htm is the first, gone.htm the second.
struct Pages {
    FlTestDir dir;
    Pages()
    {
        dir.write("index.htm",
                  "<html><head><title>Contents - Test Help</title></head><body><h1>Contents</h1><ul>"
                  "<li><a href=\"how-to.htm\">How to</a></li><li><a href=\"gone.htm\">Gone</a></li></ul></body></html>");
        dir.write("how-to.htm",
                  "<title>How to - Test Help</title><h1>How to</h1><p>Back to the <a href=\"index.htm\">contents</a>."
                  "</p>");
    }
    std::string page(const char* name) const { return dir.path(name); }
};

// The help window is a single one that is used again while it is open, so it is closed after each
// test. Otherwise the next test would start with the pages of this one on its Back list.
class HelpWindow : public testing::Test {
protected:
    void TearDown() override { hlpCloseWindow(); }
};
}  // namespace

TEST(HelpLayoutPlaces, MarginsIndentsColumnsAndWrapping)
{
    // A bare memory DC is enough, since layout measures text and this test paints nothing.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HelpFonts fonts(15);
    HelpLayout l;
    const HelpDoc d = parseHelp(
        "<h1>Title</h1><ul><li>one<ul><li>two</li></ul></li></ul><table><tr><td>w</td><td>say</td></tr></table>"
        "<p>alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma</p>");
    hlpLayoutPage(dc, fonts, d, 240, &l);
    // Title, bullet, one, bullet, two, w, say, then the paragraph's words.
    ASSERT_GE(l.pieces.size(), 8u);
    // With a margin of 12 and 22 more for each list depth, item text starts at 12 + 22 = 34 and 12
    // + 44 = 56. The bullet stands 14 to the left, at 20 and 42. The second cell of a row starts
    // 180 after the first, at 192.
    struct Want {
        size_t piece;
        const wchar_t* text;
        int x;
    } want[] = {
        {0, L"Title", 12}, {1, L"\x2022", 20}, {2, L"one", 34}, {3, L"\x2022", 42},
        {4, L"two", 56},   {5, L"w", 12},      {6, L"say", 192}, {7, L"alpha", 12},
    };
    for (const Want& w : want) {
        EXPECT_EQ(l.pieces[w.piece].text, w.text) << w.piece;
        EXPECT_EQ(l.pieces[w.piece].x, w.x) << w.piece;
    }
    // A numbered item's number ends where a bullet would.
    HelpLayout numbered;
    hlpLayoutPage(dc, fonts, parseHelp("<ol><li>first</li></ol>"), 240, &numbered);
    ASSERT_EQ(numbered.pieces.size(), 2u);
    EXPECT_EQ(numbered.pieces[0].text, L"1.");
    // A number is placed by its right edge, 6 before the text at 34. Its left edge depends on the
    // width of the font, so the test adds the width and compares the end.
    EXPECT_EQ(numbered.pieces[0].x + numbered.pieces[0].cx, 28);
    EXPECT_EQ(numbered.pieces[1].x, 34);
    // Each block lies below the one before; the paragraph wraps within the
    // margins onto several lines.
    EXPECT_LT(l.pieces[0].y, l.pieces[2].y);
    EXPECT_LT(l.pieces[2].y, l.pieces[4].y);
    EXPECT_LT(l.pieces[4].y, l.pieces[5].y);
    // Both cells of a row start at the same height.
    EXPECT_EQ(l.pieces[5].y, l.pieces[6].y);
    // A line is counted whenever y changes from one piece to the next, which relies on the pieces
    // being stored in reading order. Starting from -1 makes the first word count as a line.
    int lines = 0, lastY = -1;
    for (size_t k = 7; k < l.pieces.size(); ++k) {
        EXPECT_LE(l.pieces[k].x + l.pieces[k].cx, 240 - 12) << k;
        if (l.pieces[k].y != lastY) ++lines;
        lastY = l.pieces[k].y;
    }
    EXPECT_GE(lines, 3);
    // The page ends one margin of 12 below its last piece.
    EXPECT_EQ(l.height, l.pieces.back().y + l.pieces.back().cy + 12);
    // The heading is drawn larger than the body.
    EXPECT_GT(l.pieces[0].cy, l.pieces[2].cy);
    DeleteDC(dc);
}

TEST(HelpLayoutPlaces, LinksAreFoundUnderThePointAndDrawnBlue)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen DC. A new memory DC holds a monochrome bitmap, and one made to
    // match it could not show blue.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all = {0, 0, 300, 100};
    // The contents of a new bitmap are undefined, so it is painted white before pixels are
    // counted.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HelpFonts fonts(15);
    HelpLayout l;
    hlpLayoutPage(dc, fonts, parseHelp("<p>See <a href=\"a.htm\">the page</a> or <a href=\"b.htm\">that</a>.</p>"), 300,
                  &l);
    RECT a, b;
    ASSERT_TRUE(hlpLinkBox(l, 0, &a));
    ASSERT_TRUE(hlpLinkBox(l, 1, &b));
    // There are two links, so index 2 has no box. The call gets b again, so the checks below also
    // need a failed call to leave the box as it was.
    EXPECT_FALSE(hlpLinkBox(l, 2, &b));
    EXPECT_LT(a.right, b.left);
    EXPECT_EQ(hlpLinkAt(l, POINT{(a.left + a.right) / 2, (a.top + a.bottom) / 2}), 0);
    EXPECT_EQ(hlpLinkAt(l, POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}), 1);
    // The text starts at the margin of 12, so x = 13 falls on the first word, which is no link.
    EXPECT_EQ(hlpLinkAt(l, POINT{13, (a.top + a.bottom) / 2}), -1);   // "See"
    EXPECT_EQ(hlpLinkAt(l, POINT{(a.left + a.right) / 2, a.bottom + 20}), -1);
    hlpPaintPage(dc, fonts, l, 0, all, -1);
    // Just the exact colours are counted. Smoothed edges of letters have values in between and are
    // passed over, so the limits below are lower bounds.
    int blue = 0, black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c == RGB(0, 0, 204)) ++blue;
            if (c == RGB(0, 0, 0)) ++black;
            if (c == RGB(0, 0, 204)) {
                // No blue may lie to the left of the first link or below the line, give or take
                // one pixel, which shows that "See" is not drawn as a link.
                EXPECT_TRUE(x >= a.left - 1 && y < a.bottom + 1) << x << "," << y;
            }
        }
    EXPECT_GT(blue, 30);
    EXPECT_GT(black, 10);
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST_F(HelpWindow, KeysFollowLinksAndBackAndContentsReturn)
{
    MsgRecorder rec;
    Pages p;
    HWND help = hlpShowWindow(nullptr, p.page("index.htm").c_str());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(hlpGetWindow(), help);
    EXPECT_EQ(titleOf(help), "Contents - Test Help");
    HWND page = pageOf(help);
    ASSERT_NE(page, nullptr);
    HWND back = GetDlgItem(help, 1);
    HWND contents = GetDlgItem(help, 2);
    EXPECT_EQ(titleOf(back), "&Back");
    EXPECT_EQ(titleOf(contents), "&Contents");
    // Nothing was shown before the first page, so there is nothing to go back to.
    EXPECT_FALSE(IsWindowEnabled(back));
    // Tab picks the first link, Enter follows it.
    key(page, VK_TAB);
    key(page, VK_RETURN);
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("how-to.htm"));
    EXPECT_EQ(titleOf(help), "How to - Test Help");
    EXPECT_TRUE(IsWindowEnabled(back));
    // Back by its button.
    SendMessageA(back, BM_CLICK, 0, 0);
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("index.htm"));
    EXPECT_FALSE(IsWindowEnabled(back));
    // The second link leads nowhere: the user is told, the page stays.
    key(page, VK_TAB);
    key(page, VK_TAB);
    key(page, VK_RETURN);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "The help page could not be read:\r\n" + p.page("gone.htm"));
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("index.htm"));
    // Tab after the last link wraps round to the first.
    key(page, VK_TAB);
    key(page, VK_RETURN);
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("how-to.htm"));
    // Backspace goes back; Contents shows the index from anywhere.
    key(page, VK_BACK);
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("index.htm"));
    // Leaves the index first, so that the Contents button has a visible effect.
    hlpShowWindow(nullptr, p.page("how-to.htm").c_str());
    SendMessageA(contents, BM_CLICK, 0, 0);
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("index.htm"));
    // Asking again reuses the one window.
    EXPECT_EQ(hlpShowWindow(nullptr, p.page("how-to.htm").c_str()), help);
    // Esc closes it.
    key(page, VK_ESCAPE);
    // Lets a close that was posted and not sent finish before the window is looked for.
    pumpHelp();
    EXPECT_FALSE(IsWindow(help));
    EXPECT_EQ(hlpGetWindow(), nullptr);
}

TEST_F(HelpWindow, AClickOnALinkFollowsIt)
{
    Pages p;
    HWND help = hlpShowWindow(nullptr, p.page("how-to.htm").c_str());
    ASSERT_NE(help, nullptr);
    HWND page = pageOf(help);
    // Find the link's blue underline in the drawn window.
    UpdateWindow(page);
    RECT client;
    GetClientRect(page, &client);
    HDC dc = GetDC(page);
    POINT found = {-1, -1};
    for (int y = 0; y < client.bottom && found.x < 0; ++y) {
        // Counts blue pixels in a row and starts again at any other colour. Twelve together are
        // taken for the underline, as strokes of letters are shorter. For a run from x = 100 to
        // 111 at y = 60 the point is (105, 55), in the letters above the line.
        int run = 0;
        for (int x = 0; x < client.right; ++x) {
            run = GetPixel(dc, x, y) == RGB(0, 0, 204) ? run + 1 : 0;
            if (run == 12) {
                found = {x - 6, y - 5};   // above the middle of the underline
                break;
            }
        }
    }
    ReleaseDC(page, dc);
    ASSERT_GE(found.x, 0);
    // Mouse messages carry client coordinates, and the DC from GetDC starts at the same corner, so
    // the pixel's position needs no conversion.
    const LPARAM at = MAKELPARAM(found.x, found.y);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("index.htm"));
    // A click beside any link does nothing.
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 3, client.bottom - 3));
    SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(client.right - 3, client.bottom - 3));
    EXPECT_EQ(std::string(hlpWindowPage()), p.page("index.htm"));
}

TEST_F(HelpWindow, OpensCentredOverItsOwner)
{
    Pages p;
    HWND owner = CreateWindowA("STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 900, 700, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND help = hlpShowWindow(owner, p.page("index.htm").c_str());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(GetWindow(help, GW_OWNER), owner);
    RECT h, o;
    GetWindowRect(help, &h);
    GetWindowRect(owner, &o);
    // The owner's centre is 100 + 900 / 2 = 550 across and 80 + 700 / 2 = 430 down. One pixel is
    // allowed for halves lost in whole-number division.
    EXPECT_NEAR((h.left + h.right) / 2, 550, 1);
    EXPECT_NEAR((h.top + h.bottom) / 2, 430, 1);
    // Destroying an owner destroys the windows it owns, so the help window is closed in its own
    // way first.
    hlpCloseWindow();
    DestroyWindow(owner);
}
