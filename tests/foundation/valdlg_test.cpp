// Small value dialogs and status text windows.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "foundation/dblpair.h"
#include "foundation/stx.h"
#include "foundation/valdlg.h"
#include "tests/foundation/pixels.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

TEST(ValueDialogs, ChoiceHidesTheUnusedAnswers)
{
    const char* texts[2] = {"Keep the text as is.", "Flow to the next page."};
    // The dialog answers with the value that belongs to the checked button, not with its index, so
    // values may be negative and in any order.
    const int32_t values[2] = {7, -3};
    // The driver is created before the dialog opens, because dlgChoice returns only after the
    // dialog has closed. The first button starts checked, as the next run shows by pressing OK at
    // once and getting 7, so this step unchecks it before checking the second.
    DialogDriver d({DlgStep().check(100, false).check(101).press(IDOK)});
    EXPECT_EQ(dlgChoice(nullptr, "The text does not fit.", texts, values, 2), -3);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Select");
    EXPECT_EQ(s.text(99), "The text does not fit.");
    EXPECT_EQ(s.text(100), "Keep the text as is.");
    EXPECT_TRUE(s.at(100).visible);
    EXPECT_TRUE(s.at(101).visible);
    // The dialog has four answer buttons, 100 to 103, and hides those without a text.
    EXPECT_FALSE(s.at(102).visible);
    EXPECT_FALSE(s.at(103).visible);
    DialogDriver first({dlgPress(IDOK)});
    EXPECT_EQ(dlgChoice(nullptr, nullptr, texts, values, 2), 7);
    DialogDriver cancel({dlgPress(IDCANCEL)});
    // Cancelling answers 0, so a caller that uses 0 as one of its values cannot tell that choice
    // from a cancel.
    EXPECT_EQ(dlgChoice(nullptr, nullptr, texts, values, 2), 0);
}

TEST(ValueDialogs, LineSpacingInQuarterLines)
{
    // Spacing is stored in quarter lines: 6 is shown as 1.50, and picking "2.00" stores 8. The
    // list runs from 1.00 to 5.00 in steps of 0.25, which makes 17 entries.
    uint8_t spacing = 6;
    DialogDriver d({DlgStep().selectText(100, "2.00").press(999)});
    EXPECT_EQ(dlgLineSpacing(nullptr, &spacing), 1);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Line Spacing");
    ASSERT_EQ(s.items(100).size(), 17u);
    EXPECT_EQ(s.items(100).front(), "1.00");
    EXPECT_EQ(s.items(100)[2], "1.50");
    EXPECT_EQ(s.items(100).back(), "5.00");
    EXPECT_EQ(spacing, 8);

    spacing = 6;
    DialogDriver shown({dlgPress(998)});
    EXPECT_EQ(dlgLineSpacing(nullptr, &spacing), 0);
    EXPECT_EQ(shown.seen(0).before.text(100), "1.50");
    EXPECT_EQ(spacing, 6);

    spacing = 2;   // below single spacing: nothing selected, OK does nothing
    // The first OK finds nothing selected and leaves the dialog open. The second step picks the
    // first entry, 1.00, which stores 4.
    DialogDriver none({dlgPress(IDOK), DlgStep().select(100, 0).press(IDOK)});
    EXPECT_EQ(dlgLineSpacing(nullptr, &spacing), 1);
    EXPECT_TRUE(none.seen(0).after.open);
    EXPECT_EQ(spacing, 4);
}

namespace {
int g_notified = 0;
LPARAM g_notifiedAt = 0;
// The control calls a plain function that has no argument for test data, so the count and position
// go into the globals above.
void onRightClick(HWND, WPARAM, LPARAM lp)
{
    ++g_notified;
    g_notifiedAt = lp;
}
}  // namespace

