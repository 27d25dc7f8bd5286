// Button lists: grid sizes and item rectangles, faces drawn on a real DC,
// presses driven by posted mouse messages, auto-repeat, right clicks, the
// messages of destruction and the item edits.
#include "tests/workspace/wstest_util.h"
#include "foundation/gm.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"
#include "workspace/bl.h"
#include "workspace/tooltables.h"

namespace {
// Takes flags before type, the reverse of blItemBuild, because nearly every caller sets flags and
// few need a type. The alternate command is stored afterwards since none of blItemBuild's seven
// arguments carries it.
ToolEntry row(int16_t cmd, uint16_t flags, int16_t type = 0, int16_t enabled = 1, int16_t alt = 0)
{
    ToolEntry e = blItemBuild(cmd, type, flags, enabled, "nosuchface", "Tip", 0);
    e.altCommand = alt;
    return e;
}

// Gives every test its own host window, which parents the lists and whose log collects what they
// report. Destroying the host takes its child lists along, so most tests leave theirs alone.
struct Lists : testing::Test {
    HWND host = nullptr;
    void SetUp() override
    {
        ensureClasses();
        blRegisterClass(GetModuleHandleA(nullptr));
        host = newHost();
        ShowWindow(host, SW_SHOW);
        // Showing the window may itself produce messages; they are dispatched first and then
        // dropped, so that a test's log starts empty.
        pump();
        hostLog().clear();
    }
    void TearDown() override { DestroyWindow(host); }
    HWND rowList(const std::vector<ToolEntry>& items, int16_t area = 2)
    {
        // One 24 pixel cell per entry, so item i covers x from 24 * i to 24 * i + 23. click()
        // computes its points from this same pitch.
        RECT r = {0, 0, 24 * static_cast<int>(items.size()), 24};
        return blCreate(host, nullptr, area, &r, 0xC001, items.data(), static_cast<int>(items.size()), 24, 24, true);
    }
    // Pumps before reading, because a posted command reaches the log only once it is dispatched.
    // The log is emptied on the way out, so each call returns just what arrived since the one
    // before.
    std::vector<Posted> commands()
    {
        pump();
        std::vector<Posted> out = hostLog();
        hostLog().clear();
        return out;
    }
    // Presses at item a and releases at item b of a row list.
    void click(HWND list, int a, int b, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP)
    {
        // The release goes into the queue before the press is sent. The press handler takes the
        // following mouse messages from the queue itself before SendMessage returns, so a release
        // posted afterwards would come too late. click(list, 0, 1) presses at x 12 and releases at
        // x 36.
        PostMessageA(list, up, 0, MAKELPARAM(b * 24 + 12, 12));
        SendMessageA(list, down, MK_LBUTTON, MAKELPARAM(a * 24 + 12, 12));
    }
};
}  // namespace

TEST(ButtonListCalc, GridSizes)
{
    // Style 0x10 fills two columns, so 5 items need 3 rows. Style 0x08 stops at 8 columns: 26
    // items take 4 rows, the last holding 2, while 5 items stay in a single row. 0x01 is one row
    // and 0x00 one column, whatever the count.
    struct Case {
        uint16_t style;
        int count, columns, rows;
    } cases[] = {{0x10, 5, 2, 3}, {0x08, 26, 8, 4}, {0x08, 5, 5, 1}, {0x01, 7, 7, 1}, {0x00, 7, 1, 7}};
    for (const Case& c : cases) {
        int columns = 0, rows = 0;
        blGridSize(c.style, c.count, &columns, &rows);
        EXPECT_EQ(columns, c.columns) << c.style;
        EXPECT_EQ(rows, c.rows) << c.style;
    }
}

