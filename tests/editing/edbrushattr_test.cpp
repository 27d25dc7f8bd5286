// The brush line tool's attribute window, its prompt and palette button,
// recolouring from the real colour bar, the drag feedback loops and the end
// of a stroke capture when the capture goes elsewhere.
#include "tests/editing/seltest_util.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "editing/eddraw.h"
#include "editing/edbrush.h"
#include "editing/edstatus.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/grbrush.h"
#include "graphics/grprofile.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/graphics/grtest_util.h"
#include "workspace/bl.h"
#include "workspace/clr.h"
#include "workspace/palfile.h"
#include "workspace/tooltables.h"

namespace {

// The window that barHostProc passes commands to. While it is null they go to DefWindowProcA, so
// it is set only while the colour bar and the view both exist.
HWND g_forwardTo = nullptr;

// Stands in for the frame: the colour bar's commands go on to the view.
LRESULT CALLBACK barHostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && g_forwardTo) return SendMessageA(g_forwardTo, WM_COMMAND, wp, lp);
    return DefWindowProcA(w, msg, wp, lp);
}

// Takes the capture when told to, as another window of the program would.
LRESULT CALLBACK grabberProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_APP) {
        SetCapture(w);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// The result of RegisterClassA is ignored because a second call with the same name fails in one
// process, and the window is then made from the first registration, with the procedure given at
// that time. A class name must therefore stay with one procedure. The window is created without
// WS_VISIBLE and stays hidden; the caller destroys it.
HWND newPlainWindow(const char* cls, WNDPROC proc)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    return CreateWindowExA(0, cls, "", WS_OVERLAPPEDWINDOW, 700, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Filled by the showPrompt hook, a lambda without captures, which can reach only data of static
// lifetime such as this. The test clears it before use.
std::vector<int> g_prompts;
std::string g_brushAttrHelpKeyword;

// Takes the place of the help viewer and opens nothing. It copies the keyword of a keyword lookup
// into the global string and ignores other commands.
HWND brushAttrRecordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup) g_brushAttrHelpKeyword = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}

// Adds readers for the attribute window and for the fields of a segment. In that window 110 is the
// width field, 111 its spin control and 400 the list of profiles.
struct BrushAttr : SelView {
    GmHandle start()
    {
        EXPECT_EQ(1, edChooseTool(view, 1356, kObtBrushLine));
        settle();
        EXPECT_EQ(kBlnToolMode, wsGetMode(view));
        return blnToolObject();
    }
    void stroke(int32_t y) { drag(px(1500, y), px(4500, y + 600)); }
    void send(int cmd, LPARAM lp = 0)
    {
        SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(cmd), lp);
        settle();
    }
    // A stroke in edit mode, current.
    GmHandle editedStroke()
    {
        GmHandle obj = start();
        stroke(1500);
        // The toggle has to follow the stroke, because edit mode is refused while the object has
        // no segment.
        send(kBlnCmdToggle);
        blnSelectSegment(view, obj, 0);
        return obj;
    }
    HWND attr() { return blnAttrWindow(); }
    std::string title()
    {
        char text[64] = "";
        GetWindowTextA(attr(), text, sizeof text);
        return text;
    }
    std::string widthText()
    {
        char text[32] = "";
        GetDlgItemTextA(attr(), 110, text, sizeof text);
        return text;
    }
    // Types into the width field and moves the focus away from it.
    void typeWidth(const char* text)
    {
        HWND edit = GetDlgItem(attr(), 110);
        // The field needs the focus first, since it is the loss of focus that makes the tool read
        // the text. Setting the text alone would change nothing.
        SetFocus(edit);
        SetWindowTextA(edit, text);
        SetFocus(view);
        settle();
    }
    int32_t segWidth(GmHandle obj, int32_t i)
    {
        BrushLineSegment* s = blnLockSegment(obj, i);
        // A segment that cannot be locked gives -1, which matches no width a test expects, so the
        // comparison in the caller fails instead of crashing here.
        if (!s) return -1;
        int32_t w = s->width;
        gmUnlock(obj);
        return w;
    }
    int32_t segProfile(GmHandle obj, int32_t i)
    {
        BrushLineSegment* s = blnLockSegment(obj, i);
        if (!s) return -1;
        int32_t k = s->profileKind;
        gmUnlock(obj);
        return k;
    }
    COLORREF segColour(GmHandle obj, int32_t i)
    {
        BrushLineSegment* s = blnLockSegment(obj, i);
        // RGB() leaves the top byte zero, so this value cannot be mistaken for a real colour.
        if (!s) return 0xFFFFFFFF;
        COLORREF c = static_cast<COLORREF>(s->colour);
        gmUnlock(obj);
        return c;
    }
    // A point on the stroke: the middle of its first curve piece.
    PagePoint onStroke(GmHandle obj)
    {
        std::vector<PagePoint> v = pagePoints(obj, 0);
        if (v.size() < 4) return {0, 0};
        // This is the Bezier formula at its halfway parameter, with weights 1, 3, 3, 1 over 8. For
        // x values 0, 800, 1600 and 2400 it gives (0 + 2400 + 4800 + 2400) / 8 = 1200.
        return {(v[0].x + 3 * v[1].x + 3 * v[2].x + v[3].x) / 8, (v[0].y + 3 * v[1].y + 3 * v[2].y + v[3].y) / 8};
    }
    std::vector<PagePoint> pagePoints(GmHandle obj, int32_t i)
    {
        std::vector<PagePoint> v;
        BrushLineSegment* s = blnLockSegment(obj, i);
        if (!s) return v;
        // The stored points are offsets from the object's centre, so the centre is added to get
        // page coordinates.
        ObjRec r = header(obj);
        for (int32_t k = 0; k < s->pointCount; ++k)
            v.push_back({blnSegPoints(s)[k].x + r.cx, blnSegPoints(s)[k].y + r.cy});
        gmUnlock(obj);
        return v;
    }
    void TearDown() override
    {
        if (wsGetMode(view) == kBlnToolMode) {
            SendMessageA(view, kWsMsgEndMode, 0, 0);
            settle();
        }
        // The settings are the program's: put them back for the next test.
        blnApplyWidthText(nullptr, "10");
        blnApplyProfile(nullptr, 3);
        SelView::TearDown();
    }
};

