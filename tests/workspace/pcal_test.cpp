// The popup calendar window for real: its caption, a double-clicked day
// sent to the owner as 944 (date block) before 946 (text), the selected
// day inverted on screen, Page Down, the colour commands, the remembered
// settings of the window closed last and the "Calendar_Win" text.
// "Today" is 15 March 2026 through the date code's clock.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/calobj.h"
#include "foundation/dt.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "workspace/clr.h"
#include "workspace/pcal.h"

namespace {
// Opens the popup calendar under a hidden owner window, drives it with the messages a user would
// cause and checks its caption, its pixels and what the owner receives. ownerProc stores the two
// result commands in g_received in order of arrival, so a test can check order as well as content.
// The clock is fixed, the settings reset and the record emptied before each test, so a popup
// starts in March 2026 with default colours. Closing a popup stores its settings for the next one,
// which is why the order of closing matters in the colour test.
time_t fixedNoon() { return 1773576000; }   // 2026-03-15 12:00 UTC

// What the owner received: the command and what came with it.
struct Received {
    int id;
    std::vector<uint8_t> block;
    std::string text;
};
std::vector<Received> g_received;

// Copies the content while the message is being handled, because lParam is a memory handle for 944
// and a plain string pointer for 946. The test can then look at both after the double click has
// returned.
LRESULT CALLBACK ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && (LOWORD(wp) == 944 || LOWORD(wp) == 946)) {
        Received r{LOWORD(wp), {}, {}};
        if (LOWORD(wp) == 944) {
            GmHandle h = reinterpret_cast<GmHandle>(lp);
            GmLock<uint8_t> p(h);
            if (p) r.block.assign(p.get(), p.get() + gmSize(h));
        } else {
            r.text = reinterpret_cast<const char*>(lp);
        }
        g_received.push_back(r);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// Acts as a colour dialog closed with OK: the colour goes into rgbResult and TRUE says that it was
// chosen.
BOOL chooseBlue(CHOOSECOLORA* cc)
{
    cc->rgbResult = RGB(0, 0, 200);
    return TRUE;
}

// Empties the message queue and returns, without waiting for more. Tests call it after a key so
// that follow-up messages are handled before the caption is compared.
void pumpMessages()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

std::string caption(HWND w)
{
    char text[128] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

class PopupCal : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = dtSetClock(fixedNoon);
        dtInitNames(nullptr);
        pcalResetSettings();
        g_received.clear();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ownerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "pcalTestOwner";
        RegisterClassA(&wc);
        owner = CreateWindowA("pcalTestOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                              wc.hInstance, nullptr);
    }
    void TearDown() override
    {
        // The owner goes first because a class cannot be unregistered while a window of it exists.
        // Popups that are still open are destroyed with it, which frees "qzcalendar" for the next
        // call.
        DestroyWindow(owner);
        UnregisterClassA("pcalTestOwner", GetModuleHandleA(nullptr));
        UnregisterClassA("qzcalendar", GetModuleHandleA(nullptr));
        clrSetChooseRunner(nullptr);
        // Comes after the windows are gone, since a popup closing would store its colours again.
        pcalResetSettings();
        dtSetClock(previous_);
        pumpMessages();
    }
    // The centre, in client pixels, of the cell of a day of the shown month.
    static POINT dayPoint(HWND popup, int day, PageRect* cellOut = nullptr)
    {
        GmHandle cal = pcalCalendarOf(popup);
        GmLock<ObjRec> r(cal);
        const CalData* d = calDataOf(r.get());
        int16_t y = d->year, m = d->month;
        // Turns the stored year and month into the month actually shown before the first weekday
        // is worked out from them.
        calResolveMonth(&y, &m);
        PageRect grid, cell;
        calGridRect(r.get(), &grid);
        // Cells are counted from 0, so the day goes in as day - 1; the first weekday shifts it to
        // its place in the grid.
        calCellRect(&grid, calFirstWeekday(y, m), day - 1, &cell);
        if (cellOut) *cellOut = cell;
        return POINT{unPageToScreenX((cell.left + cell.right) / 2), unPageToScreenY((cell.top + cell.bottom) / 2)};
    }
    HWND owner = nullptr;

private:
    DtClockFn previous_ = nullptr;
};
}  // namespace

