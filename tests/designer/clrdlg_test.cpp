// The colour dialogs as real dialogs under the dialog driver: the colour
// popup, the "Color" and "Edit Palette" dialogs that borrow the bar, the
// Palette Manager and the system chooser with its title.
#include "tests/workspace/wstest_util.h"
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/bl.h"
#include "workspace/clr.h"
#include "workspace/clrdlgs.h"
#include "workspace/palfile.h"
#include "workspace/tooltables.h"

namespace {
// The click at x 16 + 6 * 16 + 8 in the "Color" dialog test counts on this size: cells lie in two
// rows, 16 wide, starting at x 16.
const RECT kDlgBarRect = {0, 0, 242, 36};

// Reads the bar's colours through a copy that the caller of clrCopyColors owns and must free. When
// there is no copy the result is an empty vector.
std::vector<COLORREF> dlgBarColours()
{
    int16_t n = 0;
    GmHandle copy = clrCopyColors(&n);
    std::vector<COLORREF> out;
    if (copy) {
        GmLock<COLORREF> p(copy);
        out.assign(p.get(), p.get() + n);
    }
    // The lock ends with the block above, so the copy is unlocked by the time it is freed.
    gmFree(copy);
    return out;
}

// A step that posts a mouse message to the dialog at a client point.
DlgStep mouse(UINT msg, int x, int y)
{
    // Posted rather than sent, so the step has returned before the dialog handles a click that may
    // close it. The point goes into lParam as client coordinates.
    return DlgStep().run([msg, x, y](HWND dlg) { PostMessageA(dlg, msg, 0, MAKELPARAM(x, y)); });
}

// Sends what Windows sends for a scroll bar control: the code in the low word, the thumb position
// in the high word and the bar's own handle in lParam. The thumb means something only with the
// thumb codes.
DlgStep scrollTo(int bar, int code, int thumb = 0)
{
    return DlgStep().run([bar, code, thumb](HWND dlg) {
        SendMessageA(dlg, WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(GetDlgItem(dlg, bar)));
    });
}

// The bar, its style and its colours belong to the module, not to the fixture, so SetUp and
// TearDown both put the style back to 1. The bar itself is left to each test, because the style
// has to be chosen before it is created.
struct ColourDialogs : testing::Test {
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
    }
    void TearDown() override
    {
        // The bar is a child of the host, so it goes first, while its parent still exists.
        clrDestroy();
        DestroyWindow(host);
        // The classic test leaves style 0 behind, which would reach later tests in the same
        // process.
        clrSetStyle(1);
        pump();
    }
    // Pumps before clearing the log, so messages caused by creating the bar are not counted as the
    // result of a test's action.
    HWND bar()
    {
        HWND w = clrCreateBar(host, &kDlgBarRect, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
        pump();
        hostLog().clear();
        return w;
    }
    // Gives every cell its own grey, so that a colour tells which cell was hit: cell i holds
    // 0x010101 * (i + 1), which makes cell 1 0x020202 and cell 63 0x404040.
    void seventy()
    {
        std::vector<COLORREF> v(70);
        for (int i = 0; i < 70; ++i) v[i] = 0x010101u * static_cast<COLORREF>(i + 1);
        GmHandle list = gmFromBytes(v.data(), 4 * 70);
        clrSetColors(list, 70);
        gmFree(list);
    }
};
}  // namespace

