// The colour window as a real window: the bar's cells and swatches drawn on
// a DIB, clicks and double-clicks driven by messages, arrows, the context
// menus through the menu seam, the style switch and the classic palette,
// page palettes and the palette commands.
#include "tests/workspace/wstest_util.h"
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/pal.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"
#include "workspace/bl.h"
#include "workspace/clr.h"
#include "workspace/clrwnd.h"
#include "workspace/palfile.h"
#include "workspace/sbtn.h"
#include "workspace/tooltables.h"

namespace {
// 240 wide inside its border: 10 columns of cells.
const RECT kBarRect = {0, 0, 242, 36};

// Titles the chooser was opened with, in order; a test that expects no dialog checks that this
// stays empty.
std::vector<std::string> g_titles;
COLORREF g_choice = 0;
// Stands in for the colour dialog: notes the title, which the caller passes through lCustData, and
// accepts with g_choice. A zero lCustData is logged as an empty title.
BOOL chooseAnswers(CHOOSECOLORA* cc)
{
    g_titles.push_back(cc->lCustData ? reinterpret_cast<const char*>(cc->lCustData) : "");
    cc->rgbResult = g_choice;
    return TRUE;
}

// Command the next context menu returns. SetUp does not reset it, so a test sets it before each
// right click it cares about.
int g_menuAnswer = 0;
int menuAnswers(HMENU, HWND, POINT) { return g_menuAnswer; }

LPARAM lparamAt(int x, int y) { return MAKELPARAM(x, y); }

// Returns a snapshot of the bar's colours, empty when there is no copy to be had. The lock lives
// in the inner block so that it is released before the handle is freed.
std::vector<COLORREF> barColours()
{
    int16_t n = 0;
    GmHandle copy = clrCopyColors(&n);
    std::vector<COLORREF> out;
    if (copy) {
        GmLock<COLORREF> p(copy);
        out.assign(p.get(), p.get() + n);
    }
    gmFree(copy);
    return out;
}

// The clr and pal calls take no window for most of their state, so it carries over between tests.
// SetUp therefore puts style, palette path and both runners into a known state, and TearDown
// removes the window and the runners again.
struct ColourWindow : testing::Test {
    HWND host = nullptr;
    MsgRecorder boxes;
    void SetUp() override
    {
        ensureClasses();
        clrRegisterClasses(GetModuleHandleA(nullptr));
        blRegisterClass(GetModuleHandleA(nullptr));
        host = newHost();
        ShowWindow(host, SW_SHOW);
        clrSetStyle(1);
        palSetPath("");
        clrSetChooseRunner(chooseAnswers);
        clrSetMenuRunner(menuAnswers);
        g_titles.clear();
    }
    void TearDown() override
    {
        // The colour window goes first, while its parent still exists.
        clrDestroy();
        DestroyWindow(host);
        clrSetChooseRunner(nullptr);
        clrSetMenuRunner(nullptr);
        // A test may end in the classic style 0, and the next one has to start with the bar.
        clrSetStyle(1);
        pump();
    }
    // Without a colour list the bar takes the default palette. The last two arguments are the ids
    // it reports with: 20 when the palette was edited, 21 when a colour was chosen. Messages
    // caused by the creation are dropped.
    HWND bar(const RECT& r = kBarRect)
    {
        HWND w = clrCreateBar(host, &r, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
        pump();
        hostLog().clear();
        return w;
    }
    std::vector<Posted> commands()
    {
        pump();
        std::vector<Posted> out = hostLog();
        hostLog().clear();
        return out;
    }
};
}  // namespace

TEST_F(ColourWindow, BarStartsWithTheDefaultPaletteAndPaintsIt)
{
    HWND w = bar();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(w, clrGetWnd());
    EXPECT_EQ(50, clrGetCount());
    EXPECT_EQ(1, clrGetCurrent());   // the foreground black is cell 1
    EXPECT_EQ(kClrSwatchFore, clrGetSwatchKind());
    HWND left = GetDlgItem(w, kClrArrowLeft), right = GetDlgItem(w, kClrArrowRight);
    ASSERT_NE(nullptr, left);
    ASSERT_NE(nullptr, right);
    char face[9];
    sbGetFace(left, face);
    EXPECT_STREQ("left", face);
    RECT lr;
    GetWindowRect(left, &lr);
    // A RECT is passed as its two corner points, turning screen coordinates into the bar's own.
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&lr), 2);
    // The arrow starts right after the dividing line at x 48, and the cells follow from x 65.
    EXPECT_EQ(49, lr.left);
    ASSERT_NE(nullptr, clrGetGdiPalette());

    DibCanvas canvas(240, 34);
    RECT client = {0, 0, 240, 34};
    // Painting goes straight to the DIB, so the pixels do not depend on what is visible on the
    // screen.
    clrPaintCells(w, canvas.dc(), client);
    clrPaintSwatches(w, canvas.dc());
    // Cells are 16 wide from x 65 and numbered down each column of two: cell n sits in column n /
    // 2, row n % 2. The point (214, 26) is column (214 - 65) / 16 = 9, lower row, so cell 19.
    struct Probe {
        int x, y;
        uint32_t rgb;   // 0xRRGGBB
    } probes[] = {
        {70, 8, 0xFFFFFF},    // cell 0
        {70, 26, 0x000000},   // cell 1
        {86, 8, 0xE0E0E0},    // cell 2
        {214, 26, 0x00C0FF},  // cell 19, 0xFFC000
        {10, 8, 0x000000},    // foreground swatch
        {4, 30, 0xFFFFFF},    // background
        {48, 10, 0x000000},   // the line at the swatch area's edge
    };
    for (const Probe& p : probes) EXPECT_EQ(p.rgb, canvas.at(p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
    // GetSysColor keeps red in the low byte and the canvas in the high one, so the lambda swaps
    // the outer bytes: 0x102030 becomes 0x302010.
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), [&] {
        uint32_t v = canvas.at(65, 10);
        return static_cast<COLORREF>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
    }());
}