TEST_F(PopupCal, OpensOnTodaysMonthWithItsCaption)
{
    HWND w = pcalOpen(owner, 20, 20);
    ASSERT_NE(w, nullptr);
    char cls[32];
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STREQ(cls, "qzcalendar");
    EXPECT_EQ(caption(w), "March 2026");
    EXPECT_EQ(GetWindow(w, GW_OWNER), owner);
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, unPageToScreenX(2800));
    EXPECT_EQ(c.bottom, unPageToScreenY(2200));
    EXPECT_NE(GetDlgItem(w, 120), nullptr);
    EXPECT_NE(GetDlgItem(w, 121), nullptr);
    GmHandle cal = pcalCalendarOf(w);
    {
        GmLock<ObjRec> r(cal);
        const CalData* d = calDataOf(r.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->todayStyle, 10);
        EXPECT_EQ(d->options, kCalOptToday | kCalOptNoOutline);
        // These three colours are the default settings, the same numbers as 0, 65535 and 8388608
        // in the settings text further down.
        EXPECT_EQ(r->fillColor, 0);
        EXPECT_EQ(r->backColor, 0x0000FFFF);
        EXPECT_EQ(r->lineColor, 0x00800000);
    }
    DestroyWindow(w);
}

TEST_F(PopupCal, DoubleClickSendsTheBlockBeforeTheText)
{
    HWND w = pcalOpen(owner, 20, 20);
    ASSERT_NE(w, nullptr);
    const POINT p = dayPoint(w, 9);
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].id, 944);
    // Low bytes come first: the leading 12 is the size of the block, then after the 97 follow day
    // 9, month 2 and 0x07EA = 2026. Months count from 0, so 2 is March.
    const uint8_t want[12] = {12, 0, 0, 0, 97, 0, 9, 0, 2, 0, 0xEA, 0x07};   // 9 March 2026
    ASSERT_EQ(g_received[0].block.size(), 12u);
    EXPECT_EQ(memcmp(g_received[0].block.data(), want, 12), 0);
    EXPECT_EQ(g_received[1].id, 946);
    EXPECT_EQ(g_received[1].text, "03/09/2026");
    DestroyWindow(w);
}

TEST_F(PopupCal, TheSelectedDayShowsInverted)
{
    HWND w = pcalOpen(owner, 20, 20);
    ASSERT_NE(w, nullptr);
    // GetPixel reads what is on the screen, so another window lying over the popup would spoil the
    // colours.
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PageRect cell;
    const POINT p = dayPoint(w, 20, &cell);
    // Three pixels in from the corner lies on the bare background, away from the cell's edge.
    const POINT corner = {unPageToScreenX(cell.left) + 3, unPageToScreenY(cell.top) + 3};
    UpdateWindow(w);
    HDC dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, corner.x, corner.y), RGB(255, 255, 0));   // background yellow
    ReleaseDC(w, dc);
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    // No repaint is asked for in between: the inversion must be on screen by the time the double
    // click returns. Yellow (255, 255, 0) inverted is (0, 0, 255).
    dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, corner.x, corner.y), RGB(0, 0, 255));     // inverted
    ReleaseDC(w, dc);
    DestroyWindow(w);
}

