// The owner-drawn hatch samples of the fill menu: the style table, the item
// size, the pixels drawn into a DIB, and the frame procedure's routing.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "designer/app.h"
#include "designer/mwframe.h"
#include "foundation/mwrec.h"
#include "editing/hatchmenu.h"
#include "tests/foundation/dibcanvas.h"

namespace {
const uint32_t kBlack = 0x000000;
const uint32_t kCanvasRed = 0xFF0000;   // the canvas before drawing

// A COLORREF keeps red in its low byte, the DIB pixel in its third. RGB(255, 0, 0) is 0x0000FF as
// a COLORREF and becomes 0xFF0000 here.
uint32_t dibColour(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
// Asked from the system at run time, because the menu colour depends on the user's settings.
uint32_t menuColour() { return dibColour(GetSysColor(COLOR_MENU)); }

// The item spans x 0..80 and y 2..38 of a 90 × 40 canvas painted red.
struct Item {
    DibCanvas canvas{90, 40};
    DRAWITEMSTRUCT dis = {};
    // The width of the check column is a system metric, so the tests derive their x positions from
    // it instead of fixing them.
    int check = GetSystemMetrics(SM_CXMENUCHECK);
    // Paints the whole canvas red before filling in the draw request. A pixel that is still red
    // afterwards was not touched by the drawing, which is how the tests tell margins from
    // background.
    explicit Item(UINT id, UINT action = ODA_DRAWENTIRE, UINT state = 0)
    {
        RECT all = {0, 0, 90, 40};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(canvas.dc(), &all, red);
        DeleteObject(red);
        dis.CtlType = ODT_MENU;
        dis.itemID = id;
        dis.itemAction = action;
        dis.itemState = state;
        dis.hDC = canvas.dc();
        // The item starts at y 2 and ends before the canvas does, so drawing that strays over its
        // top, right or bottom edge still lands on pixels that can be checked.
        dis.rcItem = RECT{0, 2, 80, 38};
    }
    // The sample: left of it the check column and 2 pixels, 2 at the right,
    // 1 above and below.
    int left() const { return check + 2; }
    // The upper bounds are exclusive: blackIn(0, check, 16, 25) looks at rows 16 to 24.
    bool blackIn(int x0, int x1, int y0, int y1) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (canvas.at(x, y) == kBlack) return true;
        return false;
    }
};
}  // namespace

// Ids outside 535 to 540 fall back to style 0. The case 0x10000 + 536 shows that the whole number
// is compared: cut to 16 bits it would be 536 and give style 1.
TEST(HatchMenu, StylesOfTheCommands)
{
    struct Case {
        int cmd, style, gdi;
    } cases[] = {{535, 0, HS_HORIZONTAL}, {536, 1, HS_VERTICAL}, {537, 2, HS_FDIAGONAL}, {538, 3, HS_BDIAGONAL},
                 {539, 4, HS_CROSS},      {540, 5, HS_DIAGCROSS}, {534, 0, HS_HORIZONTAL}, {541, 0, HS_HORIZONTAL},
                 {0, 0, HS_HORIZONTAL},   {-536, 0, HS_HORIZONTAL}, {0x10000 + 536, 0, HS_HORIZONTAL}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.style, hatchStyleOfCmd(c.cmd)) << c.cmd;
        EXPECT_EQ(c.gdi, hatchGdiStyle(hatchStyleOfCmd(c.cmd))) << c.cmd;
    }
    // Style numbers just outside 0 to 5 also end at the horizontal hatch.
    EXPECT_EQ(HS_HORIZONTAL, hatchGdiStyle(6));
    EXPECT_EQ(HS_HORIZONTAL, hatchGdiStyle(-1));
    for (int id : {535, 540}) EXPECT_TRUE(hatchIsMenuCmd(id));
    for (int id : {534, 541, 600}) EXPECT_FALSE(hatchIsMenuCmd(id));
}

TEST(HatchMenu, ItemsAreSixtyByThirtySix)
{
    MEASUREITEMSTRUCT mi = {};
    mi.CtlType = ODT_MENU;
    mi.itemID = 538;
    hatchMeasureItem(&mi);
    EXPECT_EQ(60u, mi.itemWidth);
    EXPECT_EQ(36u, mi.itemHeight);
    // A null pointer must be accepted without a crash.
    hatchMeasureItem(nullptr);
}