TEST(ButtonListCalc, ItemRectangles)
{
    RECT r;
    RECT twoCol = {0, 0, 49, 300};
    blItemRectIn(0x10, 24, 24, twoCol, 0, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 4);
    // Item 3 of two columns is column 1, row 1: left 24, and top 28 from the margin of 4 plus one
    // item height.
    blItemRectIn(0x10, 24, 24, twoCol, 3, &r);
    EXPECT_EQ(r.left, 24);
    EXPECT_EQ(r.top, 28);
    // Style 0x08 steps by 25, one more than the item size. Item 9 of 8 columns is column 1, row 1,
    // hence 25 and 25, with no top margin.
    blItemRectIn(0x08, 24, 24, twoCol, 9, &r);
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.top, 25);
    RECT rowArea = {0, 0, 200, 30};
    // A row centres its items across the height: (30 - 24) / 2 gives top 3 and bottom 27, and item
    // 2 starts at 2 * 24.
    blItemRectIn(0x01, 24, 24, rowArea, 2, &r);
    EXPECT_EQ(r.left, 48);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.bottom, 27);
    RECT column = {0, 0, 30, 300};
    // A column centres across the width instead, again 3, and keeps the top margin of 4, so item 1
    // starts at 28.
    blItemRectIn(0x00, 24, 24, column, 1, &r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 28);
    // A negative index must overwrite the rectangle left by the previous call with an empty one.
    blItemRectIn(0x00, 24, 24, column, -1, &r);
    EXPECT_TRUE(IsRectEmpty(&r));
    ToolEntry e = blItemBuild(306, 7, 0x201, 1, "rect", "Rectangle", 0);
    EXPECT_EQ(e.command, 306);
    EXPECT_EQ(e.objType, 7);
    EXPECT_STREQ(e.face, "rect");
    EXPECT_STREQ(e.tip, "Rectangle");
}

TEST_F(Lists, SizesFromTheWindow)
{
    ToolEntry items[3] = {row(1, 2), row(2, 2), row(3, 2)};
    RECT strip = {0, 0, 200, 28};
    // Item width and height of 0 ask the list to derive them: a strip 28 high gives 28 by 28
    // items.
    HWND list = blCreate(host, nullptr, 2, &strip, 0x0001, items, 3, 0, 0, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(blGetItemWidth(list), 28);
    EXPECT_EQ(blGetItemHeight(list), 28);
    // The area number doubles as the control id.
    EXPECT_EQ(GetDlgCtrlID(list), 2);
    EXPECT_EQ(blGetRepeatInterval(list), 40);
    EXPECT_EQ(blGetSel(list), -1);
    std::vector<ToolEntry> many(26, row(5, 2));
    RECT at = {10, 10, 0, 0};
    // Style 9 has both 0x08 and 0x01 set, and the 8 column grid wins over the single row. The
    // rectangle supplies only a position, so the client area comes from the grid: 8 * 25 by 4 *
    // 25.
    HWND popup = blCreate(host, nullptr, 4096, &at, 9, many.data(), 26, 24, 24, false);
    ASSERT_NE(popup, nullptr);
    RECT c;
    GetClientRect(popup, &c);
    EXPECT_EQ(c.right, 200);
    EXPECT_EQ(c.bottom, 100);
    DestroyWindow(popup);
}

TEST_F(Lists, FacesOnADC)
{
    HWND list = rowList({row(1, 2)});
    DibCanvas canvas(60, 60);
    ASSERT_TRUE(canvas.ok());
    RECT all = {0, 0, 60, 60};
    // A red ground makes every pixel the drawing leaves alone recognisable.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(canvas.dc(), &all, red);
    DeleteObject(red);
    RECT r = {10, 10, 40, 40};
    ToolEntry text = blItemBuild(1, 0, kBlText | kBlColour | kBlDropMark, 1, "", "", 0);
    // The canvas reads back as 0xRRGGBB while a COLORREF keeps red in the low byte, so this blue
    // is expected as 0x0000FF below.
    text.colour = RGB(0, 0, 255);
    blDrawItem(list, canvas.dc(), text, r, 0x8000);
    EXPECT_EQ(canvas.at(15, 15), 0xFFFFFFu);   // white inset by 4
    EXPECT_EQ(canvas.at(12, 12), 0xFF0000u);   // outside the inset
    EXPECT_EQ(canvas.at(12, 33), 0x0000FFu);   // the colour strip from (left + 2, bottom - 7)
    EXPECT_EQ(canvas.at(37, 37), 0x0000FFu);
    EXPECT_NE(canvas.at(38, 37), 0x0000FFu);
    // The drop mark's rows: 5, 3 and 1 pixels centred on right - 5.
    EXPECT_EQ(canvas.at(33, 35), 0x000000u);
    // The centre is 40 - 5 = 35, so row 35 spans x 33 to 37, row 36 spans 34 to 36 and row 37 is x
    // 35 alone. These rows lie inside the colour strip, so the mark has to be drawn after it.
    EXPECT_EQ(canvas.at(37, 35), 0x000000u);
    EXPECT_EQ(canvas.at(34, 36), 0x000000u);
    EXPECT_NE(canvas.at(33, 36), 0x000000u);
    EXPECT_EQ(canvas.at(35, 37), 0x000000u);
    EXPECT_NE(canvas.at(34, 37), 0x000000u);
}

TEST_F(Lists, SelectedItemIsInverted)
{
    HWND list = rowList({row(1, 2), row(2, 2)});
    // Selection goes in by command but is reported as an index: command 2 is item 1.
    blSelectCmd(list, 2);
    EXPECT_EQ(blGetSel(list), 1);
    // Forces the pending paint now; otherwise GetPixel could read the window as it was before the
    // selection.
    UpdateWindow(list);
    HDC dc = GetDC(list);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF inside = GetPixel(dc, 24 + 12, 12);
    ReleaseDC(list, dc);
    // The complement also sets the unused top byte, which the mask removes: a face of 0xF0F0F0
    // turns into 0x0F0F0F.
    EXPECT_EQ(inside, (~face) & 0xFFFFFF);
    // A command that is not in the list clears the selection instead of keeping the old one.
    blSelectCmd(list, 99);
    EXPECT_EQ(blGetSel(list), -1);
}

TEST_F(Lists, ReleaseOnTheItemPostsItsCommand)
{
    // Without kBlScreenPos the command carries the entry's type in lParam, here 2. The third entry
    // is built disabled.
    HWND list = rowList({row(301, kBlSticky, 2), row(302, kBlSticky | kBlScreenPos, 3), row(303, 2, 4, 0)});
    click(list, 0, 0);
    std::vector<Posted> log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 301u);
    EXPECT_EQ(log[0].lp, 2);
    EXPECT_EQ(blGetSel(list), 0);
    // Released over another enabled item: that one's command.
    click(list, 0, 1);
    log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 302u);
    POINT s = {12, 12};   // flag 0x20: where the press was
    ClientToScreen(list, &s);
    // The release was at x 36, so matching x 12 shows that the press point is reported even though
    // the command is that of the item released on.
    EXPECT_EQ(log[0].lp, static_cast<LPARAM>(MAKELPARAM(s.x, s.y)));
    EXPECT_EQ(blGetSel(list), 1);
    // A disabled item clears the selection and posts nothing.
    click(list, 2, 2);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(blGetSel(list), -1);
    // Released over nothing.
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(500, 12));
    // The three items end at x 72, so the release waiting at x 500 hits none of them.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_TRUE(commands().empty());
}

