// A table shaped as a new user shapes it: qzedit opens a copy of the sample
// form on its "Tables" page; a double click opens cell C2 and Table > Insert
// puts one column after C (the alternate-row band now reaches 6480); C2:C4,
// copied with Ctrl+C and pasted with Ctrl+V into D2:D4, brings "Sum" and
// C4's entry cell, its equation moved one column on; Ctrl+Z takes the paste
// back and Ctrl+V puts it in again; Table > Switch > Right swaps A2:A4 with
// B2:B4; yellow from the colour bar's background swatch fills B2:B4. Saved,
// closed and opened again, the table shows four columns and the yellow
// cells, and the saved file reads back with those widths, texts, the join
// over row 0 and both equations.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progprobe.h"
#include "tests/programs/sampletable.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;
using sampletable::countIn;
using sampletable::inside;
using sampletable::Mapping;
using sampletable::TableUser;

const uint32_t kTbShapeRed = 0xFF0000;          // entry-cell marks and "#eq#"
const uint32_t kSelFrame = 0xFF4040;     // the selected range's frame
const uint32_t kYellow = 0xFFFF00;       // colour bar cell 9
const int32_t kYellowRef = 0x0000FFFF;   // the same as a cell colour
const int32_t kWhiteRef = 0x00FFFFFF;
const int kYellowCell = 9;

// Pixels darker than mid grey in every channel: the strokes of a text.
int tbShapeDarkIn(const Shot& s, const RECT& area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) {
            const uint32_t v = s.at(x, y);
            n += ((v >> 16) & 255) < 128 && ((v >> 8) & 255) < 128 && (v & 255) < 128;
        }
    return n;
}

// The cells of the sample's table: columns of 1440 from 720, rows of 480
// from 720 (column 3 is the inserted D).
struct Cells {
    Mapping m;
    RECT cell(int c, int r) const { return m.area(720 + 1440 * c, 720 + 480 * r, 2160 + 1440 * c, 1200 + 480 * r); }
    POINT centre(int c, int r) const { return m.client(1440 + 1440 * c, 960 + 480 * r); }
    // A range's left and right edges, where its frame shows.
    static RECT leftEdge(const RECT& range)
    {
        return RECT{range.left - 3, range.top + 4, range.left + 4, range.bottom - 4};
    }
    static RECT rightEdge(const RECT& range)
    {
        return RECT{range.right - 4, range.top + 4, range.right + 3, range.bottom - 4};
    }
};

// What the saved table holds.
struct TbShapeSaved {
    int columns = 0, rows = 0;
    std::vector<int32_t> widths, heights;
    std::vector<std::vector<std::string>> texts, equations;
    std::vector<std::vector<int32_t>> backs;
    int colSpan = 0, rowSpan = 0;
    bool b1Covered = false, c1Covered = false, d1Covered = true;
};

TbShapeSaved tbShapeSavedTable(const std::string& path)
{
    TbShapeSaved s;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        s.columns = a.head->columns;
        s.rows = a.head->rows;
        s.widths.assign(a.widths, a.widths + s.columns);
        s.heights.assign(a.heights, a.heights + s.rows);
        for (int r = 0; r < s.rows; ++r) {
            s.texts.emplace_back();
            s.equations.emplace_back();
            s.backs.emplace_back();
            for (int c = 0; c < s.columns; ++c) {
                s.texts.back().push_back(sampletable::cellText(a, c, r));
                s.equations.back().push_back(sampletable::cellEquation(a, c, r));
                s.backs.back().push_back(a.cells[r * s.columns + c].backColor);
            }
        }
        s.colSpan = a.cells[0].colSpan;
        s.rowSpan = a.cells[0].rowSpan;
        auto covered = [&](int c) { return c < s.columns && a.cells[c].textOffset == kTbCovered; };
        s.b1Covered = covered(1);
        s.c1Covered = covered(2);
        s.d1Covered = covered(3);
    });
    return s;
}

// A drag over the cells, then the wait for the new range's frame on its
// right edge.
bool dragRange(TableUser& u, const Cells& t, int c0, int r0, int c1, int r1)
{
    progtest::postDrag(u.pageView(), t.centre(c0, r0), t.centre(c1, r1));
    const RECT range = {t.cell(c0, r0).left, t.cell(c0, r0).top, t.cell(c1, r1).right, t.cell(c1, r1).bottom};
    return poll([&] { return countIn(grabClient(u.pageView()), Cells::rightEdge(range), kSelFrame) > 10; });
}