TEST_F(ColourWindow, CellClickSetsTheActiveSwatchAndPostsTheColour)
{
    HWND w = bar();
    // Column 6 in the lower row is cell 6 * 2 + 1 = 13.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(65 + 6 * 16 + 8, 25));   // cell 13, red
    std::vector<Posted> log = commands();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(21u, LOWORD(log[0].wp));
    EXPECT_EQ(0x0000FF, log[0].lp);
    EXPECT_EQ(0x0000FFu, clrGetFgColor());
    EXPECT_EQ(13, clrGetCurrent());
    // The background swatch becomes active: white is cell 0.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(4, 30));
    EXPECT_EQ(kClrSwatchBack, clrGetSwatchKind());
    EXPECT_EQ(0, clrGetCurrent());
    // Activating a swatch only changes which colour the cells edit; no colour was chosen, so
    // nothing is posted.
    EXPECT_TRUE(commands().empty());
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(65 + 8, 8));   // cell 0 into the background
    EXPECT_EQ(0xFFFFFFu, clrGetBkColor());
    // The foreground must keep its red, since the click went to the background swatch.
    EXPECT_EQ(0x0000FFu, clrGetFgColor());
}

TEST_F(ColourWindow, CurrentCellFollowsTheSwatchColour)
{
    bar();
    GmHandle list = nullptr;
    int16_t n = 0;
    for (COLORREF c : {0x111111u, 0x222222u, 0x222222u, 0x333333u}) clrListAppend(&list, &n, c);
    clrSetColors(list, n);
    // The list is freed straight after the call, so the bar must hold its own copy for the lookups
    // below.
    gmFree(list);
    struct Case {
        COLORREF c;
        // A colour found twice resolves to the first cell: 0x222222 is in cells 1 and 2 and gives
        // 1. A colour in no cell gives -1.
        int current;
    } cases[] = {{0x222222, 1}, {0x333333, 3}, {0x444444, -1}, {0x111111, 0}};
    for (const Case& c : cases) {
        clrSetFgColor(c.c);
        EXPECT_EQ(c.current, clrGetCurrent()) << std::hex << c.c;
    }
}