TEST(HatchMenu, HorizontalHatchIsABlackRowEveryEightPixels)
{
    Item it(535);
    ASSERT_TRUE(it.canvas.ok());
    hatchDrawItem(&it.dis);
    const int x = it.left() + 10;
    std::vector<int> rows;
    // The sample covers rows 3 to 36, the item's 2 to 37 less one pixel above and below. Each
    // pixel in it must be hatch black or menu colour, so leftover red fails.
    for (int y = 3; y < 37; ++y) {
        const uint32_t c = it.canvas.at(x, y);
        if (c == kBlack)
            rows.push_back(y);
        else
            EXPECT_EQ(menuColour(), c) << y;
    }
    // 34 rows with a line in every 8 hold at least 4 lines wherever the pattern starts. The test
    // fixes the spacing, not the row of the first line.
    ASSERT_GE(rows.size(), 4u);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(8, rows[i] - rows[i - 1]);
    // A first line at row 11 or lower would mean that a whole period is blank at the top.
    EXPECT_LT(rows.front(), 3 + 8);
    // A black row runs across the whole sample.
    for (int xx = it.left(); xx < 78; ++xx) EXPECT_EQ(kBlack, it.canvas.at(xx, rows.front())) << xx;
    // Nothing outside the sample: the margins and the check column.
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(kCanvasRed, it.canvas.at(it.left() - 1, y)) << y;
        EXPECT_EQ(kCanvasRed, it.canvas.at(78, y)) << y;
    }
    for (int xx = 0; xx < 90; ++xx) {
        EXPECT_EQ(kCanvasRed, it.canvas.at(xx, 2)) << xx;
        EXPECT_EQ(kCanvasRed, it.canvas.at(xx, 37)) << xx;
    }
    // Without ODS_CHECKED the check column stays free of ink.
    EXPECT_FALSE(it.blackIn(0, it.check, 0, 40));
}

TEST(HatchMenu, VerticalHatchIsABlackColumnEveryEightPixels)
{
    Item it(536);
    hatchDrawItem(&it.dis);
    std::vector<int> columns;
    for (int x = it.left(); x < 78; ++x)
        if (it.canvas.at(x, 20) == kBlack) columns.push_back(x);
    // With a check column of 15 pixels, for example, the sample runs from x 17 to 77, which is 61
    // pixels and at least 7 lines. Asking for 6 leaves room for a wider column.
    ASSERT_GE(columns.size(), 6u);
    for (size_t i = 1; i < columns.size(); ++i) EXPECT_EQ(8, columns[i] - columns[i - 1]);
    for (int y = 3; y < 37; ++y) EXPECT_EQ(kBlack, it.canvas.at(columns.front(), y)) << y;
}

TEST(HatchMenu, SelectionFrameBlackAndErasedInTheMenuColour)
{
    Item sel(537, ODA_SELECT, ODS_SELECTED);
    hatchDrawItem(&sel.dis);
    // The frame runs one pixel outside the sample: x from left() - 1 to 78, y from 2 to 37.
    const int l = sel.left() - 1;
    for (int y = 2; y < 38; ++y) {
        EXPECT_EQ(kBlack, sel.canvas.at(l, y)) << y;
        EXPECT_EQ(kBlack, sel.canvas.at(78, y)) << y;
    }
    for (int x = l; x <= 78; ++x) {
        EXPECT_EQ(kBlack, sel.canvas.at(x, 2)) << x;
        EXPECT_EQ(kBlack, sel.canvas.at(x, 37)) << x;
    }
    // A selection change alone leaves the sample as it was.
    EXPECT_EQ(kCanvasRed, sel.canvas.at(40, 20));
    // x 79 still belongs to the item but lies outside the frame, so it keeps the canvas colour.
    EXPECT_EQ(kCanvasRed, sel.canvas.at(79, 20));

    // ODA_SELECT without ODS_SELECTED means that the selection has just left the item. The frame
    // is then drawn over in the menu colour, and the sample inside is again not touched.
    Item gone(537, ODA_SELECT, 0);
    hatchDrawItem(&gone.dis);
    EXPECT_EQ(menuColour(), gone.canvas.at(gone.left() - 1, 20));
    EXPECT_EQ(menuColour(), gone.canvas.at(40, 2));
    EXPECT_EQ(kCanvasRed, gone.canvas.at(40, 20));

    // A full draw of an unselected item draws no frame.
    Item plain(537);
    hatchDrawItem(&plain.dis);
    // Still red and not menu colour: a full draw does not erase a frame, it simply leaves the
    // margin alone.
    EXPECT_EQ(kCanvasRed, plain.canvas.at(plain.left() - 1, 20));
    // A full draw of an item that is already selected must bring the frame along, since no
    // separate ODA_SELECT is sent in this case.
    Item full(537, ODA_DRAWENTIRE, ODS_SELECTED);
    hatchDrawItem(&full.dis);
    EXPECT_EQ(kBlack, full.canvas.at(full.left() - 1, 20));
    EXPECT_EQ(kBlack, full.canvas.at(40, 37));
}

