// The thumbnail grid window: its data block, geometry, moving, deleting,
// undo, drops between grids, the result block and closing.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "store/gw.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds a block of 4-byte elements, which is the element size the tests pass to gwSetElements.
GmHandle ints(std::vector<int32_t> v)
{
    return gmFromBytes(v.data(), static_cast<int32_t>(v.size() * 4));
}

// The elements live in a block of their own, reached through a handle in the data block, so both
// are locked while the values are copied out.
std::vector<int32_t> order(GmHandle data)
{
    GmLock<GwData> d(data);
    std::vector<int32_t> out;
    GmLock<int32_t> p(d->elements);
    for (int32_t i = 0; i < d->count; ++i) out.push_back(p.get()[i]);
    return out;
}

std::vector<int32_t> resultOrder(GmHandle result)
{
    GmLock<GwResult> r(result);
    std::vector<int32_t> out;
    GmLock<int32_t> p(r->elements);
    for (int32_t i = 0; i < r->count; ++i) out.push_back(p.get()[i]);
    return out;
}

// The eight colours all differ, so one pixel is enough to tell which element a cell shows.
COLORREF kColours[8] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 200, 0),
                        RGB(0, 200, 200), RGB(200, 0, 200), RGB(120, 60, 0), RGB(90, 90, 90)};

// The colour follows the element's value, not its index, so it travels with the element when the
// order changes. The mask keeps the table index within 0..7. The 6-pixel inset leaves the edge of
// the cell unpainted, which is why tests probe cell centres.
void drawColour(HWND, HDC dc, const RECT* cell, GmHandle elements, int32_t index)
{
    GmLock<int32_t> p(elements);
    RECT r = *cell;
    InflateRect(&r, -6, -6);
    HBRUSH b = CreateSolidBrush(kColours[p.get()[index] & 7]);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Data block without a window: elements 0 to 4, 4 bytes each, with index 4 selected. Tests that
// delete or make a result rely on that selection.
struct GridData : testing::Test {
    GmHandle data = nullptr;
    void SetUp() override
    {
        data = gwNewData(nullptr, 0, 7);
        gwSetElements(data, ints({0, 1, 2, 3, 4}), 5, 4, 4);
    }
    void TearDown() override { gwFreeData(data); }
};

// Owner windows that collect the commands posted to them.
std::vector<MSG> drain(HWND w)
{
    std::vector<MSG> out;
    MSG m;
    while (PeekMessageA(&m, w, 0, 0, PM_REMOVE)) {
        // Windows keeps reporting WM_PAINT until the window's update region is empty, even with
        // PM_REMOVE. Without the ValidateRect this loop would not end.
        if (m.message == WM_PAINT) {
            ValidateRect(w, nullptr);
            continue;
        }
        out.push_back(m);
    }
    return out;
}

// Dispatches what is queued for any window of this thread and returns once the queue is empty.
// Unlike drain, it lets the window procedures act on the messages.
void pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

struct GridWindow : testing::Test {
    HWND owner = nullptr;
    void SetUp() override
    {
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        // Destroying the owner also destroys popups it still owns. This comes before gwUnregister,
        // because Windows refuses to unregister a class that still has windows.
        DestroyWindow(owner);
        gwUnregister(GetModuleHandleA(nullptr));
    }
    // Element values equal their starting indices. The data block is filled completely before
    // gwCreate gets it. Cells are 60 x 60 with bounds 40 and 200, and the owner is told of a
    // double click by 5000, of closing by 5001 and of applying by 5003.
    HWND grid(int n, int32_t flags, int16_t kind, const RECT& r, bool popup = true)
    {
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i) v.push_back(i);
        GmHandle d = gwNewData(owner, flags, kind);
        gwSetCallbacks(d, nullptr, nullptr, drawColour);
        gwSetElements(d, ints(v), n, 4, 0);
        gwSetCellBounds(d, 60, 60, 40, 200);
        gwSetCommands(d, 5000, 5001, 5003);
        return gwCreate(owner, &r, "grid", popup, 0, d);
    }
};
}  // namespace