TEST_F(ColourWindow, DoubleClicksEditThroughTheChooser)
{
    HWND w = bar();
    g_choice = 0x123456;
    // Editing a cell changes the palette, so id 20 comes with no colour in lParam, and the edited
    // cell becomes current.
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, lparamAt(65 + 16 + 8, 8));   // cell 2
    std::vector<Posted> log = commands();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(20u, LOWORD(log[0].wp));
    EXPECT_EQ(0, log[0].lp);
    EXPECT_EQ(0x123456u, clrGetColor(2));
    EXPECT_EQ(2, clrGetCurrent());
    g_choice = 0x654321;
    // The frame swatch is no cell: its new colour is reported with id 21, like a choice from the
    // palette.
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, lparamAt(40, 28));   // frame swatch
    log = commands();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(21u, LOWORD(log[0].wp));
    EXPECT_EQ(0x654321, log[0].lp);
    EXPECT_EQ(0x654321u, clrGetFrameColor());
    EXPECT_EQ((std::vector<std::string>{"Change Palette Color", "Frame Color"}), g_titles);
}

TEST_F(ColourWindow, LentBarPostsColoursButLeavesItsSwatches)
{
    HWND w = bar();
    clrWndShowSwatches(w, false);
    // With the swatches hidden the cells start at x 16 instead of 65, 49 pixels further left.
    // Column 6 in the lower row is still cell 13.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(16 + 6 * 16 + 8, 25));   // cell 13
    std::vector<Posted> log = commands();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(0x0000FF, log[0].lp);
    EXPECT_EQ(0u, clrGetFgColor());
    // A lent bar does not offer editing: the double-click neither opens the chooser nor posts a
    // command.
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, lparamAt(16 + 8, 8));
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(g_titles.empty());
}

TEST_F(ColourWindow, ArrowsMoveTheFirstColumnWithinTheColours)
{
    HWND w = bar();
    // 50 colours fill 25 columns and 10 are visible, so the first column can go no further than
    // 15. The extra step after the loop must leave it there.
    for (int i = 0; i < 15; ++i) SendMessageA(w, WM_COMMAND, kClrArrowRight, 0);
    EXPECT_EQ(15, clrGetFirst());
    SendMessageA(w, WM_COMMAND, kClrArrowRight, 0);
    EXPECT_EQ(15, clrGetFirst());
    // The leftmost visible cell is now 15 * 2 = 30, so hit testing has to add the scroll position.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(65 + 8, 8));   // now cell 30
    EXPECT_EQ(30, clrGetCurrent());
    // Wider: the first column comes back so no empty column shows.
    MoveWindow(w, 0, 0, 242 + 48, 36, TRUE);
    // 48 more pixels show three more columns, 13 in all, and 25 - 13 leaves 12 as the largest
    // first column.
    UpdateWindow(w);
    pump();
    EXPECT_EQ(12, clrGetFirst());
}

TEST_F(ColourWindow, ContextMenusGoToTheParentOrPickTheSwatch)
{
    HWND w = bar();
    g_menuAnswer = kClrCmdReset;
    // The right click selects the cell under it before the menu's answer is handled, and the
    // answer is posted on to the parent as a command.
    SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, lparamAt(65 + 16 + 8, 25));   // cell 3 becomes current
    EXPECT_EQ(3, clrGetCurrent());
    std::vector<Posted> log = commands();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(623u, LOWORD(log[0].wp));
    // Over the swatches the answers 402 and 401 pick the background and the frame. The bar handles
    // them itself, so the parent hears nothing.
    g_menuAnswer = 402;
    SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, lparamAt(10, 8));
    EXPECT_EQ(kClrSwatchBack, clrGetSwatchKind());
    g_menuAnswer = 401;
    SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, lparamAt(10, 8));
    EXPECT_EQ(kClrSwatchFrame, clrGetSwatchKind());
    EXPECT_TRUE(commands().empty());
}