TEST_F(Lists, ADisabledCommandActsDisabledUntilEnabled)
{
    HWND list = rowList({row(301, kBlSticky, 2), row(302, kBlSticky, 3)});
    blEnableCmd(list, 302, false);
    click(list, 1, 1);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(blGetSel(list), -1);
    // The neighbour must still act, which shows that disabling goes by command and not for the
    // whole list.
    click(list, 0, 0);
    std::vector<Posted> log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 301u);
    // Enabled again, the same button acts.
    blEnableCmd(list, 302, true);
    click(list, 1, 1);
    log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 302u);
}

TEST_F(Lists, ActsAtPress)
{
    HWND list = rowList({row(616, kBlAtPress | kBlDropMark | kBlCommand)});
    // No release is queued here: a kBlAtPress item posts its command on the press and must not
    // wait for the button to come up.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    std::vector<Posted> log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 616u);
    POINT s = {5, 6};
    ClientToScreen(list, &s);
    EXPECT_EQ(log[0].lp, static_cast<LPARAM>(MAKELPARAM(s.x, s.y)));
}

TEST_F(Lists, AutoRepeatTicksAndEnd)
{
    HWND list = rowList({row(101, kBlRepeat | kBlCommand)});
    blSetRepeatInterval(list, 30000);   // the ticks below are the only ones
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 12));   // a hold: moved off the press
    for (int i = 0; i < 5; ++i) PostMessageA(list, WM_TIMER, 1, 0);
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(20, 12));
    // The press finds the move, five ticks and the release already queued, in that order, and
    // works through them before it returns.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 12));
    std::vector<Posted> log = commands();
    ASSERT_EQ(log.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(log[i].lp, i + 1);
    // Ticks carry a running count from 1. The closing command carries the next count, 6, in the
    // low word and 1 in the high word, so a receiver can tell the end from a tick.
    EXPECT_EQ(log[5].lp, 6 + 0x10000);
    // A quick click: one command with 0.
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(2, 12));
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 12));
    log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 101u);
    EXPECT_EQ(log[0].lp, 0);
}

