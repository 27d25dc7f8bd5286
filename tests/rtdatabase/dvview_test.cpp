// DataView windows over real record databases: the view of a path, titles,
// cascading, the record-number column, keys and the record hand-over, the
// layout file beside the database, temporary databases, load errors and
// reloading after a write from elsewhere.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/mnu.h"
#include "foundation/wnd.h"
#include "fillin/fishooks.h"
#include "fillin/fislogextra.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvcart.h"
#include "workspace/ovw.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/rtdatabase/rdbtest_pump.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// The tests count on this order and content: slots 0 to 2, with Customer, Qty and Note as columns
// 0, 1 and 2. Qty is the numeric one, which the menu and copy tests need.
std::vector<Row> viewThreeRows()
{
    return {{"First", "Harbour", "3", "n1"}, {"Second", "Alder", "4", "n2"}, {"Third", "Zed", "5", "n3"}};
}

std::string viewTitleOf(HWND w)
{
    char t[400] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

// The transfer packets a window receives by 9211, their record names.
std::vector<std::string> gReceived;
// The page window's own procedure, kept both to pass other messages on and to put it back in
// TearDown.
WNDPROC gPageProc = nullptr;
// Stands in front of the page window's procedure. The packet belongs to the receiver once it
// arrives, so it is freed here whether or not it could be read, and the message stops here so that
// no second handler gets a freed handle.
LRESULT CALLBACK receiver(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == 9211) {
        char name[32] = "";
        GmHandle xfer = reinterpret_cast<GmHandle>(lp);
        if (rcdReadXfer(xfer, nullptr, nullptr, nullptr, name)) gReceived.push_back(name);
        rcdFreeXfer(xfer);
        return 0;
    }
    return CallWindowProcA(gPageProc, w, msg, wp, lp);
}

// Gives each test a fresh database of three records and a page window whose incoming packets are
// recorded. The hooks are a member and the database is deleted in TearDown, so the hooks outlive
// it.
class DvView : public ::testing::Test {
protected:
    void SetUp() override
    {
        gReceived.clear();
        db = new OrderDb(viewThreeRows());
        gPageProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(db->view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(receiver)));
    }
    // Views go from the end of the list, so the remaining indexes stay valid as it shrinks.
    // Messages still queued are pumped while the receiver is in place, which lets it free late
    // packets; then the page window gets its procedure back before the database goes.
    void TearDown() override
    {
        for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
        pumpAll();
        SetWindowLongPtrA(db->view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPageProc));
        delete db;
    }
    // Used for the first opening and for reopening alike: with a view of the path still open it
    // returns that window, after a close it makes a new one that reads the layout file.
    HWND show() { return dvShowDb(db->host, db->view, db->path.c_str()); }
    // Swaps the last three characters of the database path for "DVE", so the path must end in a
    // three-letter extension.
    std::string layout() const
    {
        std::string p = db->path;
        return p.substr(0, p.size() - 3) + "DVE";
    }
    DbHooks hooks;
    OrderDb* db = nullptr;
};
}  // namespace

TEST_F(DvView, ThePathsViewIsReusedAndSitsAtTheWorkAreasBottomRight)
{
    HWND v = show();
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(v, show());
    EXPECT_EQ(1, dvListCount());
    EXPECT_EQ(v, dvFindByDbPath(db->path.c_str()));
    EXPECT_EQ("DataView - " + db->path, viewTitleOf(v));
    EXPECT_TRUE(dvIsDataView(v));
    EXPECT_EQ(db->view, dvGetOwner(v));
    EXPECT_EQ(9211, dvGetXferCommand(v));
    RECT r, area;
    GetWindowRect(v, &r);
    wndGetWorkArea(&area);
    // With no size given the view is 500 by 260, so its top left corner is the work area's bottom
    // right less those amounts.
    EXPECT_EQ(area.right - 500, r.left);
    EXPECT_EQ(area.bottom - 260, r.top);
    EXPECT_EQ(500, r.right - r.left);
    EXPECT_EQ(260, r.bottom - r.top);
    DvRef d(v);
    EXPECT_EQ(3, d->rowCount);
    EXPECT_EQ(6, d->columnCount);
    EXPECT_EQ(0x0002, d->flags);
}