TEST_F(ColourWindow, SwitchingTwiceRestoresTheSameBar)
{
    // Deliberately away from the host's corner: the bar has to come back to this exact place after
    // the detour through the classic window.
    RECT place = {10, 40, 300, 76};
    HWND w = bar(place);
    clrSetBkColor(0x00FF00);
    clrSetFrameColor(0x808080);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(65 + 2 * 16 + 8, 25));   // cell 5 into the foreground
    std::vector<COLORREF> colours = barColours();
    clrSwitchStyle();
    pump();
    HWND classic = clrGetClassicWnd();
    ASSERT_NE(nullptr, classic);
    EXPECT_EQ(classic, clrGetWnd());
    EXPECT_EQ(0, clrGetStyle());
    HWND tools = clrGetClassicTools();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(4, blGetCount(tools));
    ToolEntry fore = {};
    // The classic window shows the foreground as the colour of button 30, so cell 5's grey has to
    // arrive there along with the palette.
    ASSERT_TRUE(blCopyItem(tools, blFindCmd(tools, 30), &fore));
    EXPECT_EQ(0x404040, fore.colour);
    EXPECT_TRUE(fore.flags & kBlColour);
    EXPECT_EQ(colours, barColours());
    clrSwitchStyle();
    pump();
    HWND again = clrGetWnd();
    ASSERT_NE(nullptr, again);
    EXPECT_FALSE(clrIsClassicWnd(again));
    EXPECT_EQ(1, clrGetStyle());
    EXPECT_EQ(colours, barColours());
    EXPECT_EQ(5, clrGetCurrent());
    EXPECT_EQ(0x404040u, clrGetFgColor());
    EXPECT_EQ(0x00FF00u, clrGetBkColor());
    EXPECT_EQ(0x808080u, clrGetFrameColor());
    RECT r;
    // The window rectangle comes in screen coordinates and is mapped to the host before comparing
    // it with the place asked for.
    GetWindowRect(again, &r);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_TRUE(EqualRect(&place, &r));
    SendMessageA(again, WM_LBUTTONDOWN, MK_LBUTTON, lparamAt(65 + 8, 8));
    std::vector<Posted> log = commands();
    // The log still holds the command of the earlier click on cell 5, so only the last entry
    // belongs to the click on the restored bar.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(21u, LOWORD(log.back().wp));
}

TEST_F(ColourWindow, ListEditsAndTheirNoneValues)
{
    // Without a colour window each call has a harmless answer: -1 for an edit, null for the
    // handles and 0 for the colour.
    EXPECT_EQ(-1, clrAppendColor(1));
    EXPECT_EQ(nullptr, clrCopyColors(nullptr));
    EXPECT_EQ(0u, clrGetFgColor());
    EXPECT_EQ(nullptr, clrGetGdiPalette());
    bar();
    EXPECT_EQ(50, clrAppendColor(0xABCDEF));
    EXPECT_EQ(51, clrGetCount());
    // With 51 colours an index of 51 is refused, so inserting cannot be used to append.
    EXPECT_EQ(-1, clrInsertColor(51, 1));
    EXPECT_EQ(-1, clrInsertColor(-1, 1));
    EXPECT_EQ(1, clrInsertColor(0, 0x010101));
    EXPECT_EQ(0x010101u, clrGetColor(0));
    // 52 colours are present after the insert, so index 51 is the last one, and the result names
    // the cell that takes its place.
    EXPECT_EQ(50, clrDeleteColor(51));   // the last: the new last
    EXPECT_EQ(-1, clrReplaceColor(60, 1));
    PALETTEENTRY e = {};
    // The GDI palette has to follow the edits: its entry 0 already shows the inserted 0x010101.
    ASSERT_EQ(1u, GetPaletteEntries(clrGetGdiPalette(), 0, 1, &e));
    EXPECT_EQ(PC_NOCOLLAPSE, e.peFlags);
    EXPECT_EQ(1, e.peRed);
    // Out of memory: the palette stays.
    std::vector<COLORREF> before = barColours();
    gmFailAfter(1);
    clrSetColors(nullptr, 0);   // emptying needs no memory
    gmFailAfter(0);
    EXPECT_TRUE(barColours().empty());
    int16_t n = 0;
    GmHandle def = palGetDefault(&n);
    gmFailAfter(1);
    // The handle was allocated before the failure was set, so it is the bar's own allocation that
    // fails and the bar stays empty. The same handle works on the next try and remains the test's
    // to free.
    clrSetColors(def, n);
    gmFailAfter(0);
    EXPECT_TRUE(barColours().empty());
    clrSetColors(def, n);
    EXPECT_EQ(50, clrGetCount());
    gmFree(def);
}