TEST(StatusText, PaintsItsTextCloseEmptiesItAndRightClickNotifies)
{
    LeakCheck leaks;
    // The static keeps the atom, so the window class is registered only once in the process.
    static ATOM atom = stxRegister(GetModuleHandleA(nullptr));
    ASSERT_NE(atom, 0);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "stx_test_parent";
    RegisterClassA(&wc);
    // Clear of the top left and the centre, where other tests' windows open.
    HWND parent = CreateWindowExA(WS_EX_TOPMOST, "stx_test_parent", "", WS_POPUP | WS_VISIBLE, 20,
                                  880, 300, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(parent);
    RECT r = {10, 10, 210, 40};
    HWND w = stxCreate(parent, WS_CHILD, &r, onRightClick,
                       static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), 1 | 8);
    ASSERT_TRUE(w);
    // WS_VISIBLE was not passed, so stxCreate itself shows the window.
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    stxSetText(w, "Ready");
    // Painting normally waits for the message loop, so it is forced here before the pixels are
    // read.
    UpdateWindow(w);
    RECT c;
    GetClientRect(w, &c);
    DibCanvas shot(c.right, c.bottom);
    grabWindow(w, shot);
    int dark = 0;
    for (int y = 0; y < c.bottom; ++y) dark += countInRow(shot, y, 0, c.right - 1, 0);
    EXPECT_GT(dark, 5);
    // Centred both ways: no text at the left edge.
    for (int y = 0; y < c.bottom; ++y) EXPECT_EQ(countInRow(shot, y, 0, 20, 0), 0);

    // By default WM_CLOSE destroys a window. This control only drops its text: the window lives
    // on, its text slot is 0 and the next paint shows no dark pixel.
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(GetWindowLongA(w, kStxSlotText), 0);
    UpdateWindow(w);
    grabWindow(w, shot);
    dark = 0;
    for (int y = 0; y < c.bottom; ++y) dark += countInRow(shot, y, 0, c.right - 1, 0);
    EXPECT_EQ(dark, 0);

    g_notified = 0;
    SendMessageA(w, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    EXPECT_EQ(g_notified, 1);
    EXPECT_EQ(g_notifiedAt, MAKELPARAM(5, 6));
    stxSetText(w, "");
    EXPECT_EQ(GetWindowLongA(w, kStxSlotText), 0);
    // The window is destroyed while it holds a text, so the leak check at the end also covers the
    // release on destruction.
    stxSetText(w, "again");
    DestroyWindow(parent);
    pumpMessages();
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(StatusText, AlignmentWordsGiveDrawFormats)
{
    // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, which is part of
    // every format here. The words 3 and 0x100 add no alignment to it.
    struct Case {
        int16_t align;
        UINT format;
    } cases[] = {{0, DT_SINGLELINE}, {1, DT_SINGLELINE | DT_CENTER}, {2, DT_SINGLELINE | DT_RIGHT},
                 {8, DT_SINGLELINE | DT_VCENTER}, {16 | 2, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT},
                 {0x100, DT_SINGLELINE}, {3, DT_SINGLELINE}};
    for (const Case& c : cases) EXPECT_EQ(stxDrawFormat(c.align), c.format) << c.align;
}

TEST(DoublePairs, Extremes)
{
    // The array holds x and y in turn: (1.5, -2), (-3, 7.25) and (0, 0.5). Each extreme is
    // searched on its own, so the maxima 1.5 and 7.25 come from different pairs.
    const double pairs[] = {1.5, -2.0, -3.0, 7.25, 0.0, 0.5};
    double a = 0, b = 0;
    dblMaxXY(pairs, 3, &a, &b);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 7.25);
    dblMinXY(pairs, 3, &a, &b);
    EXPECT_EQ(a, -3.0);
    EXPECT_EQ(b, -2.0);
    // A maximum of -2 shows that the search starts from the first pair and not from zero.
    dblMaxXY(pairs, 1, &a, &b);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, -2.0);
    // With no pairs the output keeps its old value, so a caller must set it beforehand.
    a = b = 9;
    dblMinXY(pairs, 0, &a, &b);
    EXPECT_EQ(a, 9);
}
