// The rating chooser as a real dialog: its rows of stars, a double click on
// a row and Cancel.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "graphics/grstar.h"
#include "tests/support/dlgdriver.h"

namespace {
const int kList = 100;

// The number of pure red runs across the middle of the list's row, inside
// the selection and focus frame.
int redRunsOfRow(HWND list, int index)
{
    // LB_GETITEMRECT answers in the list's client coordinates, which are the ones GetPixel uses on
    // the DC of the same window.
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    // Painting still pending is done now, because GetPixel reads what is on the screen and would
    // otherwise count an undrawn row.
    UpdateWindow(list);
    HDC dc = GetDC(list);
    const int y = (item.top + item.bottom) / 2;
    int runs = 0;
    bool inRun = false;
    for (int x = item.left + 2; x < item.right - 2; ++x) {
        bool red = GetPixel(dc, x, y) == RGB(255, 0, 0);
        // A run is counted at its first red pixel, so a star adds one however wide it is at this
        // height. Stars that touched on the scanned line would count as a single run.
        if (red && !inRun) ++runs;
        inRun = red;
    }
    ReleaseDC(list, dc);
    return runs;
}

struct Seen {
    int count = 0;
    std::vector<LRESULT> data;
    std::vector<int> runs;
    int height = 0;
};

// The step keeps the pointer and fills the struct while the dialog is open, so the caller's Seen
// must outlive the driver that runs it.
DlgStep inspect(Seen* seen)
{
    DlgStep s;
    s.run([seen](HWND dlg) {
        HWND list = GetDlgItem(dlg, kList);
        seen->count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        seen->height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        for (int i = 0; i < seen->count; ++i) {
            seen->data.push_back(SendMessageA(list, LB_GETITEMDATA, i, 0));
            seen->runs.push_back(redRunsOfRow(list, i));
        }
    });
    return s;
}

DlgStep doubleClickRow(int index)
{
    DlgStep s;
    s.run([index](HWND dlg) {
        HWND list = GetDlgItem(dlg, kList);
        RECT item{};
        SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        // The point lies 5 pixels inside the row's left edge and halfway down it, clear of the
        // neighbouring rows.
        LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
        // This is the order in which Windows delivers a double click: down, up, double click, up.
        // The messages are sent, not posted, so the list has handled one before the next arrives.
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
        SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
    });
    s.press(0);
    return s;
}
}  // namespace

TEST(RatingChooser, FiveRowsOfStarsAndADoubleClickChoosesRowThree)
{
    Seen seen;
    // Both start values differ from what is expected below, so a call that wrote nothing could not
    // pass for a choice of 3 with IDOK.
    int16_t value = 1;
    INT_PTR result = -5;
    {
        DialogDriver driver({inspect(&seen), doubleClickRow(2)});
        result = starChooseRating(nullptr, 5, &value, nullptr);
        ASSERT_GE(driver.stepsRun(), 1u);
        EXPECT_EQ(driver.seen(0).before.caption, "Select Rating");
        EXPECT_FALSE(driver.overran());
    }
    EXPECT_EQ(seen.count, 5);
    EXPECT_EQ(seen.height, 24);
    // The item data is the rating itself and counts from 1, while rows count from 0. The double
    // click on row 2 therefore gives the value 3.
    EXPECT_EQ(seen.data, (std::vector<LRESULT>{1, 2, 3, 4, 5}));
    EXPECT_EQ(seen.runs, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(value, 3);
}

TEST(RatingChooser, OkTakesTheSelectedRowAndCancelKeepsTheValue)
{
    struct Case {
        int row;        // -1: none selected
        int button;
        INT_PTR result;
        int16_t value;
    } cases[] = {
        {3, IDOK, IDOK, 4},
        {3, IDCANCEL, 0, 2},
        {-1, IDOK, IDOK, 2},
    };
    for (const Case& c : cases) {
        int16_t value = 2;
        DlgStep step;
        // With row -1 no selection step is added, and OK is then expected to return IDOK but leave
        // the 2 in place. Row 3 with OK turns the 2 into 4.
        if (c.row >= 0) step.select(kList, c.row);
        step.press(c.button);
        DialogDriver driver({step});
        const int32_t colours[3] = {0x000000, 0x00FF00, 0xFFFFFF};
        EXPECT_EQ(starChooseRating(nullptr, 5, &value, colours), c.result) << c.row << " " << c.button;
        EXPECT_EQ(value, c.value) << c.row << " " << c.button;
    }
}