TEST_F(ColourWindow, PagePaletteBlocksCarryTheBarsColours)
{
    bar();
    GmHandle list = nullptr;
    int16_t n = 0;
    for (COLORREF c : {0x0000FFu, 0x00FF00u, 0xFF0000u}) clrListAppend(&list, &n, c);
    clrSetColors(list, n);
    gmFree(list);
    int32_t length = 0;
    GmHandle block = palBuildPagePalette(&length);
    ASSERT_NE(nullptr, block);
    // 8 bytes of head, 2 of count and 3 colours of 4 bytes make 22, the number the block also
    // stores in its first field.
    EXPECT_EQ(22, length);
    {
        GmLock<uint8_t> p(block);
        int32_t head[2];
        int16_t count;
        memcpy(head, p.get(), 8);
        memcpy(&count, p.get() + 8, 2);
        EXPECT_EQ(22, head[0]);
        EXPECT_EQ(64, head[1]);
        EXPECT_EQ(3, count);
    }
    // Back to 50 colours, so the three seen afterwards can only come from the block.
    palResetBar(host);
    EXPECT_EQ(50, clrGetCount());
    EXPECT_EQ(1, palApplyPagePalette(block));
    EXPECT_EQ((std::vector<COLORREF>{0x0000FF, 0x00FF00, 0xFF0000}), barColours());
    EXPECT_EQ(0, palApplyPagePalette(nullptr));
    gmFree(block);
    clrSetColors(nullptr, 0);
    // A bar without colours gives no block at all, and the length is set to 0 instead of keeping
    // the earlier 22.
    EXPECT_EQ(nullptr, palBuildPagePalette(&length));
    EXPECT_EQ(0, length);
}

namespace {
std::string g_dialogPath;
bool g_dialogSave = false;
// Stands in for the file dialogs: records whether a save was asked for and accepts with the path
// the test prepared.
BOOL dialogAnswers(bool save, OPENFILENAMEA* ofn)
{
    g_dialogSave = save;
    strcpy(ofn->lpstrFile, g_dialogPath.c_str());
    return TRUE;
}
}  // namespace

TEST_F(ColourWindow, OpenSaveAndResetThroughThePaletteCommands)
{
    ScratchDir dir;
    bar();
    FlDialogRunFn previous = flSetDialogRunner(dialogAnswers);
    // The name has no extension; saving adds .pal, and the full name becomes the current palette
    // path.
    g_dialogPath = dir.file("mine");
    EXPECT_EQ(0, clrPaletteCommand(host, kClrCmdSave));
    EXPECT_TRUE(g_dialogSave);
    const std::string saved = dir.file("mine.pal");
    EXPECT_EQ(246u, fileBytes(saved).size());
    EXPECT_EQ(saved, palCurrentPath());
    // Emptied first, so the 50 colours after opening must have come from the file.
    clrSetColors(nullptr, 0);
    g_dialogPath = saved;
    EXPECT_EQ(0, clrPaletteCommand(host, kClrCmdOpen));
    EXPECT_FALSE(g_dialogSave);
    EXPECT_EQ(50, clrGetCount());
    // A palette file of zero colours is a failed read: the bar keeps its own.
    int16_t n = 0;
    ASSERT_EQ(1, palWriteFile(dir.file("none.pal").c_str(), nullptr, 0, 0));
    // One colour fewer than the default, so that a bar left alone, 49, can be told from one that
    // fell back to the default, 50.
    clrDeleteColor(0);
    g_dialogPath = dir.file("none.pal");
    EXPECT_EQ(0, palOpenIntoBar(host));
    EXPECT_EQ(49, clrGetCount());
    EXPECT_EQ(0, clrPaletteCommand(host, kClrCmdReset));
    EXPECT_EQ(50, clrGetCount());
    // A command that is not one of the palette's returns 1, where the handled ones returned 0.
    EXPECT_EQ(1, clrPaletteCommand(host, 624));
    flSetDialogRunner(previous);
    (void)n;
    // The start palette comes from the palette path when it reads.
    palSetPath(dir.file("none.pal").c_str());
    // The path names the file without colours, which does not count as readable, so the default 50
    // are loaded instead.
    GmHandle start = palLoadStartPalette(&n);
    EXPECT_EQ(50, n);
    gmFree(start);
    palSetPath("");
}