TEST_F(Lists, RightClickPostsTheAlternate)
{
    HWND list = rowList({row(2222, kBlSticky, -40, 1, 2223), row(301, kBlSticky)});
    click(list, 0, 0, WM_RBUTTONDOWN, WM_RBUTTONUP);
    std::vector<Posted> log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 2223u);
    // Here lParam holds the point in the list's own coordinates, neither the entry's type of -40
    // nor a screen position.
    EXPECT_EQ(log[0].lp, static_cast<LPARAM>(MAKELPARAM(12, 12)));
    click(list, 1, 1, WM_RBUTTONDOWN, WM_RBUTTONUP);   // no alternate: nothing
    EXPECT_TRUE(commands().empty());
}

TEST_F(Lists, DestroyingReportsToTheParent)
{
    HWND list = rowList({row(1, 2)}, 8);
    DestroyWindow(list);
    std::vector<Posted> log = commands();
    ASSERT_EQ(log.size(), 2u);
    // The area travels in the high word. With area 0 the 970 message is left out and only 914
    // arrives, as the second half checks.
    EXPECT_EQ(log[0].wp, static_cast<WPARAM>(MAKEWPARAM(970, 8)));
    EXPECT_EQ(log[1].wp, static_cast<WPARAM>(MAKEWPARAM(914, 8)));
    // By the time the log is read the window is gone, so the handle serves only to identify which
    // list it was.
    EXPECT_EQ(log[1].lp, reinterpret_cast<LPARAM>(list));
    HWND none = rowList({row(1, 2)}, 0);
    DestroyWindow(none);
    log = commands();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 914u);
}

TEST_F(Lists, ItemEdits)
{
    HWND list = rowList({row(1, 2), row(2, 2)});
    EXPECT_EQ(blAddItem(list, nullptr), 0);
    ToolEntry again = row(2, 2);
    again.objType = 77;
    // Adding a command that is already present counts as success but changes nothing: the count
    // stays 2 and the stored type stays 0, not 77.
    EXPECT_EQ(blAddItem(list, &again), 1);
    EXPECT_EQ(blGetCount(list), 2);
    ToolEntry copy;
    ASSERT_TRUE(blCopyItem(list, 1, &copy));
    EXPECT_EQ(copy.objType, 0);
    EXPECT_EQ(blAddItemParts(list, 3, 0, 2, 1, "x", "y", 0), 1);
    EXPECT_EQ(blFindCmd(list, 3), 2);
    EXPECT_EQ(blFindCmd(list, 0), -1);
    EXPECT_EQ(blRemoveItem(list, 42), 0);
    EXPECT_EQ(blEnableCmd(list, 42, false), 0);
    EXPECT_EQ(blEnableCmd(list, 3, false), 1);
    ASSERT_TRUE(blCopyItem(list, 2, &copy));
    EXPECT_EQ(copy.enabled, 0);
    blSetItemColor(list, 1, RGB(1, 2, 3));
    ASSERT_TRUE(blCopyItem(list, 0, &copy));
    EXPECT_EQ(copy.colour, static_cast<int32_t>(RGB(1, 2, 3)));
    EXPECT_TRUE(copy.flags & kBlColour);
    // Makes the allocation needed to grow the list fail. The add must then return 0 with the three
    // items intact, and the failure is switched off before the next edits.
    gmFailAfter(1);
    ToolEntry grown = row(9, 2);
    EXPECT_EQ(blAddItem(list, &grown), 0);
    gmFailAfter(0);
    EXPECT_EQ(blGetCount(list), 3);
    EXPECT_EQ(blRemoveItem(list, 1), 1);
    // Removing item 0 moves the later ones down, so command 2 is now at index 0 and command 3 at
    // index 1.
    EXPECT_EQ(blFindCmd(list, 2), 0);
    EXPECT_EQ(blTruncate(list, 1), 1);
    EXPECT_EQ(blGetCount(list), 1);
    RECT r;
    // The lookup is by command, not index: one item is left, yet 2 is found, while 3 went with the
    // truncation.
    EXPECT_EQ(blGetItemRect(list, 2, &r), 1);
    EXPECT_EQ(blGetItemRect(list, 3, &r), 0);
}