TEST_F(DvView, ViewsOnOneRectangleStandAScrollBarWidthApart)
{
    const RECT r = {100, 100, 400, 300};
    // The width of a vertical scroll bar is the step both across and down.
    const LONG step = GetSystemMetrics(SM_CXVSCROLL);
    // The same rectangle is asked for three times. The second view steps past the first and the
    // third past both, so their left edges are 100, 100 + step and 100 + 2 step, with the width
    // kept.
    HWND a = dvCreateDataView(db->view, "DataView", 0, &r, 9211);
    HWND b = dvCreateDataView(db->view, "DataView", 0, &r, 9211);
    HWND c = dvCreateDataView(db->view, "DataView", 0, &r, 9211);
    RECT ra, rb, rc;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetWindowRect(c, &rc);
    EXPECT_EQ(100, ra.left);
    EXPECT_EQ(100 + step, rb.left);
    EXPECT_EQ(100 + step, rb.top);
    EXPECT_EQ(100 + 2 * step, rc.left);
    EXPECT_EQ(100 + 2 * step, rc.top);
    EXPECT_EQ(300, rc.right - rc.left);
    // A rectangle that a step pushes below the work area jumps to the top.
    RECT area;
    wndGetWorkArea(&area);
    // Its bottom already lies on the work area's bottom, so one step down would leave the area.
    // The view d is made to occupy this place, since the rectangle moves on account of a view
    // standing there. The left edge still takes its step while the top becomes 0.
    const RECT low = {200, area.bottom - 200, 500, area.bottom};
    HWND d = dvCreateDataView(db->view, "DataView", 0, &low, 9211);
    RECT moved = low;
    dvCascadeRect(&moved);
    EXPECT_EQ(0, moved.top);
    EXPECT_EQ(200 + step, moved.left);
    DestroyWindow(d);
}

TEST_F(DvView, TitlesNameTheClassAndThePath)
{
    HWND v = show();
    RECT r = {0, 0, 400, 260};
    HWND cart = dvCreateCart(db->view, "Shopping Cart", &r, 9211);
    ASSERT_NE(nullptr, cart);
    // The cart opens the same path while the ordinary view still shows it; both windows exist side
    // by side.
    ASSERT_EQ(1, dvOpenDbFile(cart, db->path.c_str()));
    EXPECT_EQ("Shopping Cart - " + db->path, viewTitleOf(cart));
    EXPECT_TRUE(dvIsCart(cart));
    // A custom title replaces the whole caption, path included, and takes the menu bar away with
    // it.
    dvSetCustomTitle(v, "Search Result");
    EXPECT_EQ("Search Result", viewTitleOf(v));
    EXPECT_EQ(nullptr, GetMenu(v));
}

TEST_F(DvView, TheNumberColumnIsThreeOrFourFivesWide)
{
    HWND v = show();
    HDC dc = GetDC(v);
    // The expected width is measured here with a font built like the view's, since pixel widths
    // depend on the display. The negative height asks for a character height, not a cell height.
    LOGFONTA f = {};
    f.lfHeight = -12;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = ANSI_CHARSET;
    f.lfQuality = ANTIALIASED_QUALITY;
    strcpy(f.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&f);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE three, four;
    GetTextExtentPoint32A(dc, "555", 3, &three);
    GetTextExtentPoint32A(dc, "5555", 4, &four);
    // The font must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(v, dc);
    {
        DvRef d(v);
        EXPECT_EQ(three.cx, d->numberWidth);
    }
    // Twelve rows of a search result: four fives.
    for (int i = 0; i < 9; ++i) {
        // Nine records on top of the three make twelve: two digits and two more give four fives.
        GmHandle img = rcdEmptyImage(db->formId);
        EXPECT_EQ(1, rcdDbAppend(db->view, db->lib, img, ("more" + std::to_string(i)).c_str()));
        gmFree(img);
    }
    // Appending goes to the file alone; the view's row count and number width follow when it
    // reloads.
    dvReload(v);
    DvRef d(v);
    EXPECT_EQ(12, d->rowCount);
    EXPECT_EQ(four.cx, d->numberWidth);
}