// Typed keys, then the wait for what they did; typed again once when the
// frame would not come forward for them.
bool keysUntil(TableUser& u, const std::string& strokes, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 2; ++attempt)
        if (u.keys(strokes)) return poll(done);
    return false;
}
}  // namespace

TEST(ProgramTableShape, ColumnInsertedRangePastedAndUndoneSwitchedColouredAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbshape");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    RECT band = {};
    ASSERT_TRUE(u.steadyBand(&band, 40)) << "no table rows seen" << u.openDialogs();
    const Cells t = {Mapping::ofBand(band)};
    auto shot = [&] { return grabClient(u.pageView()); };

    // A click selects the table, a double click on C2 opens that cell.
    u.clickAt(t.centre(2, 1));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), t.centre(2, 1));
    ASSERT_TRUE(poll([&] { return u.caretIn(t.cell(2, 1)); })) << "no cell opened" << u.openDialogs();

    // Table > Insert, offered in the open cell: one row before is proposed;
    // one column after is asked.
    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(u.frame));
    const progtest::MenuItem insert = progtest::itemOf(probe, 2240);
    EXPECT_EQ(insert.text, "&Insert...");
    EXPECT_FALSE(insert.grey);
    u.post(2240);
    HWND dlg = u.waitDialog("Table Insert");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 111), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 100), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(controlText(GetDlgItem(dlg, 102)), "1");
    SendMessageA(GetDlgItem(dlg, 111), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(dlg, 110), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(GetDlgItem(dlg, 100), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(dlg, 101), BM_SETCHECK, BST_CHECKED, 0);
    progtest::press(dlg, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();
    // The band now runs over four columns, to 6480.
    RECT wider = {};
    ASSERT_TRUE(u.steadyBand(&wider, 0)) << u.openDialogs();
    EXPECT_EQ(wider.left, band.left);
    EXPECT_NEAR(wider.right, t.m.client(6480, 1200).x, 3);

    // C2:C4 copied: the clipboard changes.
    ASSERT_TRUE(dragRange(u, t, 2, 1, 2, 3)) << "no frame on C2:C4";
    const DWORD clip = GetClipboardSequenceNumber();
    ASSERT_TRUE(keysUntil(u, "ctrl+c", [&] { return GetClipboardSequenceNumber() != clip; })) << "nothing copied";

    // Pasted into D2:D4: "Sum" in D2, the entry cell's marks and "#eq#" in D4.
    const RECT d2 = inside(t.cell(3, 1), 3), d4 = inside(t.cell(3, 3), 1);
    ASSERT_EQ(countIn(shot(), d4, kTbShapeRed), 0);
    ASSERT_EQ(tbShapeDarkIn(shot(), d2), 0);
    ASSERT_TRUE(dragRange(u, t, 3, 1, 3, 3)) << "no frame on D2:D4";
    EXPECT_TRUE(
        keysUntil(u, "ctrl+v", [&] { return countIn(shot(), d4, kTbShapeRed) > 10 && tbShapeDarkIn(shot(), d2) > 3; }))
        << countIn(shot(), d4, kTbShapeRed) << " red, " << tbShapeDarkIn(shot(), d2) << " dark" << u.openDialogs();
    // Ctrl+Z takes the paste back.
    EXPECT_TRUE(
        keysUntil(u, "ctrl+z", [&] { return countIn(shot(), d4, kTbShapeRed) == 0 && tbShapeDarkIn(shot(), d2) == 0; }))
        << countIn(shot(), d4, kTbShapeRed) << " red, " << tbShapeDarkIn(shot(), d2) << " dark" << u.openDialogs();
    // And Ctrl+V puts it in again.
    ASSERT_TRUE(dragRange(u, t, 3, 1, 3, 3)) << "no frame on D2:D4";
    ASSERT_TRUE(
        keysUntil(u, "ctrl+v", [&] { return countIn(shot(), d4, kTbShapeRed) > 10 && tbShapeDarkIn(shot(), d2) > 3; }))
        << countIn(shot(), d4, kTbShapeRed) << " red, " << tbShapeDarkIn(shot(), d2) << " dark" << u.openDialogs();

    // A2:A4 switched right: the frame follows the block to B2:B4.
    ASSERT_TRUE(dragRange(u, t, 0, 1, 0, 3)) << "no frame on A2:A4";
    const progtest::MenuItem right = progtest::itemOf(probe, 636);
    EXPECT_EQ(right.text, "&Right");
    EXPECT_FALSE(right.grey);
    probe.detach();
    u.post(636);
    const RECT a2a4 = {t.cell(0, 1).left, t.cell(0, 1).top, t.cell(0, 3).right, t.cell(0, 3).bottom};
    const RECT b2b4 = {t.cell(1, 1).left, t.cell(1, 1).top, t.cell(1, 3).right, t.cell(1, 3).bottom};
    EXPECT_TRUE(poll([&] {
        const Shot s = shot();
        return countIn(s, Cells::rightEdge(b2b4), kSelFrame) > 10 && countIn(s, Cells::leftEdge(a2a4), kSelFrame) == 0;
    })) << "the frame stayed on A2:A4" << u.openDialogs();

    // The colour bar's background swatch, then yellow: B2:B4 fill with it.
    HWND bar = colourBar(u.frame);
    ASSERT_NE(bar, nullptr);
    chooseBackground(bar);
    clickCell(bar, kYellowCell);
    const RECT b3 = inside(t.cell(1, 2), 3), a3 = inside(t.cell(0, 2), 3);
    const int cellPixels = (b3.right - b3.left) * (b3.bottom - b3.top);
    EXPECT_TRUE(poll([&] { return countIn(shot(), b3, kYellow) > cellPixels / 2; }))
        << countIn(shot(), b3, kYellow) << " of " << cellPixels << u.openDialogs();
    EXPECT_EQ(countIn(shot(), a3, kYellow), 0);

    // Saved and closed.
    ASSERT_TRUE(u.save(path, [&] { return tbShapeSavedTable(path).columns == 4; })) << u.openDialogs();
    EXPECT_EQ(u.closeBack(), 0u);

    // Opened again: the band over four columns, B3 yellow.
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    RECT again = {};
    ASSERT_TRUE(u.steadyBand(&again, 40)) << u.openDialogs();
    EXPECT_NEAR(again.left, band.left, 1);
    EXPECT_NEAR(again.top, band.top, 1);
    EXPECT_NEAR(again.right, t.m.client(6480, 1200).x, 2);
    EXPECT_GT(countIn(shot(), b3, kYellow), cellPixels / 2);
    EXPECT_EQ(countIn(shot(), a3, kYellow), 0);
    EXPECT_EQ(u.closeBack(), 0u);

    // The saved table: four columns of an inch, "Prices" still joined over
    // the first three, A and B switched below it, D a pasted copy of C with
    // its equation moved one column on, B2:B4 yellow.
    const TbShapeSaved s = tbShapeSavedTable(path);
    ASSERT_EQ(s.columns, 4);
    ASSERT_EQ(s.rows, 4);
    EXPECT_EQ(s.widths, (std::vector<int32_t>{1440, 1440, 1440, 1440}));
    EXPECT_EQ(s.heights, (std::vector<int32_t>{480, 480, 480, 480}));
    EXPECT_EQ(s.colSpan, 3);
    EXPECT_EQ(s.rowSpan, 1);
    EXPECT_TRUE(s.b1Covered);
    EXPECT_TRUE(s.c1Covered);
    EXPECT_FALSE(s.d1Covered);
    const std::vector<std::vector<std::string>> texts = {
        {"Prices", "", "", ""}, {"Count", "Item", "Sum", "Sum"}, {"4", "Pens", "", ""}, {"2", "Ink", "", ""}};
    EXPECT_EQ(s.texts, texts);
    const std::vector<std::vector<std::string>> equations = {
        {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "B3+B4", "C3+C4"}};
    EXPECT_EQ(s.equations, equations);
    const std::vector<std::vector<int32_t>> backs = {{kWhiteRef, kWhiteRef, kWhiteRef, kWhiteRef},
                                                     {kWhiteRef, kYellowRef, kWhiteRef, kWhiteRef},
                                                     {kWhiteRef, kYellowRef, kWhiteRef, kWhiteRef},
                                                     {kWhiteRef, kYellowRef, kWhiteRef, kWhiteRef}};
    EXPECT_EQ(s.backs, backs);
}