TEST_F(PopupCal, PageDownAndUpRetitle)
{
    HWND w = pcalOpen(owner, 20, 20);
    ASSERT_NE(w, nullptr);
    SendMessageA(w, WM_KEYDOWN, VK_NEXT, 0);
    pumpMessages();
    EXPECT_EQ(caption(w), "April 2026");
    {
        GmLock<ObjRec> r(pcalCalendarOf(w));
        // Months count from 0, so 11 is December and the next Page Down has to carry into January
        // of the following year.
        calDataOf(r.get())->month = 11;
    }
    SendMessageA(w, WM_KEYDOWN, VK_NEXT, 0);
    pumpMessages();
    EXPECT_EQ(caption(w), "January 2027");
    SendMessageA(w, WM_KEYDOWN, VK_PRIOR, 0);
    pumpMessages();
    EXPECT_EQ(caption(w), "December 2026");
    SendMessageA(w, WM_COMMAND, 99, 0);   // Current Month
    EXPECT_EQ(caption(w), "March 2026");
    SendMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(PopupCal, ColourCommandsAndTheLastClosedWindowsColours)
{
    clrSetChooseRunner(chooseBlue);
    HWND a = pcalOpen(owner, 20, 20);
    HWND b = pcalOpen(owner, 40, 40);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SendMessageA(a, WM_COMMAND, 201, 0);
    SendMessageA(b, WM_COMMAND, 203, 0);
    {
        GmLock<ObjRec> r(pcalCalendarOf(a));
        EXPECT_EQ(r->fillColor, static_cast<int32_t>(RGB(0, 0, 200)));
    }
    // Window b changed its line colour and not its foreground, so the settings now hold b's blue
    // line and the default foreground 0, although a is already blue in the foreground.
    SendMessageA(b, WM_CLOSE, 0, 0);
    PcalSettings s;
    pcalGetSettings(&s);
    EXPECT_EQ(s.foreground, 0u);
    EXPECT_EQ(s.line, RGB(0, 0, 200));
    // Closing a replaces the whole set instead of merging it: the line goes back to the default
    // that a still had, and b's blue is lost.
    DestroyWindow(a);
    pcalGetSettings(&s);
    EXPECT_EQ(s.foreground, RGB(0, 0, 200));
    EXPECT_EQ(s.line, 0x00800000u);
    EXPECT_EQ(s.background, 0x0000FFFFu);
    EXPECT_EQ(s.dateStyle, 25);
    // A new window starts in the remembered colours.
    HWND c = pcalOpen(owner, 20, 20);
    {
        GmLock<ObjRec> r(pcalCalendarOf(c));
        EXPECT_EQ(r->fillColor, static_cast<int32_t>(RGB(0, 0, 200)));
    }
    DestroyWindow(c);
}

TEST_F(PopupCal, SettingsTextRoundTripAndGarbage)
{
    char text[64];
    pcalSaveSettings(text);
    // The order is foreground, background, line colour and date style, as decimal numbers.
    EXPECT_STREQ(text, "0 65535 8388608 25");
    // Exactly four numbers are wanted, so three, five or a letter are refused. Negative values are
    // refused too, and so is 16777216, which is 0x1000000 and one past the largest 24-bit colour.
    struct Case {
        const char* in;
        bool taken;
        const char* out;
    } cases[] = {
        {"255 65280 16711680 1", true, "255 65280 16711680 1"},
        {"1 2 3 102", true, "1 2 3 102"},
        {"1 2 x", false, "0 65535 8388608 25"},
        {"1 2 3", false, "0 65535 8388608 25"},
        {"", false, "0 65535 8388608 25"},
        {"-5 0 0 25", false, "0 65535 8388608 25"},
        {"16777216 0 0 25", false, "0 65535 8388608 25"},
        {"1 2 3 4 5", false, "0 65535 8388608 25"},
        {"1 2 3 -1", false, "0 65535 8388608 25"},
    };
    for (const Case& c : cases) {
        // Starts from settings that are not the defaults, so a refused text is seen to bring the
        // defaults back rather than leave the old values in place.
        pcalLoadSettings("7 7 7 7");
        EXPECT_EQ(pcalLoadSettings(c.in), c.taken) << c.in;
        pcalSaveSettings(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    EXPECT_FALSE(pcalLoadSettings(nullptr));
}

TEST_F(PopupCal, DateBlock)
{
    // Arguments are day, month and year, with the month counted from 0, so this is 31 December
    // 1999. Reading the block back must give the same three numbers.
    GmHandle h = calDateBlock(31, 11, 1999);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(gmSize(h), 12);
    DateRec d;
    EXPECT_TRUE(dtFromValueBlock(h, &d));
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.month, 11);
    EXPECT_EQ(d.year, 1999);
    gmFree(h);
}
