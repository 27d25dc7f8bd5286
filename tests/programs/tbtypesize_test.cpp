// Text typed into a table cell shows at the cell's font size: qzedit opens a
// copy of the sample form on its "Tables" page at 100 %, a double click
// opens cell B2 and real keys type "888" over its text. The digits the open
// cell shows stand as tall as the cell's font makes them (at least half its
// height at the view's scale), and as tall as the table itself draws them
// once Tab has moved on to C2.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include "tests/programs/sampletable.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;
using sampletable::Mapping;
using sampletable::TableUser;

// The rows of dark (text) pixels within an area: how many lie between the
// first and the last, both included; 0 when there are none. A row dark over
// more than half the area's width is a cell border, not text.
int inkHeight(const Shot& s, const RECT& area)
{
    int top = -1, bottom = -1;
    const int width = area.right - area.left;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y) {
        int dark = 0;
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) {
            const uint32_t p = s.at(x, y);
            dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
        if (dark == 0 || 2 * dark > width) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// B2's font height in page units, as the saved sample holds it.
int32_t b2FontHeight(const std::string& path)
{
    int32_t h = 0;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        if (a.head->columns == 3 && a.head->rows == 4) h = std::abs(a.cells[1 * 3 + 1].font.lfHeight);
    });
    return h;
}
}  // namespace

TEST(ProgramTableTypeSize, TypedTextShowsAtTheCellsFontSize)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbtypesize");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    const int32_t fontHeight = b2FontHeight(path);
    ASSERT_GT(fontHeight, 100);
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    // At 100 %, scrolled to the page's upper left.
    SendMessageA(u.pageView(), WM_COMMAND, 185, 0);
    SendMessageA(u.pageView(), WM_COMMAND, 2100, 0);
    RECT alt = {};
    ASSERT_TRUE(u.steadyBand(&alt, 0)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(alt);
    // Columns of 1440 from 720, rows of 480 from 720.
    const RECT b2 = m.area(2160, 1200, 3600, 1680), c2 = m.area(3600, 1200, 5040, 1680);
    const RECT b2Inside = sampletable::inside(b2, 2);

    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    ASSERT_TRUE(poll([&] { return u.caretIn(b2); })) << "no cell opened " << u.openDialogs();
    ASSERT_TRUE(u.keys("ctrl+a 8 8 8"));
    Sleep(1000);

    // While the cell is open: the digits left of the caret.
    const int least = static_cast<int>(fontHeight * m.sy / 2);
    int typed = 0;
    EXPECT_TRUE(poll([&] {
        const RECT c = u.caret();
        if (c.right <= c.left || c.left <= b2Inside.left + 4) return false;
        const RECT text = {b2Inside.left, b2Inside.top, c.left - 1, b2Inside.bottom};
        typed = inkHeight(grabClient(u.pageView()), text);
        return typed >= least;
    })) << "typed digits " << typed << " pixels high, the font makes them at least " << least;
    if (typed < least) progtest::saveBmp(grabClient(u.pageView()), "/tmp/tbtypesize.bmp");

    // Tab: C2 opens and the table draws B2's digits itself.
    ASSERT_TRUE(u.keys("tab"));
    ASSERT_TRUE(poll([&] { return u.caretIn(c2); })) << "Tab did not reach C2";
    int drawn = 0;
    EXPECT_TRUE(poll([&] {
        drawn = inkHeight(grabClient(u.pageView()), b2Inside);
        return drawn >= least;
    })) << "drawn digits " << drawn << " pixels high";
    EXPECT_LE(std::abs(typed - drawn), 1) << "typed " << typed << ", drawn " << drawn;
    EXPECT_EQ(u.close(), 0u);
}