TEST(HatchMenu, ACheckedItemGetsATickInTheCheckColumn)
{
    Item checked(539, ODA_DRAWENTIRE, ODS_CHECKED);
    hatchDrawItem(&checked.dis);
    // Around the item's middle row (20), within the check column.
    EXPECT_TRUE(checked.blackIn(0, checked.check, 16, 25));
    // Rows 2 to 14 and 26 to 37 must stay empty, so the tick is centred on the item and does not
    // fill its height.
    EXPECT_FALSE(checked.blackIn(0, checked.check, 2, 15));
    EXPECT_FALSE(checked.blackIn(0, checked.check, 26, 38));
    // Two strokes: ink in both halves of the tick.
    const int half = checked.check / 2;
    EXPECT_TRUE(checked.blackIn(0, half, 16, 25));
    EXPECT_TRUE(checked.blackIn(half, checked.check, 16, 25));

    Item unchecked(539);
    hatchDrawItem(&unchecked.dis);
    EXPECT_FALSE(unchecked.blackIn(0, unchecked.check, 0, 40));
}

namespace {
// Supplies a window handle to pass to mwWndProc. The window's own class uses DefWindowProcA, so
// the test calls the frame procedure directly and sees its answers.
struct OwnerFrame {
    HWND w = nullptr;
    OwnerFrame()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        // Reserves the extra window bytes of a frame, because mwWndProc is handed this window as
        // if it were one.
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HatchOwnerFrame";
        RegisterClassA(&wc);
        w = CreateWindowA("HatchOwnerFrame", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    }
    ~OwnerFrame()
    {
        DestroyWindow(w);
        // The test ends with the runtime switched on; resetting it here keeps that from reaching
        // later tests, even if a check stops this one early.
        appSetRuntime(0);
    }
};
}  // namespace

TEST(HatchMenu, TheFrameRoutesOnlyHatchMenuItems)
{
    OwnerFrame f;
    ASSERT_NE(nullptr, f.w);
    Item hatch(537);
    EXPECT_EQ(TRUE, mwWndProc(f.w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&hatch.dis)));
    EXPECT_TRUE(hatch.blackIn(hatch.left(), 78, 3, 37));

    // 600 is a menu item but no hatch command, so nothing may be drawn for it.
    Item other(600);
    EXPECT_EQ(0, mwWndProc(f.w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&other.dis)));
    EXPECT_FALSE(other.blackIn(0, 90, 0, 40));
    Item button(537);
    // The id alone is not enough: a button that happens to have the id 537 must not get a hatch.
    button.dis.CtlType = ODT_BUTTON;
    mwWndProc(f.w, WM_DRAWITEM, 537, reinterpret_cast<LPARAM>(&button.dis));
    EXPECT_FALSE(button.blackIn(0, 90, 0, 40));

    MEASUREITEMSTRUCT mi = {};
    mi.CtlType = ODT_MENU;
    mi.itemID = 540;
    EXPECT_EQ(TRUE, mwWndProc(f.w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi)));
    EXPECT_EQ(60u, mi.itemWidth);
    EXPECT_EQ(36u, mi.itemHeight);
    MEASUREITEMSTRUCT none = {};
    none.CtlType = ODT_MENU;
    none.itemID = 600;
    // A marker value: if the width is still 7 afterwards, the frame did not measure this item.
    none.itemWidth = 7;
    mwWndProc(f.w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&none));
    EXPECT_EQ(7u, none.itemWidth);

    // The runtime draws no hatch items: default handling.
    appSetRuntime(1);
    Item rt(537);
    // The same request that was answered with TRUE in the designer now gets 0 and draws nothing.
    EXPECT_EQ(0, mwWndProc(f.w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&rt.dis)));
    EXPECT_FALSE(rt.blackIn(0, 90, 0, 40));
    MEASUREITEMSTRUCT rtm = {};
    rtm.CtlType = ODT_MENU;
    rtm.itemID = 537;
    mwWndProc(f.w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&rtm));
    // The width keeps the 0 it was initialized with, where the designer would have set 60.
    EXPECT_EQ(0u, rtm.itemWidth);
}