// Popup cells are 20 pixels apart from a margin of 5, eight to a row, and the extra 7 lands inside
// the cell. Column 7 of row 7 is therefore 7 * 8 + 7 = cell 63.
TEST_F(ColourDialogs, PopupChoosesAGridCellOrWhiteOrNothing)
{
    bar();
    seventy();
    // A case with rc 0 expects 0xABCDEF, the value put in beforehand, which shows that a popup
    // closed without a choice leaves the caller's colour alone.
    struct Case {
        UINT msg;
        int x, y;
        int rc;
        COLORREF colour;
    } cases[] = {
        {WM_LBUTTONDOWN, 5 + 20 * 7 + 7, 5 + 20 * 7 + 7, 1, 0x404040},   // cell 63
        {WM_LBUTTONDOWN, 5 + 20 + 7, 5 + 7, 1, 0x020202},                 // cell 1
        {WM_RBUTTONDOWN, 30, 30, 0, 0xABCDEF},
        {WM_LBUTTONDOWN, 400, 30, 0, 0xABCDEF},                           // outside
    };
    // The popup closes when another program comes forward; other tests'
    // windows share this display, so a choice that found it closed is tried
    // again.
    for (const Case& c : cases) {
        COLORREF colour = 0xABCDEF;
        int rc = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Each attempt needs its own driver, set up before the call, because clrPopupColor
            // returns only once the popup has closed.
            DialogDriver driver({mouse(c.msg, c.x, c.y)});
            colour = 0xABCDEF;
            rc = clrPopupColor(host, &colour, POINT{1000, 700});
            if (rc == c.rc) break;
        }
        EXPECT_EQ(c.rc, rc) << c.x;
        EXPECT_EQ(c.colour, colour) << c.x;
    }
    EXPECT_EQ(70, clrGetCount());
    // With eight colours the rest of the grid is empty: it chooses white.
    GmHandle eight = gmFromBytes(dlgBarColours().data(), 32);
    // The list holds 32 bytes, that is the first eight colours of the bar at 4 bytes each.
    clrSetColors(eight, 8);
    gmFree(eight);
    COLORREF colour = 0;
    int rc = 0;
    for (int attempt = 0; attempt < 3 && rc != 1; ++attempt) {
        // Column 0 of row 3 is cell 3 * 8 = 24, well past the last filled cell, 7.
        DialogDriver driver({mouse(WM_LBUTTONDOWN, 5 + 7, 5 + 20 * 3 + 7)});
        // Starts from black, so white can only have come from the popup.
        colour = 0;
        rc = clrPopupColor(host, &colour, POINT{1000, 700});
    }
    EXPECT_EQ(1, rc);
    EXPECT_EQ(0xFFFFFFu, colour);
}

// Button 31 stands for the background and 30 for the foreground. A choice changes the module's
// colour, repaints the button's entry and posts a command to the host with the colour in lParam.
TEST_F(ColourDialogs, ClassicButtonsShowTheColourAndPostItsCommand)
{
    // The style decides which kind of window clrCreateBar makes, so it has to be set first.
    clrSetStyle(0);
    HWND classic = clrCreateBar(host, &kDlgBarRect, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
    ASSERT_TRUE(clrIsClassicWnd(classic));
    pump();
    hostLog().clear();
    {
        // Column 5 of row 1 is cell 8 + 5 = 13. A COLORREF keeps red in its low byte, hence
        // 0x0000FF below.
        DialogDriver driver({mouse(WM_LBUTTONDOWN, 5 + 20 * 5 + 7, 5 + 20 + 7)});   // cell 13, red
        SendMessageA(classic, WM_COMMAND, 31, 0);
    }
    // The command is posted, so it reaches the log only when the queue is pumped.
    pump();
    ASSERT_EQ(1u, hostLog().size());
    EXPECT_EQ(23u, LOWORD(hostLog()[0].wp));
    EXPECT_EQ(0x0000FF, hostLog()[0].lp);
    EXPECT_EQ(0x0000FFu, clrGetBkColor());
    ToolEntry back = {};
    HWND tools = clrGetClassicTools();
    ASSERT_TRUE(blCopyItem(tools, blFindCmd(tools, 31), &back));
    EXPECT_EQ(0x0000FF, back.colour);
    hostLog().clear();
    {
        // The right button closes the popup without choosing, so no command may follow and the
        // foreground stays black.
        DialogDriver driver({mouse(WM_RBUTTONDOWN, 10, 10)});
        SendMessageA(classic, WM_COMMAND, 30, 0);
    }
    pump();
    EXPECT_TRUE(hostLog().empty());
    EXPECT_EQ(0u, clrGetFgColor());
}

// The dialog takes the bar from the host while it runs and returns it to the same place. The
// colour goes to the caller only.
TEST_F(ColourDialogs, ColorDialogTakesCellsAndBarsAndReturnsTheBar)
{
    HWND w = bar();
    RECT home;
    // Screen coordinates, so the two rectangles can be compared although the bar changes parents
    // in between.
    GetWindowRect(w, &home);
    std::string caption;
    DlgStep look = DlgStep().run([&caption, w](HWND dlg) {
        char text[64];
        GetWindowTextA(dlg, text, sizeof text);
        caption = text;
        EXPECT_EQ(dlg, GetParent(w));
        // Column 6 of the lower row is cell 2 * 6 + 1 = 13, red, from which the scroll steps go
        // on.
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(16 + 6 * 16 + 8, 25));   // cell 13
    });
    DialogDriver driver({look, scrollTo(1104, SB_LINERIGHT), scrollTo(1104, SB_THUMBTRACK, 200),
                         scrollTo(1102, SB_PAGELEFT).press(IDOK)});
    COLORREF colour = 0;
    EXPECT_EQ(1, clrColorDlg(host, "Object Foreground", &colour));
    EXPECT_EQ("Object Foreground", caption);
    // Red has gone from 255 to 0xDF, 32 less, by the page left on 1102. Green is 1 from the line
    // right on 1104, and the tracking to 200 leaves no mark on the result.
    EXPECT_EQ(0x0001DFu, colour);
    EXPECT_EQ(0u, clrGetFgColor());
    EXPECT_EQ(host, GetParent(w));
    RECT now;
    GetWindowRect(w, &now);
    EXPECT_TRUE(EqualRect(&home, &now));
}