TEST_F(ColourWindow, PickColorWithoutACurrentCellAppendsOne)
{
    bar();
    clrSetFgColor(0x010203);   // in no cell
    ASSERT_EQ(-1, clrGetCurrent());
    // The click that ends the picking is queued beforehand, because clrPickIntoPalette waits for
    // it before it returns.
    PostMessageA(host, WM_LBUTTONUP, 0, 0);
    clrPickIntoPalette(host);
    EXPECT_EQ(51, clrGetCount());
    // With a current cell a pick would replace that cell, so the cancelled pick is checked on both
    // the count and the colour of cell 4.
    clrSetCurrent(4);
    PostMessageA(host, WM_RBUTTONUP, 0, 0);   // cancelled: nothing changes
    clrPickIntoPalette(host);
    EXPECT_EQ(51, clrGetCount());
    EXPECT_EQ(0x808080u, clrGetColor(4));
}

TEST_F(ColourWindow, PaletteManagerNeedsAColourWindow)
{
    // This test never creates a bar; the call must return 0 and report through a message box,
    // which the fixture's recorder catches.
    EXPECT_EQ(0, clrPaletteManager(host));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Color window not started.  Contact the developer.", boxes.last().text);
}

TEST_F(ColourWindow, PagePaletteIsStoredOnThePageAndReturnsWithIt)
{
    appSetRuntime(0);
    bar();
    HWND view = newView(host);
    ASSERT_NE(nullptr, view);
    GmHandle form = formWith(2);
    ASSERT_TRUE(wsAttachForm(view, form, 0));
    GmHandle three = nullptr;
    int16_t n = 0;
    for (COLORREF c : {0x0000FFu, 0x00FF00u, 0xFF0000u}) clrListAppend(&three, &n, c);
    clrSetColors(three, n);
    gmFree(three);
    // 20 is the id the bar uses for a changed palette. The view answers it by storing the bar's
    // colours on its current page.
    SendMessageA(view, WM_COMMAND, 20, 0);   // as the frame passes it on
    GmHandle page = wsGetCurPage(view);
    {
        GmLock<unsigned char> p(page);
        const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
        // The page data follows the header and a name of variable length, so its offset has to be
        // computed from the record each time.
        const PageData* d = reinterpret_cast<const PageData*>(p.get() + kObHeaderSize + r->nameLen);
        EXPECT_TRUE(d->blockFlags & kPgStoresPalette);
        EXPECT_EQ(3, palPageBlockCount(d->palette));
    }
    // The bar shows the default again but no command 20 is sent, so the page keeps its three
    // colours and can bring them back on the switch to page 0.
    palResetBar(host);
    ASSERT_EQ(1, wsSwitchPage(view, 1));
    EXPECT_EQ(50, clrGetCount());   // the second page carries none
    ASSERT_EQ(1, wsSwitchPage(view, 0));
    EXPECT_EQ((std::vector<COLORREF>{0x0000FF, 0x00FF00, 0xFF0000}), barColours());
    DestroyWindow(view);
}