TEST_F(Lists, BadInputs)
{
    HWND empty = blCreate(host, nullptr, 2, nullptr, 1, nullptr, 0, 24, 24, false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(blGetItems(empty), nullptr);
    EXPECT_EQ(blGetCount(empty), 0);
    EXPECT_EQ(blGetSel(nullptr), -1);
    // The host is a real window but no button list, and it has to count as empty.
    EXPECT_EQ(blGetCount(host), 0);
    EXPECT_EQ(blHitTest(nullptr, 1, 1), -1);
    MsgRecorder rec;
    // This value is no window handle, so creation fails: the caller gets null and the user one
    // message box, which the recorder collects.
    HWND bad = blCreate(reinterpret_cast<HWND>(0x4321), nullptr, 2, nullptr, 1, nullptr, 0, 24, 24, false);
    EXPECT_EQ(bad, nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "Can not create button list window");
    EXPECT_EQ(rec.boxes()[0].caption, "");
    EXPECT_EQ(rec.boxes()[0].type, static_cast<unsigned>(MB_OK));
}

TEST(ToolTables, RowsAndStandardChoice)
{
    EXPECT_EQ(kDrawToolsCount, 23);
    EXPECT_EQ(kStdToolsCount, 22);
    EXPECT_EQ(kStdToolsSmallCount, 11);
    EXPECT_EQ(kEditToolsCount, 17);
    EXPECT_EQ(kArrangeToolsCount, 36);
    EXPECT_EQ(kTextToolsCount, 7);
    EXPECT_EQ(kMoreToolsCount, 26);
    int n = 0;
    // The screen width picks the table: 640 gets the 11 short rows, 1024 the full 22. The row
    // count comes back through n.
    const ToolEntry* small = tboxStandardTable(640, &n);
    ASSERT_EQ(n, 11);
    EXPECT_STREQ(small[0].tip, "Open");
    EXPECT_EQ(small[4].command, 616);
    EXPECT_STREQ(small[4].tip, "Select Page");
    const ToolEntry* wide = tboxStandardTable(1024, &n);
    ASSERT_EQ(n, 22);
    EXPECT_STREQ(wide[0].tip, "Open Favorite");
    EXPECT_EQ(wide[6].command, 625);
    // Rows are checked by position, so inserting a tool ahead of one of them breaks these lines
    // even when the tool itself is unchanged.
    EXPECT_EQ(kDrawTools[9].flags, 0x201);
    EXPECT_EQ(kDrawTools[14].objType, -40);
    EXPECT_EQ(kDrawTools[14].altCommand, 2223);
}

TEST_F(Lists, EditToolPalette)
{
    EXPECT_EQ(tboxEnableTool(401, true), 0);   // no palette yet
    RECT r = {0, 0, 30, 500};
    HWND list = blCreate(host, nullptr, 8, &r, 0xC000, kEditTools, kEditToolsCount, 24, 24, true);
    ASSERT_NE(list, nullptr);
    // The tbox calls take no window and work on the one registered here.
    tboxSetWnd(list);
    EXPECT_EQ(tboxAddTool(210, 0, 0x8, 1, "reshape", "Reshape", 0), 1);
    // The repeated add reports success again, but the count below grows by only one.
    EXPECT_EQ(tboxAddTool(210, 0, 0x8, 1, "reshape", "Reshape", 0), 1);
    EXPECT_EQ(blGetCount(list), kEditToolsCount + 1);
    EXPECT_EQ(tboxRemoveTool(999), 0);
    EXPECT_EQ(blGetCount(list), kEditToolsCount + 1);
    tboxSelectTool(402);
    EXPECT_EQ(blGetSel(list), 1);
    tboxSelectTool(12345);
    EXPECT_EQ(blGetSel(list), -1);
    EXPECT_EQ(tboxEnableTool(401, true), 1);
    ToolEntry e;
    ASSERT_TRUE(blCopyItem(list, 10, &e));
    EXPECT_EQ(e.enabled, 1);
    DestroyWindow(list);
    // The registered window is shared state that outlives the fixture. Left in place it would name
    // a destroyed list, and the first check of this test relies on there being none.
    tboxSetWnd(nullptr);
}