// Here 1111 adds and 1112 deletes. The edits show in the bar at once, so Cancel has to put the
// earlier colours back.
TEST_F(ColourDialogs, EditPaletteAddsDeletesAndCancelRestores)
{
    bar();
    const std::vector<COLORREF> before = dlgBarColours();
    {
        DialogDriver driver({dlgPress(1111), dlgPress(IDCANCEL)});
        EXPECT_EQ(0, clrEditPaletteDlg(host, nullptr));
        ASSERT_EQ(2u, driver.stepsRun());
        EXPECT_TRUE(driver.seen(0).after.at(1112).enabled);
    }
    EXPECT_EQ(before, dlgBarColours());
    {
        // Delete with no current cell takes the last one and makes the new
        // last current with its colour; Add puts that colour at the end.
        DialogDriver driver({DlgStep().run([](HWND) { clrSetCurrent(-1); }).press(1112), dlgPress(1111), dlgPress(IDOK)});
        EXPECT_EQ(1, clrEditPaletteDlg(host, nullptr));
    }
    std::vector<COLORREF> after = dlgBarColours();
    // The bar starts with 50 colours: Delete leaves 49 and Add makes it 50 again.
    ASSERT_EQ(50u, after.size());
    // Cell 48 became the last after the delete, and cell 49 is the copy of it that Add appended.
    EXPECT_EQ(0x408080u, after[48]);
    EXPECT_EQ(0x408080u, after[49]);
}

// Starts from eight colours, with which Delete (1112) is greyed. The Add makes a ninth in the
// dialog's copy alone, and the bar keeps its eight because the changes are refused on Cancel.
TEST_F(ColourDialogs, PaletteManagerEditsAWorkingCopy)
{
    bar();
    GmHandle eight = gmFromBytes(dlgBarColours().data(), 32);
    clrSetColors(eight, 8);
    gmFree(eight);
    std::string caption;
    bool greyed = false;
    // Values that no selection gives, so the checks below prove that the call filled both.
    int column = -2, row = -2;
    DialogDriver driver({
        DlgStep().run([&greyed](HWND dlg) { greyed = !IsWindowEnabled(GetDlgItem(dlg, 1112)); }).press(1111),
        DlgStep().run([&column, &row](HWND) { clrPalManSelection(&column, &row); }).press(IDCANCEL),
    });
    // The answer has to be ready beforehand, since the question comes up inside clrPaletteManager.
    boxes.answer(IDNO);
    EXPECT_EQ(0, clrPaletteManager(host));
    EXPECT_TRUE(greyed);
    EXPECT_EQ(0, column);
    // The added colour is cell 8, the first of the second row of eight.
    EXPECT_EQ(1, row);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Save changes?", boxes.last().text);
    EXPECT_EQ(8, clrGetCount());
}