TEST(GridBlock, NewDataHoldsItsDefaults)
{
    // The owner is a made-up handle that is only stored and compared, so no real window is needed.
    GmHandle h = gwNewData(reinterpret_cast<HWND>(0x1234), 9, 3);
    ASSERT_EQ(gmSize(h), 116u);   // 114 rounded up to a multiple of 4
    {
        GmLock<GwData> d(h);
        EXPECT_EQ(d->size, 114);
        EXPECT_EQ(d->kind, 3);
        EXPECT_EQ(d->cellW, 120);
        EXPECT_EQ(d->cellH, 120);
        EXPECT_EQ(d->margin, 8);
        EXPECT_EQ(d->selected, -1);
        EXPECT_EQ(d->flags, 9);
        EXPECT_EQ(d->owner, reinterpret_cast<HWND>(0x1234));
    }
    gwFreeData(h);
    int32_t w = 0, hh = 0;
    // The data block is already freed, so this size comes from state shared between grids.
    gwGetCellSize(&w, &hh);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(hh, 120);
}

TEST_F(GridData, LayoutAndCells)
{
    gwSetCellBounds(data, 100, 100, 50, 300);
    // Columns count whole cells and rows also count a partly visible one, each at least 1: 399 /
    // 100 gives 3 columns, and 201 / 100 rounds up to 3 rows.
    const struct { int32_t w, h, cols, rows; } cases[] = {
        {300, 250, 3, 3}, {400, 200, 4, 2}, {50, 50, 1, 1}, {0, 0, 1, 1}, {399, 201, 3, 3}};
    for (const auto& c : cases) {
        gwdLayout(data, c.w, c.h);
        GmLock<GwData> d(data);
        EXPECT_EQ(d->columns, c.cols) << c.w;
        EXPECT_EQ(d->rows, c.rows) << c.h;
    }
    // The loop left the layout of its last case, so it is set again. With 3 columns, element 4
    // falls in column 1 of row 1, at 100, 100.
    gwdLayout(data, 300, 250);
    RECT r;
    ASSERT_TRUE(gwdCellRect(data, 4, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right, 200);
    EXPECT_FALSE(gwdCellRect(data, 5, &r));
    EXPECT_EQ(gwdHit(data, POINT{150, 150}), 4);
    // The point lies in column 2 of row 1, which would be index 5. There are only 5 elements, so
    // the cell is empty and the answer is -1.
    EXPECT_EQ(gwdHit(data, POINT{250, 150}), -1);
    EXPECT_EQ(gwdHit(data, POINT{10, 10}), 0);
}

TEST_F(GridData, MovingFourOntoZero)
{
    // Moving an element onto itself is refused. The move that follows shifts 0 to 3 up one place,
    // and the selection goes with the moved element to index 0.
    EXPECT_FALSE(gwdMove(data, 4, 4));
    EXPECT_TRUE(gwdMove(data, 4, 0));
    EXPECT_EQ(order(data), (std::vector<int32_t>{4, 0, 1, 2, 3}));
    GmLock<GwData> d(data);
    EXPECT_EQ(d->selected, 0);
    EXPECT_EQ(d->modified, 1);
    EXPECT_NE(d->undo, nullptr);
}

// The deleted element is the selected one, index 4. Since no element follows it, the selection
// falls back to the new last index, 3.
TEST_F(GridData, DeletingTheLastOfFiveSelectsThree)
{
    EXPECT_EQ(gwdDelete(data), 1);
    EXPECT_EQ(order(data), (std::vector<int32_t>{0, 1, 2, 3}));
    {
        GmLock<GwData> d(data);
        EXPECT_EQ(d->selected, 3);
        EXPECT_EQ(d->count, 4);
    }
    EXPECT_TRUE(gwdUndo(data));
    EXPECT_EQ(order(data), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // Undo goes back a single step, so a second call finds nothing to restore.
    EXPECT_FALSE(gwdUndo(data));
    // Modified stays after an undo.
    GmLock<GwData> d(data);
    EXPECT_EQ(d->modified, 1);
}

TEST_F(GridData, ReadOnlyRefusesDelete)
{
    {
        GmLock<GwData> d(data);
        d->flags = kGwReadOnly;
    }
    EXPECT_EQ(gwdDelete(data), 0);
    EXPECT_EQ(order(data).size(), 5u);
}

TEST_F(GridData, ResultBlockIs30BytesAndFreed)
{
    GmHandle r = gwdMakeResult(data, reinterpret_cast<HWND>(0x88));
    ASSERT_NE(r, nullptr);
    {
        GmLock<GwResult> p(r);
        EXPECT_EQ(p->size, 30);
        EXPECT_EQ(p->marker, -1);
        EXPECT_EQ(p->tag, 65535);
        EXPECT_EQ(p->grid, reinterpret_cast<HWND>(0x88));
        EXPECT_EQ(p->count, 5);
        EXPECT_EQ(p->selected, 4);
    }
    EXPECT_EQ(resultOrder(r), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    const int32_t before = gmLiveBlocks();
    gwFreeResult(r);
    // A result is two blocks, the header and its own copy of the element list, and gwFreeResult
    // releases both.
    EXPECT_EQ(gmLiveBlocks(), before - 2);
    gwFreeResult(nullptr);
}

TEST_F(GridWindow, OneElementDeleteShowsTheMessage)
{
    HWND g = grid(1, 0, 1, RECT{0, 0, 300, 300});
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(gwIsGridWin(g));
    // The recorder has to be in place before the key is sent, because SendMessage handles the key,
    // message box included, before it returns.
    MsgRecorder rec;
    SendMessageA(g, WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "You can not delete the last object.");
    EXPECT_EQ(gwGetCount(g), 1);
    DestroyWindow(g);
}

TEST_F(GridWindow, DraggingFourOntoZeroWithPostedMouse)
{
    // 8 coloured cells of 60 pixels, 4 to a row.
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    owner = host;
    std::vector<int32_t> v = {0, 1, 2, 3, 4, 5, 6, 7};
    GmHandle d = gwNewData(host, 0, 1);
    gwSetCallbacks(d, nullptr, nullptr, drawColour);
    gwSetElements(d, ints(v), 8, 4, 0);
    gwSetCellBounds(d, 60, 60, 40, 200);
    // Four cells of 60 pixels need 240. The scroll bar's width is added so that four columns still
    // fit if one is shown.
    const RECT r = {0, 0, 240 + GetSystemMetrics(SM_CXVSCROLL), 240};
    HWND g = gwCreate(host, &r, "", false, 0, d);
    ASSERT_NE(g, nullptr);
    // Pending paint messages must be dispatched before pixels can be read back.
    pump();
    // The cells show their colours.
    HDC dc = GetDC(g);
    EXPECT_EQ(GetPixel(dc, 30, 30), kColours[0]);
    EXPECT_EQ(GetPixel(dc, 30, 90), kColours[4]);
    ReleaseDC(g, dc);
    // Element 4 is at (0, 60): press there, move to element 0 and release.
    PostMessageA(g, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 40));
    PostMessageA(g, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 30));
    PostMessageA(g, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    // The press is sent last, though it comes first in the drag. The moves and the release are
    // already queued, so a loop that reads the mouse while handling the press finds them and can
    // finish.
    SendMessageA(g, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 90));
    pump();
    GmHandle result = gwMakeResult(g);
    EXPECT_EQ(resultOrder(result), (std::vector<int32_t>{4, 0, 1, 2, 3, 5, 6, 7}));
    gwFreeResult(result);
    EXPECT_EQ(gwGetSelected(g), 0);
    EXPECT_TRUE(gwIsModified(g));
    dc = GetDC(g);
    EXPECT_EQ(GetPixel(dc, 30, 30), kColours[4]);
    EXPECT_EQ(GetPixel(dc, 90, 30), kColours[0]);
    ReleaseDC(g, dc);
    DestroyWindow(host);
}

TEST_F(GridWindow, DropsOnlyOntoSameKindAndWritable)
{
    HWND a = grid(3, 0, 1, RECT{0, 0, 300, 300});
    HWND same = grid(2, 0, 1, RECT{320, 0, 620, 300});
    HWND other = grid(2, 0, 2, RECT{0, 320, 300, 620});
    HWND locked = grid(2, kGwReadOnly, 1, RECT{320, 320, 620, 620});
    // Clears what creating the window posted, so the later drain sees only what came after.
    drain(same);
    EXPECT_FALSE(gwDropOnto(a, other, 1));
    EXPECT_FALSE(gwDropOnto(a, locked, 1));
    EXPECT_EQ(gwGetCount(other), 2);
    EXPECT_EQ(gwGetCount(locked), 2);
    EXPECT_TRUE(gwDropOnto(a, same, 2));
    EXPECT_EQ(gwGetCount(same), 3);
    // The source keeps its 3 elements: a drop onto another grid copies and does not move.
    EXPECT_EQ(gwGetCount(a), 3);
    EXPECT_TRUE(gwIsModified(same));
    bool apply = false;
    // The target grid posts command 3004 to itself. Draining takes it off the queue without
    // dispatching, so nothing acts on it.
    for (const MSG& m : drain(same)) apply = apply || (m.message == WM_COMMAND && LOWORD(m.wParam) == 3004);
    EXPECT_TRUE(apply);
    for (HWND w : {a, same, other, locked}) DestroyWindow(w);
}

// A modified grid asks before closing. Cancel leaves the window open, while Yes posts the apply
// command and then the closed command to the owner.
TEST_F(GridWindow, CloseAsksToApplyAndPostsTheCloseCommand)
{
    HWND g = grid(3, 0, 1, RECT{0, 0, 300, 300});
    gwSetModified(g);
    MsgRecorder rec;
    rec.answer(IDCANCEL);
    SendMessageA(g, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(g));
    EXPECT_EQ(rec.last().text, "Apply the changes?");
    // Empties the owner's queue so that the exact count of 2 further down covers the second close
    // alone.
    drain(owner);
    rec.answer(IDYES);
    SendMessageA(g, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(g));
    std::vector<MSG> got = drain(owner);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(LOWORD(got[0].wParam), 5003);   // apply, with its result
    EXPECT_EQ(LOWORD(got[1].wParam), 5001);   // closed
    // The result travels in lParam and belongs to whoever receives the command, so the test frees
    // it.
    gwFreeResult(reinterpret_cast<GmHandle>(got[0].lParam));
}

TEST_F(GridWindow, GridSizeBounds)
{
    HWND g = grid(3, 0, 1, RECT{0, 0, 300, 300});
    MsgRecorder rec;
    // One command uses both steps. 30 is below the lower bound and brings up the message, then the
    // dialog takes a second entry. 40 is the bound itself and is accepted.
    DialogDriver driver({dlgSetPress(100, "30", 999), dlgSetPress(100, "40", 999)});
    SendMessageA(g, WM_COMMAND, kGwCmdGridSize, 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Grid size must be within 40 and 200");
    {
        GmLock<GwData> d(gwGetData(g));
        EXPECT_EQ(d->cellW, 40);
        EXPECT_EQ(d->cellH, 40);
        // The margin is a tenth of the cell size, but at least 3, stored as a negative: 40 / 10 =
        // 4 gives -4.
        EXPECT_EQ(d->margin, -4);   // 40 / 10 is at least 3
    }
    int32_t w = 0, h = 0;
    gwGetCellSize(&w, &h);
    EXPECT_EQ(w, 40);
    // The chosen size outlives the window and becomes the default for new data blocks. It is put
    // back to 120 for tests that expect that value.
    gwSetCellSize(120, 120);
    DestroyWindow(g);
}

TEST_F(GridWindow, DoubleClickPostsTheResultToTheOwner)
{
    HWND g = grid(3, kGwCloseOnDbl, 1, RECT{0, 0, 300, 300});
    gwSetSelected(g, 2);
    drain(owner);
    // With 60-pixel cells, x = 130 lies in column 2 (130 / 60 = 2), so the click hits element 2,
    // the one selected above.
    SendMessageA(g, WM_LBUTTONDBLCLK, 0, MAKELPARAM(130, 10));
    std::vector<MSG> got = drain(owner);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(LOWORD(got[0].wParam), 5000);
    GmHandle r = reinterpret_cast<GmHandle>(got[0].lParam);
    {
        GmLock<GwResult> p(r);
        EXPECT_EQ(p->selected, 2);
        EXPECT_EQ(p->grid, g);
    }
    gwFreeResult(r);
    // drain(owner) took only the owner's messages. The grid closes once its own remaining messages
    // are dispatched, so the window is checked after this.
    pump();
    EXPECT_FALSE(IsWindow(g));
}