TEST_F(DvView, DownDownEnterHandsTheSecondRecordToThePageWindow)
{
    MsgRecorder boxes;
    HWND v = show();
    // With no row selected the first Down goes to row 0, and the second one to row 1, which is
    // "Second".
    SendMessageA(v, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(v, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(1, dvGetSelRow(v));
    SendMessageA(v, WM_KEYDOWN, VK_RETURN, 0);
    // The packet may still be in the message queue when the key returns, so the queue is run
    // before the names are compared.
    pumpAll();
    EXPECT_EQ(std::vector<std::string>{"Second"}, gReceived);
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(DvView, KeysMoveTheSelectionAndBeepAtTheEnds)
{
    MsgRecorder boxes;
    HWND v = show();
    SendMessageA(v, WM_KEYDOWN, VK_UP, 0);   // from no row: the last visible row
    EXPECT_EQ(2, dvGetSelRow(v));
    SendMessageA(v, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(2, dvGetSelRow(v));
    // The beep count runs through the whole test: one for Down on the last row, a second for Up on
    // the first, a third for Left from the first column. A key that hits an end leaves the
    // selection as it was.
    EXPECT_EQ(1u, boxes.beeps());
    SendMessageA(v, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(0, dvGetSelRow(v));
    SendMessageA(v, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(2u, boxes.beeps());
    SendMessageA(v, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(2, dvGetSelRow(v));
    // Right turns a whole-row selection into a cell of the same row.
    SendMessageA(v, WM_KEYDOWN, VK_RIGHT, 0);   // a cell of the first column
    EXPECT_EQ(0, dvGetSelColumn(v));
    EXPECT_EQ(2, dvGetSelRow(v));
    SendMessageA(v, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(3u, boxes.beeps());
    SendMessageA(v, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(-1, dvGetSelRow(v));
    EXPECT_EQ(-1, dvGetSelColumn(v));
    SendMessageA(v, WM_KEYDOWN, VK_RETURN, 0);   // Enter without a row: nothing
    pumpAll();
    EXPECT_TRUE(gReceived.empty());
    // Escape and Enter have added nothing to the three beeps noted above.
    EXPECT_EQ(3u, boxes.count());
}

TEST_F(DvView, SelectRecordWithoutARowAsksForOne)
{
    MsgRecorder boxes;
    HWND v = show();
    SendMessageA(v, WM_COMMAND, 3015, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_STREQ("Must highlight a record first", boxes.last().text.c_str());
    // The type also carries the button bits, so the icon is tested as a mask and not by equality.
    EXPECT_TRUE(boxes.last().type & MB_ICONINFORMATION);
}

TEST_F(DvView, TheLayoutFileKeepsWidthsButNotTheTimeColumnsOrRunFlags)
{
    HWND v = show();
    int32_t def;
    {
        // Widths are put straight into the instance, as a user's column drags would leave them.
        // The inner block ends the references before messages go to the window again.
        DvRef d(v);
        def = d->defaultWidth;
        d->nameWidth = 150;
        d->timeWidth = 33;
        GmLock<DvColumn> c(d->columns);
        c.get()[1].width = 222;
    }
    dvSetTemporary(v, true);
    dvSetTemporary(v, false);
    {
        DvRef d(v);
        // One bit that must not reach the file and one that must: the flags word 0x0026 is
        // expected back as 0x0006, both on disk and in the reopened view.
        d->flags |= 0x0020 | 0x0004;
    }
    // WM_CLOSE takes the path that saves the layout, which DestroyWindow alone does not send.
    // SendMessageA returns after the close is done, so the file can be read at once.
    SendMessageA(v, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(v));
    EXPECT_TRUE(flExists(db->path.c_str()));
    const Bytes file = fileBytes(layout());
    // A head of 40 bytes and the instance of 232 make 272; at least a block head of 6 must follow.
    ASSERT_GE(file.size(), 272u + 6u);
    EXPECT_EQ(0, memcmp(file.data() + 16, "DATAVIEW", 8));
    EXPECT_EQ(232, get32(file, 40));
    // Offset 134 counts from the instance's start at 40. The read takes four bytes, so the upper
    // half, which belongs to the next value, is masked off.
    EXPECT_EQ(0x0006, get32(file, 40 + 134) & 0xFFFF);
    v = show();
    DvRef d(v);
    EXPECT_EQ(150, d->nameWidth);
    // The 33 set before closing is gone: the time column starts from the default width on each
    // opening.
    EXPECT_EQ(def, d->timeWidth);
    EXPECT_EQ(0x0006, d->flags);
    GmLock<DvColumn> c(d->columns);
    EXPECT_EQ(222, c.get()[1].width);
}

TEST_F(DvView, ALayoutFileOfAnotherFormIsDeleted)
{
    HWND v = show();
    SendMessageA(v, WM_CLOSE, 0, 0);
    Bytes file = fileBytes(layout());
    ASSERT_GT(file.size(), 300u);
    // The FormID follows the head and the instance, at 40 + 232 = 272. One flipped byte is enough
    // for the stored form to differ from the database's.
    file[272 + 80] ^= 0x55;   // a byte of the stored FormID
    putFile(layout(), file);
    v = show();
    EXPECT_FALSE(flExists(layout().c_str()));
    DvRef d(v);
    // With the layout refused, the columns are built from the form again, six of them.
    EXPECT_EQ(6, d->columnCount);
}

TEST_F(DvView, MetricsOutOfRangeAreMeasuredAgain)
{
    HWND v = show();
    int32_t rowHeight;
    {
        DvRef d(v);
        rowHeight = d->rowHeight;
    }
    SendMessageA(v, WM_CLOSE, 0, 0);
    Bytes file = fileBytes(layout());
    // These offsets count from the instance at 40. One value is too small, one too large and one
    // negative, so both limits of the range check are hit.
    put32(file, 40 + 104, 0);        // row height 0
    put32(file, 40 + 80, 5000);      // line height past 1000
    put32(file, 40 + 88, -3);        // name width below 1
    // 16 is the font's place in the instance and 28 the face name's place in LOGFONTA, after five
    // LONGs and eight bytes. All 32 characters are filled, so a string read would run past the
    // field unless the loader ends it.
    for (int i = 0; i < 32; ++i) file[40 + 16 + 28 + i] = 'A';   // a face without its NUL
    putFile(layout(), file);
    v = show();
    DvRef d(v);
    EXPECT_GE(d->rowHeight, 1);
    EXPECT_LE(d->rowHeight, 1000);
    // The name column has no text to be measured by, so a bad width falls back to the default one.
    EXPECT_EQ(d->defaultWidth, d->nameWidth);
    EXPECT_EQ(0, d->font.lfFaceName[31]);
    // UpdateWindow paints before it returns, so the corrected metrics go through a real paint
    // inside this test.
    InvalidateRect(v, nullptr, TRUE);
    UpdateWindow(v);
    (void)rowHeight;
}

TEST_F(DvView, OnlyADatabaseThisRunMadeTemporaryIsDeletedOnClose)
{
    // A layout file claiming the database temporary does not make it so.
    HWND v = show();
    SendMessageA(v, WM_CLOSE, 0, 0);
    Bytes file = fileBytes(layout());
    // The flags word in the file gets the temporary bit 0x8000 beside the usual 0x0002; loading
    // must drop it again.
    put16(file, 40 + 134, 0x8002);
    putFile(layout(), file);
    v = show();
    EXPECT_FALSE(dvIsTemporary(v));
    SendMessageA(v, WM_CLOSE, 0, 0);
    EXPECT_TRUE(flExists(db->path.c_str()));
    // The temporary bit set on a database opened by path does not make it
    // deletable either.
    v = show();
    dvSetTemporary(v, true);
    EXPECT_TRUE(dvIsTemporary(v));
    SendMessageA(v, WM_CLOSE, 0, 0);
    EXPECT_TRUE(flExists(db->path.c_str()));
    // Made as a temporary in this run: the database and its layout go.
    dvAddTemporaryPath(db->path.c_str());
    v = show();
    // Deletion takes both marks: the path noted by this run and the bit on the view. The rounds
    // before had at most the bit, and the file stayed.
    dvSetTemporary(v, true);
    SendMessageA(v, WM_CLOSE, 0, 0);
    EXPECT_FALSE(flExists(db->path.c_str()));
    EXPECT_FALSE(flExists(layout().c_str()));
}

TEST_F(DvView, ADatabaseThatDoesNotLoadEmptiesTheView)
{
    MsgRecorder boxes;
    Bytes file = fileBytes(db->path);
    const size_t hdr = OrderDb::hdrAt(file);
    // Damaged before a view opens the file, so the very first load meets the bad length.
    put32(file, hdr, 9999999);   // the directory's length lies
    putFile(db->path, file);
    HWND v = dvCreateDataView(db->view, "DataView", 0, nullptr, 9211);
    // The view is created without a database and then given a copy of its own library handle with
    // the path set, which reaches the load through dvAttachDb and not through dvShowDb.
    GmHandle lib = olbDupLib(dvGetDb(v));
    lib = olbSetPath(lib, db->path.c_str());
    dvAttachDb(v, lib);
    pumpAll();
    // Other boxes may come before it, so the test asks for at least one and compares the last.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ("Error loading file:\r\n" + db->path, boxes.last().text);
    EXPECT_EQ(nullptr, dvGetLibHdr(v));
    // The class part of the title stays, with an empty path behind it.
    EXPECT_EQ("DataView - ", viewTitleOf(v));
}

TEST_F(DvView, AWriteFromElsewhereReloadsOnTheNextMessage)
{
    HWND v = show();
    {
        DvRef d(v);
        // The append may fall within the same tick as the load, so the remembered time is moved
        // back to make the two differ without waiting.
        d->fileTime -= 10;   // as if the file changed since loading
    }
    GmHandle img = rcdEmptyImage(db->formId);
    EXPECT_EQ(1, rcdDbAppend(db->view, db->lib, img, "Fourth"));
    gmFree(img);
    // The append does not tell the view. It still has three rows until it handles a command,
    // compares the times and reloads.
    EXPECT_EQ(3, DvRef(v)->rowCount);
    SendMessageA(v, WM_COMMAND, 3110, 0);
    EXPECT_EQ(4, DvRef(v)->rowCount);
}

TEST_F(DvView, UnsavedChangesAskBeforeAReload)
{
    MsgRecorder boxes;
    // No keeps the unsaved view: the row count stays 3 although the file now holds four records.
    boxes.answer(IDNO);
    HWND v = show();
    dvSetModified(v);
    GmHandle img = rcdEmptyImage(db->formId);
    EXPECT_EQ(1, rcdDbAppend(db->view, db->lib, img, "Fourth"));
    gmFree(img);
    {
        DvRef d(v);
        d->fileTime -= 10;
    }
    SendMessageA(v, WM_COMMAND, 3110, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(3, DvRef(v)->rowCount);
    // The file's time still differs from the loaded one, so the view has to remember that this
    // change was already refused.
    SendMessageA(v, WM_COMMAND, 3110, 0);   // asked once for this change
    EXPECT_EQ(1u, boxes.count());
    // The recorder is gone by the time TearDown destroys the view, so no unsaved change may be
    // left to ask about.
    dvClearModified(v);
}

TEST_F(DvView, SearchRowsShowOnlyValidSlots)
{
    HWND v = show();
    // Of these 2 and 0 are kept in the order given. 77 lies past the three records and -1 below
    // the first, so both are dropped and the count falls from 4 to 2.
    const int32_t slots[] = {2, 0, 77, -1};
    dvSetRows(v, gmFromBytes(slots, sizeof slots), 4);
    DvRef d(v);
    EXPECT_EQ(2, d->rowCount);
    // A row list from outside adds 0x0020, one of the bits that stay out of the layout file.
    EXPECT_EQ(0x0022, d->flags);
    GmLock<int32_t> r(d->rows);
    EXPECT_EQ(2, r.get()[0]);
    EXPECT_EQ(0, r.get()[1]);
}

TEST_F(DvView, TheHorizontalPageStepIsTheColumnsStartingInside)
{
    HWND v = show();
    {
        DvRef d(v);
        GmLock<DvColumn> c(d->columns);
        // One column far wider than the others, so that counting columns that start inside differs
        // from counting those that fit.
        const int32_t widths[] = {40, 300, 20, 20, 20, 20};
        for (int i = 0; i < 6; ++i) c.get()[i].width = widths[i];
    }
    RECT c = dvClientRect(v);
    int32_t inside;
    {
        DvRef d(v);
        const int32_t fixed = dvFixedWidth(d.get());
        // 40 and 300 start inside whenever the data area is wider than 40.
        inside = 0;
        // A column counts when its left edge is left of the client's right edge, even if it is cut
        // off. In a data area 100 wide, columns start at 0, 40 and 340, which gives 2.
        for (int32_t x = c.left + fixed, i = 0; i < 6 && x < c.right; ++i) {
            ++inside;
            x += i == 0 ? 40 : i == 1 ? 300 : 20;
        }
        EXPECT_EQ(inside, dvVisibleColumns(d.get(), c));
    }
    SendMessageA(v, WM_HSCROLL, SB_PAGERIGHT, 0);
    // From column 0 a page to the right lands on the first column that did not start inside.
    EXPECT_EQ(inside, DvRef(v)->firstColumn);
}

namespace {
std::string gCopied;
int32_t gCopiedFormat = -1;
// Stands in for the clipboard service. The text begins after the block's six-byte head and is read
// up to its NUL; a block with nothing after the head leaves the copied text empty. True reports
// the copy as done.
bool recordCopy(HWND, GmHandle value, int32_t format)
{
    gCopied.clear();
    GmLock<uint8_t> p(value);
    if (p && gmSize(value) > 6) gCopied = reinterpret_cast<const char*>(p.get() + 6);
    gCopiedFormat = format;
    return true;
}
}  // namespace

TEST_F(DvView, CopyHandsTheCellsTextToTheClipboardService)
{
    const FisHooks before = fisHooks();
    // A copy of the current hooks with one entry replaced, so the other services keep working. The
    // checks below do not leave the test early, so the old hooks are put back even when one fails.
    FisHooks h = before;
    h.rwsCopyFieldValue = recordCopy;
    fisSetHooks(&h);
    HWND v = show();
    // The column comes first and the row second.
    dvSelectCell(v, 0, 1);   // Customer of Second
    EXPECT_EQ(1, dvCommand(v, 202, 0));
    EXPECT_EQ("Alder", gCopied);
    dvSelectCell(v, 1, 2);   // Qty of Third, a number: its formatted text
    EXPECT_EQ(1, dvCommand(v, 202, 0));
    // Just the leading digit is compared, which leaves the number's format free.
    EXPECT_EQ("5", gCopied.substr(0, 1));
    dvClearSelection(v);
    EXPECT_EQ(0, dvCommand(v, 202, 0));
    fisSetHooks(&before);
}

TEST_F(DvView, TheObjectViewerShowsATextValue)
{
    HWND v = show();
    dvSelectCell(v, 0, 0);
    EXPECT_EQ(1, dvCommand(v, 3108, 0));
    // The command does not hand back the window, so it is looked up by class and title.
    HWND viewer = FindWindowA("qz_objviewer", "Object Viewer");
    ASSERT_NE(nullptr, viewer);
    char text[64] = "";
    ovwGetText(viewer, text, sizeof text);
    EXPECT_STREQ("Harbour", text);
    // TearDown walks the list of DataViews, so the viewer has to be destroyed here.
    DestroyWindow(viewer);
}

TEST_F(DvView, MenusFollowTheSelection)
{
    HWND v = show();
    HMENU bar = GetMenu(v);
    ASSERT_NE(nullptr, bar);
    HMENU edit = GetSubMenu(bar, 1), tools = GetSubMenu(bar, 2);
    // The view sets its items grey when a popup is about to open, so the message must go first; a
    // state read without it would show the previous selection's.
    auto grey = [&](HMENU m, UINT id) {
        SendMessageA(v, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m), 0);
        return (GetMenuState(m, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(grey(edit, 200));
    EXPECT_TRUE(grey(edit, 202));
    EXPECT_TRUE(grey(edit, 3015));
    // Column 1 of row 0: a cell gives both a value to copy and a record to select.
    dvSelectCell(v, 1, 0);   // Qty: a number
    EXPECT_FALSE(grey(edit, 202));
    EXPECT_FALSE(grey(edit, 3015));
    EXPECT_FALSE(grey(tools, 3106));
    // A whole column has no row, so selecting a record is grey again, and a text column also greys
    // 3106, which was open for the number.
    dvSelectColumn(v, 0);    // Customer: text
    EXPECT_TRUE(grey(tools, 3106));
    EXPECT_TRUE(grey(edit, 3015));
    dvSelectColumn(v, kDvTimeSel);
    EXPECT_TRUE(grey(tools, 3013));
    // Without a database the record commands turn grey, while 3127 stays open because it does not
    // need one.
    dvCloseDb(v, false);
    EXPECT_TRUE(grey(edit, 3010));
    EXPECT_TRUE(grey(tools, 3013));
    EXPECT_FALSE(grey(tools, 3127));
    EXPECT_TRUE(grey(GetSubMenu(bar, 0), 102));
}

TEST_F(DvView, TheCartKeepsAChosenColumnSubsetWithItsOwner)
{
    RECT r = {0, 0, 400, 260};
    HWND cart = dvCreateCart(db->view, "Shopping Cart", &r, 9211);
    ASSERT_EQ(1, dvOpenDbFile(cart, db->path.c_str()));
    SendMessageA(cart, WM_CLOSE, 0, 0);
    // The full set of columns is what a new cart starts with, so there is nothing to keep. A cart
    // also leaves no layout file beside the database.
    EXPECT_EQ(nullptr, fisGetLogExtra(db->view));   // every field: nothing kept
    EXPECT_FALSE(flExists(layout().c_str()));
    cart = dvCreateCart(db->view, "Shopping Cart", &r, 9211);
    ASSERT_EQ(1, dvOpenDbFile(cart, db->path.c_str()));
    // A subset in another order, Note before Customer, so that it differs from the form's own
    // columns in both count and order.
    DvColumn two[2] = {dvGetColumn(cart, 2), dvGetColumn(cart, 0)};
    dvReplaceColumns(cart, gmFromBytes(two, sizeof two), 2);
    SendMessageA(cart, WM_CLOSE, 0, 0);
    GmHandle kept = fisGetLogExtra(db->view);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(2 * 18 + 6, get32(bytesOf(kept), 0));   // the block's length word
    cart = dvCreateCart(db->view, "Shopping Cart", &r, 9211);
    ASSERT_EQ(1, dvOpenDbFile(cart, db->path.c_str()));
    // The kept block is applied to a new cart, which started with the full set. The chosen subset
    // shows as 0x0010 beside 0x0002.
    EXPECT_EQ(1, dvApplyColumns(cart, kept));
    EXPECT_EQ(2, DvRef(cart)->columnCount);
    EXPECT_EQ(0x0012, dvGetFlags(cart));
    fisSetLogExtra(db->view, nullptr);
}

namespace {
// The commands the view sends itself, recorded on their way in.
std::vector<int> gViewCommands;
WNDPROC gViewProc = nullptr;
// Notes the command's number and passes the message on, so the view still carries the command out.
LRESULT CALLBACK viewSpy(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) gViewCommands.push_back(LOWORD(wp));
    return CallWindowProcA(gViewProc, w, msg, wp, lp);
}
}  // namespace

TEST_F(DvView, DeleteSendsTheDeleteCommand)
{
    MsgRecorder boxes;
    boxes.answer(IDNO);
    HWND v = show();
    gViewCommands.clear();
    gViewProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(v, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewSpy)));
    SendMessageA(v, WM_KEYDOWN, VK_DOWN, 0);
    // Cleared again after Down, so what is recorded next comes from the Delete key.
    gViewCommands.clear();
    SendMessageA(v, WM_KEYDOWN, VK_DELETE, 0);
    // The view gets its own procedure back before the assertion, which would leave the test at
    // once on failure.
    SetWindowLongPtrA(v, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gViewProc));
    ASSERT_FALSE(gViewCommands.empty());
    EXPECT_EQ(3010, gViewCommands.front());
}

TEST_F(DvView, TheThumbReachesTheLastOfAHundredThousandRows)
{
    HWND v = show();
    int32_t rows = 0;
    {
        DvRef d(v);
        rows = d->rowCount;
        // The view really holds three records, so nothing may paint until the true count is back.
        d->rowCount = 100000;   // only the scroll arithmetic reads it here
    }
    dvUpdateScrollBars(v);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(v, SB_VERT, &si);
    // Scroll positions count from 0, so the last row of 100000 is 99999.
    EXPECT_EQ(99999, si.nMax);
    const struct {
        // Three of these do not fit in 16 bits: 70000 would arrive as 4464 and 65536 as 0. 123
        // fits and must work the same way.
        int32_t thumb, first;
    } cases[] = {{99999, 99999}, {70000, 70000}, {65536, 65536}, {123, 123}};
    for (const auto& c : cases) {
        SetScrollPos(v, SB_VERT, c.thumb, FALSE);
        // The message's 16-bit position would wrap; the bar's is whole.
        SendMessageA(v, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.thumb & 0xFFFF), 0);
        DvRef d(v);
        EXPECT_EQ(c.first, d->firstRow) << c.thumb;
    }
    // The bottom puts the last row at the top of the view, the same place the thumb reaches.
    SendMessageA(v, WM_VSCROLL, SB_BOTTOM, 0);
    {
        DvRef d(v);
        EXPECT_EQ(99999, d->firstRow);
        d->rowCount = rows;
        d->firstRow = 0;
    }
    // Drops the painting the scrolls asked for, now that count and first row are true again.
    ValidateRect(v, nullptr);
    dvUpdateScrollBars(v);
}

namespace {
BOOL CALLBACK noteDataView(HWND w, LPARAM p)
{
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    // Window class names ignore case, so the comparison does too. TRUE goes on to the next window,
    // FALSE ends the enumeration at the first match.
    if (lstrcmpiA(cls, kDvClass) != 0) return TRUE;
    *reinterpret_cast<bool*>(p) = true;
    return FALSE;
}

// A DataView window of this thread: other test programs on the same
// desktop may show their own.
bool ownDataViewShown()
{
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), noteDataView, reinterpret_cast<LPARAM>(&found));
    return found;
}
}  // namespace

TEST_F(DvView, AnInstanceThatCannotBeAllocatedTakesItsWindowAlong)
{
    int failed = 0;
    // Each round lets creation get one allocation further before the failure, so the steps that
    // allocate are hit in turn. The first view that comes through ends the loop.
    for (int n = 1; n < 40; ++n) {
        gmFailAfter(n);
        HWND v = dvCreateDataView(db->view, "DataView", 0, nullptr, 9211);
        // Switched off before anything else runs, so that the checks and the clean-up are not hit
        // by the failure.
        gmFailAfter(0);
        if (v) {
            DestroyWindow(v);
            break;
        }
        ++failed;
        // A failed creation must leave neither an entry in the list nor a window on the screen.
        EXPECT_EQ(0, dvListCount()) << n;
        EXPECT_FALSE(ownDataViewShown()) << n;
    }
    // If the first round had succeeded, nothing would have been tested.
    EXPECT_GE(failed, 1);
}

TEST_F(DvView, WithAFieldSubsetARecordLackingAFieldLeavesItsCellBlank)
{
    // A fourth record holding Customer only (one page of one field).
    GmHandle img = blockOf(join(310, {join(301, {textBlock("Short")})}));
    ASSERT_EQ(1, rcdDbAppend(db->view, db->lib, img, "Fourth"));
    gmFree(img);
    HWND v = show();
    ASSERT_EQ(4, DvRef(v)->rowCount);
    // Note, then Customer.
    DvColumn two[2] = {dvGetColumn(v, 2), dvGetColumn(v, 0)};
    // The missing field comes first, so a text that slid into the wrong cell would put "Short"
    // under Note.
    dvReplaceColumns(v, gmFromBytes(two, sizeof two), 2);
    InvalidateRect(v, nullptr, TRUE);
    // The cells are judged by their pixels, so the paint has to be finished before they are read.
    UpdateWindow(v);
    RECT cells[4][2];
    {
        DvRef d(v);
        const RECT c = dvClientRect(v);
        for (int32_t row = 0; row < 4; ++row) {
            int32_t x = c.left + dvFixedWidth(d.get());
            const int32_t top = c.top + d->headerHeight + row * d->rowHeight;
            for (int col = 0; col < 2; ++col) {
                const int32_t w = dvGetColumn(v, col).width;
                // The rectangle is drawn in by 3 pixels at the sides and 2 above and below, to
                // keep the borders between cells out of the count.
                cells[row][col] = {x + 3, top + 2, x + w - 3, top + d->rowHeight - 2};
                x += w;
            }
        }
    }
    char names[256];
    ASSERT_EQ(4, dvListedNames(v, names, sizeof names));
    // Fixes the row order, so that row 3 is known to be the record without a Note.
    ASSERT_STREQ("First\nSecond\nThird\nFourth\n", names);
    HDC dc = GetDC(v);
    auto ink = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                // A pixel is dark when its three parts add up to less than 384, about half of
                // white's 765. One that cannot be read comes back as all ones, which adds up to
                // 765 and counts as blank.
                n += GetRValue(p) + GetGValue(p) + GetBValue(p) < 384;
            }
        return n;
    };
    for (int row = 0; row < 3; ++row) {
        EXPECT_GT(ink(cells[row][0]), 0) << row;   // n1, n2, n3
        EXPECT_GT(ink(cells[row][1]), 0) << row;
    }
    EXPECT_EQ(0, ink(cells[3][0]));   // no Note: blank
    EXPECT_GT(ink(cells[3][1]), 0);   // "Short" under Customer
    ReleaseDC(v, dc);
}

namespace {
// The popups the view would show: item texts, a "-" before a grey one.
std::vector<std::string> gPopups;
// Called in place of showing the menu, so the test does not wait in a menu loop. Greying is noted
// with the texts because the view has already prepared the items by then.
void recordPopup(HMENU menu, HWND, POINT)
{
    std::string items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items += std::string(state & MF_GRAYED ? "-" : "") + text + "|";
    }
    gPopups.push_back(items);
}

LPARAM lparamAt(POINT p) { return MAKELPARAM(p.x, p.y); }
POINT middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
}  // namespace

TEST_F(DvView, EachAreaHasItsPopupAndColumnSumIsGreyUnlessNumeric)
{
    HWND v = show();
    MnuPopupHook old = mnuSetPopupHook(recordPopup);
    gPopups.clear();
    RECT corner, name;
    POINT customer, qty;
    {
        DvRef d(v);
        const RECT c = dvClientRect(v);
        corner = dvCornerRect(d.get(), c);
        name = dvNameHeaderRect(d.get(), c);
        // The middle of the second row: the header, one whole row and half of the next.
        const int32_t row1 = c.top + d->headerHeight + d->rowHeight + d->rowHeight / 2;
        // Ten pixels in from the column's left edge, to stay clear of the border, where a press
        // could start a width drag.
        customer = {dvColumnLeft(d.get(), c, 0) + 10, row1};
        qty = {dvColumnLeft(d.get(), c, 1) + 10, row1};
    }
    // The corner.
    SendMessageA(v, WM_RBUTTONUP, 0, lparamAt(middle(corner)));
    // The name column's header: the press selects it, the release shows.
    SendMessageA(v, WM_RBUTTONDOWN, 0, lparamAt(middle(name)));
    EXPECT_EQ(kDvNameSel, dvGetSelColumn(v));
    SendMessageA(v, WM_RBUTTONUP, 0, lparamAt(middle(name)));
    // A selected data column, text then number.
    dvSelectColumn(v, 0);
    SendMessageA(v, WM_RBUTTONUP, 0, lparamAt(customer));
    dvSelectColumn(v, 1);
    SendMessageA(v, WM_RBUTTONUP, 0, lparamAt(qty));
    // Outside the selected column: nothing.
    SendMessageA(v, WM_RBUTTONUP, 0, lparamAt(customer));
    // A selected cell: the press on it shows the cell's popup.
    SendMessageA(v, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(customer));
    SendMessageA(v, WM_LBUTTONUP, 0, lparamAt(customer));
    // The click selected the cell in row 1, column 0, which the right press then needs: a cell's
    // popup comes on the press, while the headers and columns show theirs on the release.
    EXPECT_EQ(1, dvGetSelRow(v));
    EXPECT_EQ(0, dvGetSelColumn(v));
    SendMessageA(v, WM_RBUTTONDOWN, 0, lparamAt(customer));
    mnuSetPopupHook(old);
    // Five popups in order. The release on Customer while Qty was selected added none, and the
    // minus sign before Column Sum appears for the text column but not for the number.
    EXPECT_EQ((std::vector<std::string>{
                  "All|Select &Fields...|Select &Records...|",
                  "Sort &Ascend|Sort &Dscend|&Find...|",
                  "Sort &Ascend|Sort &Dscend|-Column &Sum...|&Find...|&Properties...|",
                  "Sort &Ascend|Sort &Dscend|Column &Sum...|&Find...|&Properties...|",
                  "Copy|View Object Data...|",
              }),
              gPopups);
}