TEST_F(BrushAttr, TheWindowOpensBesideTheViewTitledByTheState)
{
    start();
    ASSERT_NE(nullptr, attr());
    EXPECT_TRUE(IsWindowVisible(attr()));
    EXPECT_EQ("Create Mode", title());
    EXPECT_EQ("10", widthText());
    HWND list = GetDlgItem(attr(), 400);
    ASSERT_EQ(21, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(28, SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    // Profile kind 3 is the fourth item offered.
    EXPECT_EQ(3, SendMessageA(list, LB_GETCURSEL, 0, 0));
    // The item data holds the profile kind, which is not always the item's index: item 3 carries
    // kind 3, but item 20 carries kind 31.
    EXPECT_EQ(3, SendMessageA(list, LB_GETITEMDATA, 3, 0));
    EXPECT_EQ(31, SendMessageA(list, LB_GETITEMDATA, 20, 0));
    // Beside the view: its right and bottom edges where the view's window,
    // widened by the window's size, ends (or the work area, when that ends
    // first).
    RECT a, v, area;
    GetWindowRect(attr(), &a);
    GetWindowRect(view, &v);
    wndGetWorkArea(&area);
    // With the view ending at 800 and a window 200 wide, the right edge belongs at 1000, which
    // puts the window's left edge at 800. If the work area ends at 900, the right edge is at 900
    // instead.
    EXPECT_EQ(std::min(v.right + (a.right - a.left), area.right), a.right);
    EXPECT_EQ(std::min(v.bottom + (a.bottom - a.top), area.bottom), a.bottom);

    stroke(1500);
    send(kBlnCmdToggle);
    EXPECT_EQ("Edit Mode", title());
    send(kBlnCmdToggle);
    EXPECT_EQ("Create Mode", title());
}

TEST_F(BrushAttr, ReenteringOnABrushLineOpensItInEditMode)
{
    GmHandle obj = start();
    stroke(1500);
    send(kBlnCmdDone);
    EXPECT_EQ(nullptr, attr());
    EXPECT_EQ(obj, current());
    // The finished object is still the current one, so the command takes it up again instead of
    // starting an empty one.
    command(401);
    ASSERT_NE(nullptr, attr());
    EXPECT_EQ("Edit Mode", title());
}

TEST_F(BrushAttr, ATypedWidthTakesEffectWhenTheFieldLosesTheFocus)
{
    GmHandle obj = editedStroke();
    EXPECT_EQ("10", widthText());
    // Drops the undo left by drawing the stroke, so that the check below sees only what the width
    // change recorded.
    udClear(view);
    typeWidth("12");
    EXPECT_EQ(240, blnGetWidthSetting());
    EXPECT_EQ(240, segWidth(obj, 0));
    EXPECT_EQ(1, undoKind());
    // Selecting a stroke shows its width.
    blnSelectSegment(view, obj, -1);
    // Puts a wrong number in the field while nothing is selected. The 12 read afterwards can then
    // come only from selecting the stroke.
    SetDlgItemTextA(attr(), 110, "7");
    blnSelectSegment(view, obj, 0);
    EXPECT_EQ("12", widthText());
}

TEST_F(BrushAttr, WidthsThatAreNotPositiveWholeNumbersAreIgnored)
{
    GmHandle obj = editedStroke();
    // The text 2.5 must be refused as a whole. Reading just its leading 2 would set the width to
    // 40.
    struct Case {
        const char* text;
    } cases[] = {{"abc"}, {"0"}, {"-3"}, {"2.5"}};
    for (const Case& c : cases) {
        typeWidth(c.text);
        EXPECT_EQ(200, blnGetWidthSetting()) << c.text;
        EXPECT_EQ(200, segWidth(obj, 0)) << c.text;
    }
}

TEST_F(BrushAttr, CreateModeWidthChangesOnlyTheSetting)
{
    GmHandle obj = start();
    stroke(1500);
    typeWidth("20");
    EXPECT_EQ(400, blnGetWidthSetting());
    EXPECT_EQ(200, segWidth(obj, 0));
    // The stroke already drawn keeps its 200, and only the next one is made with the new setting
    // of 20 * 20 = 400.
    stroke(3000);
    EXPECT_EQ(400, segWidth(obj, 1));
}

TEST_F(BrushAttr, TheSpinStepsByOneAndWraps)
{
    editedStroke();
    HWND spin = GetDlgItem(attr(), 111);
    ASSERT_NE(nullptr, spin);
    // Each row gives the field's text, the scroll code, the text expected and the setting, which
    // is the number times 20. Up from 128 wraps to 1, and down from 1 wraps to 128, that is 2560.
    struct Step {
        const char* from;
        int code;
        const char* to;
        int32_t twips;
    } steps[] = {{"128", SB_LINEUP, "1", 20}, {"1", SB_LINEDOWN, "128", 2560}, {"10", SB_LINEUP, "11", 220},
                 {"10", SB_LINEDOWN, "9", 180}};
    for (const Step& s : steps) {
        // The step starts from the text in the field, not from the last setting: the third row
        // gives 11 although the row before it left the setting at 2560.
        SetDlgItemTextA(attr(), 110, s.from);
        SendMessageA(attr(), WM_VSCROLL, static_cast<WPARAM>(s.code), reinterpret_cast<LPARAM>(spin));
        EXPECT_EQ(s.to, widthText()) << s.from << " " << s.code;
        EXPECT_EQ(s.twips, blnGetWidthSetting()) << s.from << " " << s.code;
    }
}

TEST_F(BrushAttr, PickingAProfileChangesTheCurrentSegment)
{
    GmHandle obj = editedStroke();
    udClear(view);
    HWND list = GetDlgItem(attr(), 400);
    // A click on the sixth item (kind 5).
    RECT item;
    ASSERT_NE(LB_ERR, SendMessageA(list, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item)));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // The click is made with mouse messages because selecting by LB_SETCURSEL sends the parent no
    // LBN_SELCHANGE. The item's rectangle is in the list's client coordinates, as these messages
    // need.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    settle();
    EXPECT_EQ(5, SendMessageA(list, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(5, blnGetProfileSetting());
    EXPECT_EQ(5, segProfile(obj, 0));
    EXPECT_EQ(1, undoKind());
}

TEST_F(BrushAttr, CancelAndCloseForgetTheWindow)
{
    struct Case {
        int command;
    } cases[] = {{IDCANCEL}, {506}};
    for (const Case& c : cases) {
        start();
        // The handle is kept because attr() returns null once the window is gone, while IsWindow
        // still needs the old value.
        HWND w = attr();
        ASSERT_NE(nullptr, w);
        SendMessageA(w, WM_COMMAND, static_cast<WPARAM>(c.command), 0);
        settle();
        EXPECT_FALSE(IsWindow(w)) << c.command;
        EXPECT_EQ(nullptr, attr()) << c.command;
        // The tool runs on without it, and its end does not miss it.
        EXPECT_EQ(kBlnToolMode, wsGetMode(view));
        // Ends the tool, so that the next pass chooses it afresh and gets a new attribute window.
        SendMessageA(view, kWsMsgEndMode, 0, 0);
        settle();
    }
}

TEST_F(BrushAttr, TheEndOfTheToolDestroysTheWindow)
{
    start();
    HWND w = attr();
    ASSERT_NE(nullptr, w);
    stroke(1500);
    send(kBlnCmdDone);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(nullptr, attr());
}

TEST_F(BrushAttr, HelpAsksForTheBrushLineTopic)
{
    // The viewer is shared by the whole program, so the previous one is kept and put back at the
    // end.
    HelpViewerFn previous = hlpSetViewer(brushAttrRecordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    start();
    struct Case {
        HWND to;
        int command;
    } cases[] = {{attr(), 505}, {attr(), 800}, {view, 808}};
    for (const Case& c : cases) {
        // Without this, the keyword left by an earlier case would satisfy the check even if the
        // command did nothing.
        g_brushAttrHelpKeyword.clear();
        SendMessageA(c.to, WM_COMMAND, static_cast<WPARAM>(c.command), 0);
        EXPECT_EQ("Brush Line", g_brushAttrHelpKeyword) << c.command;
    }
    hlpFreeFile();
    hlpSetViewer(previous);
}

TEST_F(BrushAttr, ProfileItemsAreDrawnAsStrokes)
{
    DibCanvas canvas(100, 28);
    const RECT item = {0, 0, 100, 28};
    // The item is 28 pixels high, so the stroke's middle runs at y 14. Eleven pixels of constant
    // width reach about 5 to each side, down to 19, which makes y 18 black and y 21 white.
    struct Probe {
        int16_t kind;
        bool selected;
        int x, y;
        uint32_t rgb;   // 0xRRGGBB
    } probes[] = {
        {0, true, 0, 0, 0xFF0000},      // the frame of the selected item
        {0, true, 99, 27, 0xFF0000},
        {0, true, 50, 14, 0x000000},    // the middle of the stroke
        {0, true, 10, 18, 0x000000},    // constant width: 11 pixels
        {0, true, 10, 21, 0xFFFFFF},
        {0, false, 0, 0, 0xFFFFFF},     // no frame when not selected
        {0, false, 50, 14, 0x000000},
        {3, false, 50, 18, 0x000000},   // the peak in the middle
        {3, false, 8, 18, 0xFFFFFF},    // thin near the ends
        {3, false, 3, 14, 0xFFFFFF},    // and starting 6 pixels in
    };
    // The canvas is not cleared between probes, so each draw has to paint its own background. The
    // first unselected probe shows this: the corner was red from the selected item and must now be
    // white.
    for (const Probe& p : probes) {
        blnDrawProfileItem(canvas.dc(), item, p.kind, p.selected);
        // The mask drops the top byte of the pixel, which is not part of the colour.
        EXPECT_EQ(p.rgb, canvas.at(p.x, p.y) & 0xFFFFFF) << p.kind << " " << p.selected << " " << p.x << "," << p.y;
    }
}

TEST_F(BrushAttr, EnteringShowsThePromptAndSelectsTheToolButton)
{
    // Only showPrompt is replaced. The other hooks stay as they were, and the saved set is put
    // back after the tool has started.
    const EdStatusHooks saved = edGetStatusHooks();
    EdStatusHooks h = saved;
    g_prompts.clear();
    h.showPrompt = [](int id) { g_prompts.push_back(id); };
    edSetStatusHooks(&h);
    blRegisterClass(GetModuleHandleA(nullptr));
    const RECT column = {0, 0, 30, 500};
    HWND tools = blCreate(frame, nullptr, 8, &column, 0xC000, kEditTools, kEditToolsCount, 24, 24, true);
    ASSERT_NE(nullptr, tools);
    tboxSetWnd(tools);
    // With the selection cleared first, a button found selected afterwards was selected by
    // choosing the tool.
    blClearSel(tools);
    start();
    // The toolbox window is unset before the toolbar is destroyed, so that no handle to a dead
    // window is kept.
    tboxSetWnd(nullptr);
    edSetStatusHooks(&saved);
    EXPECT_EQ(std::vector<int>{9012}, g_prompts);
    const int16_t sel = blGetSel(tools);
    ASSERT_GE(sel, 0);
    {
        // The selection is an index into the toolbar's entries, checked above to be not negative.
        // The inner block ends the lock before the window that owns the entries is destroyed.
        GmLock<ToolEntry> items(blGetItems(tools));
        EXPECT_EQ(401, items.get()[sel].command);
    }
    DestroyWindow(tools);
    char text[128] = "";
    // The prompt's number must also have a text in the program's string resources.
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), 9012, text, sizeof text), 0);
}

// Adds a real colour bar in a hidden host window. A click on a cell makes the bar send a command
// to the host, and barHostProc hands it to the view, where the tool recolours the current stroke.
struct BrushColourBar : BrushAttr {
    HWND host = nullptr, bar = nullptr;
    void SetUp() override
    {
        BrushAttr::SetUp();
        clrSetStyle(1);
        palSetPath("");
        clrRegisterClasses(GetModuleHandleA(nullptr));
        host = newPlainWindow("brushbar_host", barHostProc);
        ASSERT_NE(nullptr, host);
        const RECT r = {0, 0, 242, 36};
        bar = clrCreateBar(host, &r, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
        ASSERT_NE(nullptr, bar);
        g_forwardTo = view;
    }
    void TearDown() override
    {
        // Forwarding stops before anything is destroyed, so that a late command from the bar no
        // longer reaches the view.
        g_forwardTo = nullptr;
        clrDestroy();
        DestroyWindow(host);
        BrushAttr::TearDown();
    }
    // A click on the bar's third cell (light grey 0xE0E0E0).
    void clickCell()
    {
        const LPARAM at = MAKELPARAM(86, 8);
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar, WM_LBUTTONUP, 0, at);
        settle();
    }
};

TEST_F(BrushColourBar, ChoosingTheToolLeavesTheForegroundSwatchActive)
{
    clrSelectSwatch(kClrSwatchFore);
    start();
    EXPECT_EQ(kClrSwatchFore, clrGetSwatchKind());
}

TEST_F(BrushColourBar, AColourFromTheBarRecoloursTheCurrentStrokeOnlyAsForeground)
{
    // Each row gives the active swatch and the stroke's colour after the click. Only the
    // foreground swatch passes the grey on; with the other two the stroke stays black.
    struct Case {
        int16_t swatch;
        COLORREF expected;
    } cases[] = {{kClrSwatchFore, RGB(0xE0, 0xE0, 0xE0)}, {kClrSwatchBack, RGB(0, 0, 0)},
                 {kClrSwatchFrame, RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        GmHandle obj = start();
        // Choosing the tool shows the page's default colours; strokes take
        // the foreground.
        clrSetFgColor(RGB(0, 0, 0));
        stroke(1500);
        send(kBlnCmdToggle);
        blnSelectSegment(view, obj, 0);
        // The stroke has to start black, or the two cases that expect black would not show that
        // the click left it alone.
        ASSERT_EQ(RGB(0, 0, 0), segColour(obj, 0));
        clrSelectSwatch(c.swatch);
        clickCell();
        EXPECT_EQ(c.expected, segColour(obj, 0)) << c.swatch;
        SendMessageA(view, kWsMsgEndMode, 0, 0);
        settle();
    }
}

TEST_F(BrushAttr, ASegmentDragMovesItByTheDrag)
{
    GmHandle obj = editedStroke();
    udClear(view);
    std::vector<PagePoint> before = pagePoints(obj, 0);
    ASSERT_GE(before.size(), 4u);
    const PagePoint on = onStroke(obj);
    // The drag starts in the middle of a curve piece, away from the ends, where a drag would take
    // hold of a handle and stretch the segment. Here every point must move by the same 1500 and
    // 750.
    drag(px(on.x, on.y), px(on.x + 1500, on.y + 750));
    std::vector<PagePoint> after = pagePoints(obj, 0);
    ASSERT_EQ(before.size(), after.size());
    for (size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(before[k].x + 1500, after[k].x) << k;
        EXPECT_EQ(before[k].y + 750, after[k].y) << k;
    }
    EXPECT_EQ(1, undoKind());
    // The rubber band is gone: nothing light grey is left on the view.
    for (uint32_t p : pixels()) ASSERT_NE(0xC4C4C4u, p & 0xFFFFFF);
}

TEST_F(BrushAttr, ASegmentDragSnapsToTheGridWhenTheFormSnaps)
{
    GmHandle obj = editedStroke();
    wsSetSnapGrid(view, true, 16);   // a grid of 90 page units
    std::vector<PagePoint> before = pagePoints(obj, 0);
    const PagePoint on = onStroke(obj);
    drag(px(on.x, on.y), px(on.x + 1500, on.y + 750));
    // Snapping is turned off before the checks, because a failing ASSERT leaves the test at once
    // and would skip anything placed after it.
    wsSetSnapGrid(view, false, 16);
    std::vector<PagePoint> after = pagePoints(obj, 0);
    ASSERT_EQ(before.size(), after.size());
    const int32_t dx = after[0].x - before[0].x, dy = after[0].y - before[0].y;
    EXPECT_EQ(0, dx % 90) << dx;
    EXPECT_EQ(0, dy % 90) << dy;
    // 1500 is 16 * 90 + 60, so the nearest multiples of 90 are 1440 and 1530. 750 lies between 720
    // and 810. The tolerance of one grid step accepts either neighbour.
    EXPECT_NEAR(1500, dx, 90);
    EXPECT_NEAR(750, dy, 90);
}

TEST_F(BrushAttr, ACaptureEndsWhenTheModeIsCancelledOrTheCaptureLost)
{
    HWND grabber = newPlainWindow("brush_grabber", grabberProc);
    ASSERT_NE(nullptr, grabber);
    struct Case {
        const char* name;
        bool cancelMode;
    } cases[] = {{"cancel mode", true}, {"capture lost", false}};
    // Both cases draw on the same object without restarting the tool, so the second also shows
    // that a new stroke can follow an interrupted one. The count moves each stroke 1500 further
    // down and is the number of segments expected.
    int32_t strokes = 0;
    GmHandle obj = start();
    for (const Case& c : cases) {
        moveTo(px(1500, 1500 + 1500 * strokes));
        progtest::postPress(view, px(1500, 1500 + 1500 * strokes), progtest::Button::Left, 0);
        progtest::postMoves(view, px(1500, 1500 + 1500 * strokes), px(4500, 2400 + 1500 * strokes),
                            progtest::Button::Left, 0);
        // No button release is posted, so the stroke is still being captured at this point. The
        // ending message is posted, not sent, to be handled after the moves.
        if (c.cancelMode) PostMessageA(view, WM_CANCELMODE, 0, 0);
        else PostMessageA(grabber, WM_APP, 0, 0);
        settle();
        ++strokes;
        EXPECT_NE(view, GetCapture()) << c.name;
        EXPECT_EQ(strokes, blnSegCount(obj)) << c.name;
        EXPECT_EQ(kBlnToolMode, wsGetMode(view)) << c.name;
        // In the second case the grabber holds the capture, which has to be given up before its
        // window is destroyed.
        ReleaseCapture();
    }
    DestroyWindow(grabber);
}

TEST_F(BrushAttr, OverAStrokeTheCursorIsTheLineSelectCursor)
{
    GmHandle obj = editedStroke();
    // With no segment current, the cursor can change only because of the stroke under the pointer,
    // not because of a handle.
    blnSetCurSeg(obj, -1);
    const PagePoint on = onStroke(obj);
    moveTo(px(on.x, on.y));
    HCURSOR linesel = LoadCursorA(GetModuleHandleA(nullptr), "linesel");
    ASSERT_NE(nullptr, linesel);
    // The cursor is read from the view's window class, which is where the tool sets it.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(linesel), GetClassLongPtrA(view, GCLP_HCURSOR));
    // The stroke is about 600 units high, so a point 2000 lower is well clear of it and the arrow
    // must return.
    moveTo(px(on.x, on.y + 2000));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)), GetClassLongPtrA(view, GCLP_HCURSOR));
    EXPECT_NE(nullptr, LoadCursorA(GetModuleHandleA(nullptr), "PEN"));
}
}  // namespace