TEST_F(ColourDialogs, RealChooserShowsTheTitle)
{
    bar();
    std::string caption;
    DialogDriver driver({DlgStep().run([&caption](HWND dlg) {
                             char text[64];
                             GetWindowTextA(dlg, text, sizeof text);
                             caption = text;
                         }).press(IDCANCEL)});
    // Cancel must hand this value back unchanged.
    COLORREF c = 0x123456;
    EXPECT_EQ(0, clrChooseColor(host, "Select a Color", &c));
    EXPECT_EQ("Select a Color", caption);
    EXPECT_EQ(0x123456u, c);
}

// Button 1113 replaces the current cell and 1114 inserts at it, both with the current colour.
TEST_F(ColourDialogs, EditPaletteReplacesAndInsertsAtTheCurrentCell)
{
    bar();   // the foreground, black, is the current colour
    DialogDriver driver({DlgStep().run([](HWND) { clrSetCurrent(3); }).press(1113), dlgPress(1114), dlgPress(IDOK)});
    EXPECT_EQ(1, clrEditPaletteDlg(host, nullptr));
    std::vector<COLORREF> v = dlgBarColours();
    ASSERT_EQ(51u, v.size());
    // Cells 2 to 5: cell 3 was overwritten with black, then a second black went in at 3 and pushed
    // the first to 4, so the old cell 4 now stands at 5. Only the insert adds to the count, 50 +
    // 1.
    EXPECT_EQ((std::vector<COLORREF>{0xE0E0E0, 0x000000, 0x000000, 0x808080}), std::vector<COLORREF>(v.begin() + 2, v.begin() + 6));
}

namespace {
// The dialog runner is a plain function and cannot capture, so the path reaches it through this
// variable.
std::string g_savePath;
// Answers in place of the file dialog as if the user had typed the path and pressed OK. The path
// must fit the caller's lpstrFile buffer.
BOOL saveAnswers(bool, OPENFILENAMEA* ofn)
{
    strcpy(ofn->lpstrFile, g_savePath.c_str());
    return TRUE;
}
}  // namespace

// Command 702 saves. With no path yet it goes through the file dialog, after which the title shows
// the path and OK has nothing left to ask.
TEST_F(ColourDialogs, PaletteManagerSaveWithoutAPathAsksForOne)
{
    ScratchDir dir;
    bar();
    // Given without an extension: the file is expected as manager.pal, so the save adds it.
    g_savePath = dir.file("manager");
    FlDialogRunFn previous = flSetDialogRunner(saveAnswers);
    std::string caption;
    DialogDriver driver({dlgPress(1111), DlgStep().menu(702),
                         DlgStep().run([&caption](HWND dlg) {
                             char text[300];
                             GetWindowTextA(dlg, text, sizeof text);
                             caption = text;
                         }).press(IDOK)});
    EXPECT_EQ(1, clrPaletteManager(host));
    // The runner is shared by the whole process and must be put back before later tests open a
    // file dialog.
    flSetDialogRunner(previous);
    const std::string path = dir.file("manager.pal");
    EXPECT_EQ("Palette Manager: " + path, caption);
    // A fixed part of 46 bytes and 4 for each of the 51 colours, 250 in all.
    EXPECT_EQ(46u + 4 * 51, fileBytes(path).size());
    EXPECT_EQ(51, clrGetCount());
    EXPECT_EQ(0u, boxes.count());
}
