// The text tool's two forms: the floating "Text Tool" grid, and its buttons
// at the end of the classic palette's strip; what exit stores for it, what
// start-up makes of that, and what a switch of the colour style leaves.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "designer/mwtoolpop.h"
#include "workspace/bl.h"
#include "workspace/clr.h"
#include "workspace/palfile.h"
#include "workspace/tooltables.h"

namespace {
// Opens, closes and restores the text tool on a real host window and checks which form it takes.
// With colour style 0 its buttons join the classic strip; with style 1 it floats as a window of
// its own. Each test first creates the colour window in one style, then toggles, shows or restores
// the tool, and reads the outcome from the strip's commands, the grid's handle and the stored
// place text. The style and the tool's state outlive a single call, so the fixture puts them back
// after each test.
void pumpQueue()
{
    MSG m;
    // A null window takes the messages of all windows of this thread; the loop ends once the queue
    // is empty and doesn't wait for more.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Gives "None", "Attached to Color Win", or the floating window's four edges.
std::string place()
{
    char text[260];
    mwTextToolPlace(text, sizeof text);
    return text;
}

struct TextTool : testing::Test {
    HWND host = nullptr;
    void SetUp() override
    {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        clrRegisterClasses(inst);
        blRegisterClass(inst);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = inst;
        wc.lpszClassName = "TextToolHost";
        // Registering again in a later test of the same process just fails, and the class from the
        // first time is used.
        RegisterClassA(&wc);
        host = CreateWindowA("TextToolHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 400, nullptr, nullptr, inst,
                             nullptr);
        ShowWindow(host, SW_SHOWNOACTIVATE);
        palSetPath("");
    }
    void TearDown() override
    {
        // Toggling a hidden tool would open it, hence the test. This comes first, while the strip
        // and the host still exist.
        if (mwIsTextToolShown()) mwToggleTextTool(host);
        clrDestroy();
        DestroyWindow(host);
        // The style belongs to no window, so without this a test that chose 0 would pass it on to
        // the next.
        clrSetStyle(1);
        pumpQueue();
    }
    // The colour window in area 128 of a frame, in the given style.
    void colourWindow(int style)
    {
        // Set before the bar is created, since the style decides whether there is a classic strip.
        clrSetStyle(style);
        RECT r = {250, 0, 780, 28};
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(nullptr, clrCreateBar(host, &r, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21));
        pumpQueue();
    }
    // The commands of the classic strip in order.
    static std::string strip()
    {
        HWND tools = clrGetClassicTools();
        // Keeps a missing strip apart from an empty one, which gives "".
        if (!tools) return "none";
        std::string out;
        for (int i = 0; i < blGetCount(tools); ++i) {
            ToolEntry e = {};
            blCopyItem(tools, i, &e);
            out += (out.empty() ? "" : " ") + std::to_string(e.command);
        }
        return out;
    }
};
}  // namespace

TEST_F(TextTool, ClassicStyleAppendsTheButtonsAndTruncatesThemAgain)
{
    colourWindow(0);
    EXPECT_EQ("30 32 31 34", strip());
    EXPECT_FALSE(mwIsTextToolShown());
    EXPECT_EQ("None", place());
    mwToggleTextTool(host);
    // The strip's own four commands stay in front and the seven text buttons follow, which makes
    // the 11 counted below.
    EXPECT_EQ("30 32 31 34 2204 2206 2201 2208 2200 1141 2209", strip());
    EXPECT_TRUE(mwIsTextToolShown());
    EXPECT_TRUE(mwIsTextToolAttached());
    // Attached, the tool has no window of its own; its buttons are entries of the strip.
    EXPECT_EQ(nullptr, mwGetTextToolWnd());
    EXPECT_EQ("Attached to Color Win", place());
    // Showing again adds nothing twice.
    EXPECT_EQ(clrGetClassicTools(), mwShowTextTool(host, nullptr));
    EXPECT_EQ(11, blGetCount(clrGetClassicTools()));
    mwToggleTextTool(host);
    EXPECT_EQ("30 32 31 34", strip());
    EXPECT_FALSE(mwIsTextToolShown());
    EXPECT_EQ("None", place());
}

TEST_F(TextTool, ColourBarStyleFloatsTheGrid)
{
    colourWindow(1);
    // With no strip to append to, the toggle has to open the grid.
    EXPECT_EQ(nullptr, clrGetClassicTools());
    mwToggleTextTool(host);
    HWND grid = mwGetTextToolWnd();
    ASSERT_NE(nullptr, grid);
    EXPECT_TRUE(mwIsTextToolShown());
    EXPECT_FALSE(mwIsTextToolAttached());
    char caption[32] = "";
    GetWindowTextA(grid, caption, sizeof caption);
    EXPECT_STREQ("Text Tool", caption);
    // The grid answers the same list calls as the strip, so its entries can be counted the same
    // way.
    EXPECT_EQ(kTextToolsCount, blGetCount(grid));
    RECT r;
    GetWindowRect(grid, &r);
    // The place is the window rectangle in screen coordinates, in the order left, top, right,
    // bottom, with single spaces.
    EXPECT_EQ(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                  std::to_string(r.bottom),
              place());
    mwToggleTextTool(host);
    // Toggling off destroys the window rather than hiding it.
    EXPECT_FALSE(IsWindow(grid));
    EXPECT_FALSE(mwIsTextToolShown());
    EXPECT_EQ("None", place());
}

TEST_F(TextTool, StyleSwitchDropsTheAppendedButtons)
{
    colourWindow(0);
    mwToggleTextTool(host);
    ASSERT_TRUE(mwIsTextToolAttached());
    clrSwitchStyle();
    pumpQueue();
    EXPECT_EQ(1, clrGetStyle());
    EXPECT_FALSE(mwIsTextToolShown());
    EXPECT_EQ("None", place());
    // Going back to style 0 brings only the four basic commands; the tool isn't attached again by
    // itself.
    clrSwitchStyle();
    pumpQueue();
    EXPECT_EQ("30 32 31 34", strip());
    EXPECT_FALSE(mwIsTextToolShown());
    // The next toggle shows them again in the strip.
    mwToggleTextTool(host);
    EXPECT_TRUE(mwIsTextToolAttached());
}

TEST_F(TextTool, AGridOpenAcrossASwitchStaysUntilToggled)
{
    colourWindow(1);
    mwToggleTextTool(host);
    HWND grid = mwGetTextToolWnd();
    ASSERT_NE(nullptr, grid);
    // The grid was opened under style 1 and now meets a classic strip, so both forms are possible
    // at once.
    clrSwitchStyle();
    pumpQueue();
    EXPECT_EQ(0, clrGetStyle());
    EXPECT_TRUE(mwIsTextToolShown());
    EXPECT_EQ("30 32 31 34", strip());
    // Showing focuses the open grid rather than adding buttons.
    EXPECT_EQ(grid, mwShowTextTool(host, nullptr));
    EXPECT_EQ("30 32 31 34", strip());
    // An open grid is closed first, whatever the style; only the next toggle follows style 0 and
    // appends the buttons.
    mwToggleTextTool(host);
    EXPECT_FALSE(IsWindow(grid));
    EXPECT_FALSE(mwIsTextToolShown());
    mwToggleTextTool(host);
    EXPECT_TRUE(mwIsTextToolAttached());
    EXPECT_EQ(nullptr, mwGetTextToolWnd());
}

TEST_F(TextTool, StartUpRestoresWhatExitStored)
{
    colourWindow(0);
    // Four numbers, with or without commas, open the grid if right lies beyond left: 120 to 300
    // does, 120 to 120 and 300 to 120 don't. "None" and an empty text open nothing, and text that
    // fits neither attaches the buttons.
    struct Case {
        const char* text;
        bool attached;
        bool floating;
    } cases[] = {
        {"Attached to Color Win", true, false},
        {"None", false, false},
        {"", false, false},
        {"120 100 300 140", false, true},
        {"120, 100, 300, 140", false, true},
        {"120 100 120 140", false, false},     // no width
        {"300 100 120 140", false, false},
        {"12 x", true, false},                 // another text: the strip
        {"1 2 3 4 5", true, false},
    };
    for (const Case& c : cases) {
        mwRestoreTextTool(host, c.text);
        EXPECT_EQ(c.attached, mwIsTextToolAttached()) << c.text;
        EXPECT_EQ(c.floating, mwGetTextToolWnd() != nullptr) << c.text;
        // Only the corner is compared, not the size.
        if (c.floating) {
            RECT r;
            GetWindowRect(mwGetTextToolWnd(), &r);
            EXPECT_EQ(120, r.left) << c.text;
            EXPECT_EQ(100, r.top) << c.text;
        }
        while (mwIsTextToolShown()) mwToggleTextTool(host);
    }
    mwRestoreTextTool(host, nullptr);
    // One run of 500 digits isn't four numbers, so it counts as another text and attaches the
    // buttons despite its length.
    std::string longText(500, '7');
    mwRestoreTextTool(host, longText.c_str());
    EXPECT_TRUE(mwIsTextToolAttached());
}

TEST_F(TextTool, StartUpWithTheColourBarOpensOnlyARectangle)
{
    colourWindow(1);
    // Style 1 has no strip, so the text that attaches under style 0 leaves the tool hidden.
    mwRestoreTextTool(host, "Attached to Color Win");
    EXPECT_FALSE(mwIsTextToolShown());
    // A rectangle needs no strip and opens the grid in this style too, with its corner at 200,
    // 150.
    mwRestoreTextTool(host, "200 150 400 190");
    ASSERT_NE(nullptr, mwGetTextToolWnd());
    RECT r;
    GetWindowRect(mwGetTextToolWnd(), &r);
    EXPECT_EQ(200, r.left);
    EXPECT_EQ(150, r.top);
}
