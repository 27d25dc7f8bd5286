// The mouse of an open edit on a real window: the click, the double click,
// the right button's context menu and the cursor, inside and outside the
// text area.
#include "tests/editor/txedit_fixture.h"
#include "editor/txanywnd.h"
#include "editor/txeditdc.h"
#include "editor/txkeys.h"
#include "editor/txpopup.h"

namespace {
int g_menus = 0;
int countMenu(HMENU, HWND, POINT)
{
    ++g_menus;
    return 0;
}

LPARAM clientPoint(int32_t x, int32_t y)
{
    POINT p = {x, y};
    LPtoDP(txGetEditDC(), &p, 1);
    return MAKELPARAM(p.x, p.y);
}

// A point inside the first line, a little way along it, and one well
// below the frame.
LPARAM inside()
{
    RECT f;
    txGetFrameRect(&f);
    return clientPoint(f.left + 150, f.top + 60);
}

LPARAM outside()
{
    RECT f;
    txGetFrameRect(&f);
    return clientPoint(f.left + 30, f.bottom + 2000);
}
}  // namespace

class TxMouse : public TxEditFixture {
protected:
    void SetUp() override
    {
        TxEditFixture::SetUp();
        txSetMenuRunner(countMenu);
        g_menus = 0;
    }
    void TearDown() override
    {
        txSetMenuRunner(nullptr);
        MSG m;
        while (PeekMessageA(&m, host, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE)) {
        }
        TxEditFixture::TearDown();
    }
};

TEST_F(TxMouse, TheTextAreaIsTheFrame)
{
    open("Wrapped", "one two");
    RECT f;
    txGetFrameRect(&f);
    struct {
        int32_t dx, dy;
        int in;
    } const cases[] = {
        {0, 0, 1}, {10, 10, 1}, {-1, 10, 0}, {10, -1, 0}, {f.right - f.left - 1, 10, 1}, {f.right - f.left, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(c.in, txIsInTextArea(POINT{f.left + c.dx, f.top + c.dy}));
    }
}

TEST_F(TxMouse, DoubleClickSelectsTheWordUnderThePoint)
{
    open("Wrapped", "one two");
    EXPECT_EQ(1, txOnDblClick(host, inside()));
    int32_t a = 0, b = 0;
    ASSERT_EQ(1, txGetSelOffsets(&a, &b));
    EXPECT_EQ(0, a);
    EXPECT_EQ(4, b);
    txHideSel(host);
    EXPECT_EQ(0, txOnDblClick(host, outside()));
    EXPECT_EQ(0, txHasSelection());
}

TEST_F(TxMouse, RightButtonOpensTheMenuOnlyInTheTextArea)
{
    open("Wrapped", "one two");
    // Beside the text the click is the host's.
    EXPECT_EQ(1, txOnRButtonUp(host, outside()));
    EXPECT_EQ(0, g_menus);
    EXPECT_EQ(0, txOnRButtonUp(host, inside()));
    EXPECT_EQ(1, g_menus);
}

TEST_F(TxMouse, AClickOutsideTheTextGoesToTheHostWhenAskedFor)
{
    open("Wrapped", "one two");
    caretAt(0, 5);
    type("x");
    ASSERT_EQ(1, txCanUndo());
    txSetOutsideToWnd(1);
    EXPECT_EQ(1, txOnLButtonDown(host, outside()));
    // A click drops the undo step whoever takes it.
    EXPECT_EQ(0, txCanUndo());
    // Inside, the click starts a drag selection; the button is already up.
    PostMessageA(host, WM_LBUTTONUP, 0, inside());
    EXPECT_EQ(0, txOnLButtonDown(host, inside()));
    EXPECT_EQ(0, txHasSelection());
    EXPECT_EQ(txGetFirstLine(), txGetCaretLine());
    EXPECT_EQ(1, txGetCaretOffset());
}

TEST_F(TxMouse, CursorIsTheIBeamUnlessOutsideGoesToTheWindow)
{
    open("Wrapped", "one two");
    struct {
        int outsideToWnd;
        bool in;
        LPCSTR cursor;
    } const cases[] = {
        {0, true, IDC_IBEAM}, {0, false, IDC_IBEAM}, {1, true, IDC_IBEAM}, {1, false, IDC_ARROW},
    };
    for (const auto& c : cases) {
        txSetOutsideToWnd(c.outsideToWnd);
        txSetEditCursor(host, c.in ? inside() : outside());
        EXPECT_EQ(LoadCursor(nullptr, c.cursor), reinterpret_cast<HCURSOR>(GetClassLongA(host, GCL_HCURSOR)));
    }
    txSetOutsideToWnd(0);
}

TEST_F(TxMouse, ADoubleClickEndsTheEditWhenAskedFor)
{
    GmHandle obj = named("Wrapped");
    ASSERT_EQ(1, txEditField(host, obj, 0, 0, 0, 0, nullptr));
    txSetDblClkEnds(true);
    EXPECT_EQ(0, txAnyWndProc(host, WM_LBUTTONDBLCLK, 0, outside()));
    EXPECT_EQ(nullptr, txGetEditObj());
}
