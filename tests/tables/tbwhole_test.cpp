// Whole-table passes and the working header and lengths of the edit table:
// re-layout (160 at the least, by height in a vertical table), repairing a
// pasted table, replacing the header, growing the length arrays, and the
// area lengths of a range.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "richtext/txcode.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"
#include "tests/tables/tbtesthelp.h"

namespace {

// The stored text of a cell, codes and all.
std::string storedText(GmHandle t, int16_t c, int16_t r)
{
    // Held to the end of the function, because the areas point into the locked record; the
    // returned string is a copy.
    GmLock<ObjRec> rec(t);
    TbAreas a;
    if (!tbAreasOf(rec.get(), &a)) return "<no table>";
    // Cells lie row by row: with three columns, cell (1, 2) is at 2 * 3 + 1 = 7. A negative offset
    // marks a cell that has no text of its own.
    const int32_t at = a.cells[r * a.head->columns + c].textOffset;
    if (at < 0) return "";
    return std::string(a.texts + at, static_cast<size_t>(txstrlen(a.texts + at)));
}

// Line-info codes (attribute kind 100) in a laid-out text: its lines.
int lineCount(const std::string& s)
{
    int n = 0;
    // A code is its opening byte, a length byte and that many bytes more, of which the first is
    // the kind. With a length of 5 the walk moves on by 7, so bytes inside a code are not taken
    // for text. The bound keeps the kind byte within the string.
    for (size_t i = 0; i + 2 < s.size();) {
        if (static_cast<unsigned char>(s[i]) == kTxCodeOpen) {
            n += static_cast<unsigned char>(s[i + 2]) == 100;
            i += static_cast<unsigned char>(s[i + 1]) + 2;
        } else {
            ++i;
        }
    }
    return n;
}

// Many short words, so that the number of lines follows the column width closely.
const char kWords[] = "ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii";

// One column of the given width holding kWords in its first cell.
GmHandle wordsTable(int32_t width, int32_t height = 450)
{
    TbSpec s;
    s.columns = 1;
    s.rows = 2;
    s.width = width;
    s.height = height;
    s.texts = {kWords};
    return tbMakeTable(s);
}

// Closes the edit table and removes the face check after each test, as both are shared by the
// whole program. The teardown also expects no message box, so a test that provokes some has to
// clear the recorder itself.
struct TbWhole : testing::Test {
    MsgRecorder boxes;
    void TearDown() override
    {
        tbCloseEdit();
        tbSetFaceCheck(nullptr);
        EXPECT_EQ(boxes.count(), 0u);
    }
};

TEST_F(TbWhole, ColumnsNarrowerThan160AreLaidOutFor160)
{
    std::string laid[3];
    const int32_t widths[3] = {100, 160, 600};
    for (int i = 0; i < 3; ++i) {
        GmHandle t = wordsTable(widths[i]);
        EXPECT_EQ(tbReflowObj(nullptr, t), t);
        laid[i] = storedText(t, 0, 0);
        gmFree(t);
    }
    EXPECT_EQ(laid[0], laid[1]) << "100 is laid out as 160";
    // Shows that the equality above means something: the width does alter the layout, and even the
    // widest column breaks the text.
    EXPECT_GT(lineCount(laid[1]), lineCount(laid[2]));
    EXPECT_GT(lineCount(laid[2]), 1);
}

// Makes a table whose fields all ask for vertical text count as upright.
bool noFace(const char*) { return false; }

// A vertical table: tab sequence 0, flag 0x80, an "@" face at 2700.
void makeVertical(GmHandle t, const char* face = "@Arial", uint8_t tabSeq = 0, uint8_t flags = 0x80,
                  int32_t escapement = 2700)
{
    GmLock<ObjRec> r(t);
    TbAreas a;
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(tbAreasOf(r.get(), &a));
    a.head->tabSeq = tabSeq;
    a.head->flags = flags;
    a.head->font.lfEscapement = escapement;
    a.head->font.lfOrientation = 2700;
    // The face has to fit lfFaceName, which holds 32 characters with the terminator.
    strcpy(a.head->font.lfFaceName, face);
}

TEST_F(TbWhole, VerticalTablesNeedAnInstalledAtFace)
{
    // The first case meets every condition. Each of the others breaks just one, in turn the face
    // check, the "@", the tab sequence, the flag and the escapement, so a wrong answer points to
    // its condition.
    const struct { const char* face; uint8_t tabSeq, flags; int32_t esc; bool (*check)(const char*); bool vertical; }
        cases[] = {
            {"@Arial", 0, 0x80, 2700, anyFace, true},  {"@Arial", 0, 0x80, 2700, noFace, false},
            {"Arial", 0, 0x80, 2700, anyFace, false},  {"@Arial", 1, 0x80, 2700, anyFace, false},
            {"@Arial", 0, 0x00, 2700, anyFace, false}, {"@Arial", 0, 0x80, 900, anyFace, false},
        };
    for (const auto& c : cases) {
        GmHandle t = tbMakeTable(TbSpec());
        makeVertical(t, c.face, c.tabSeq, c.flags, c.esc);
        tbSetFaceCheck(c.check);
        EXPECT_EQ(tbIsVertical(t), c.vertical) << c.face << " " << int(c.tabSeq) << " " << int(c.flags) << " " << c.esc;
        gmFree(t);
    }
    EXPECT_FALSE(tbIsVertical(nullptr));
}

TEST_F(TbWhole, VerticalTablesLayOutByTheCellHeight)
{
    tbSetFaceCheck(anyFace);
    // A vertical 1 x 2 table whose cells are 2000 wide and 600 high lays its
    // text out as an upright column 600 wide; 100 high as one 160 wide.
    const struct { int32_t height, uprightWidth; } cases[] = {{600, 600}, {100, 160}};
    for (const auto& c : cases) {
        GmHandle v = wordsTable(2000, c.height);
        makeVertical(v);
        tbSetFaceCheck(anyFace);
        ASSERT_TRUE(tbIsVertical(v));
        EXPECT_EQ(tbReflowObj(nullptr, v), v);
        const std::string vertical = storedText(v, 0, 0);
        // The same cells in an upright table (the face check says no).
        tbSetFaceCheck(noFace);
        GmHandle u = wordsTable(c.uprightWidth, c.height);
        // Given the same header fields as the vertical table, so that the two differ only in the
        // face check and the column width.
        makeVertical(u);
        EXPECT_EQ(tbReflowObj(nullptr, u), u);
        EXPECT_EQ(vertical, storedText(u, 0, 0)) << c.height;
        // The counter-check: the same cells laid out upright by their real width of 2000 must come
        // out differently, or the equality above would not show that the height was used.
        GmHandle wide = wordsTable(2000, c.height);
        makeVertical(wide);
        EXPECT_EQ(tbReflowObj(nullptr, wide), wide);
        EXPECT_NE(vertical, storedText(wide, 0, 0)) << c.height;
        gmFree(v);
        gmFree(u);
        gmFree(wide);
        tbSetFaceCheck(anyFace);
    }
}

TEST_F(TbWhole, ReflowObjLeavesTheObjectWhenItCannotOpen)
{
    GmHandle t = wordsTable(600);
    const Bytes before = recordBytes(t);
    // Another table is being edited: it is not dropped for this one.
    GmHandle other = tbMakeTable(TbSpec());
    ASSERT_TRUE(tbOpenEdit(other));
    tbPutText(0, 0, "kept");
    EXPECT_EQ(tbReflowObj(nullptr, t), t);
    EXPECT_EQ(recordBytes(t), before);
    EXPECT_EQ(tbGetEditTable(), other);
    // Four letters and the terminator: the other table's unsaved text is still in its pool.
    EXPECT_EQ(tbTextPoolLength(), 5);
    tbCloseEdit();
    gmFree(other);
    // Without memory.
    const int32_t live = gmLiveBlocks();
    // The failing allocation moves along from the first to the seventh. Whichever it is, the same
    // handle comes back, no table stays open and no block is left over.
    for (int n = 1; n < 8; ++n) {
        gmFailAfter(n);
        EXPECT_EQ(tbReflowObj(nullptr, t), t);
        gmFailAfter(0);
        EXPECT_EQ(tbGetEditTable(), nullptr) << n;
        EXPECT_EQ(gmLiveBlocks(), live) << n;
    }
    EXPECT_EQ(tbReflowObj(nullptr, nullptr), nullptr);
    gmFree(t);
    boxes.clear();
}

TEST_F(TbWhole, FixPastedPutsCellsInPlaceAndMovesEquations)
{
    // A table made from a copied range that began at (1, 2): its cells
    // still store those places; the join's covered cell names (1, 2); the
    // entry cell at (0, 1) stored (1, 3) and its equation named C4.
    TbSpec s;
    s.texts = {"a", "", "", "c"};
    s.joins = {{0, 0, 2, 1}};
    s.entries = {{0, 1, "C4+1"}};
    GmHandle t = tbMakeTable(s);
    {
        GmLock<ObjRec> r(t);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        // All cells of the 3 x 4 table are shifted by one column and two rows, so cell (0, 1) now
        // stores (1, 3).
        for (int i = 0; i < 12; ++i) {
            a.cells[i].column = static_cast<uint8_t>(a.cells[i].column + 1);
            a.cells[i].row = static_cast<uint8_t>(a.cells[i].row + 2);
        }
    }
    EXPECT_EQ(tbFixPasted(nullptr, t), t);
    // Each entry is a place, the place its cell should store and its text offset. The covered cell
    // (1, 0) stores (0, 0), the start of its join. The text "c" lies at 2, behind "a" and its
    // terminator.
    const struct { int16_t c, r; uint8_t sc, sr; int32_t text; } cells[] = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, kTbCovered}, {0, 1, 0, 1, 2}, {1, 1, 1, 1, kTbNoText}};
    for (const auto& c : cells) {
        TbCell x;
        ASSERT_TRUE(tbGetCell(t, c.c, c.r, &x));
        EXPECT_EQ(x.column, c.sc) << c.c << "," << c.r;
        EXPECT_EQ(x.row, c.sr) << c.c << "," << c.r;
        EXPECT_EQ(x.textOffset, c.text) << c.c << "," << c.r;
    }
    GmHandle x = tbGetCellExtra(t, 0, 1);
    ASSERT_NE(x, nullptr);
    char eq[32];
    {
        GmLock<unsigned char> p(x);
        tbExtraGetEquation(eq, sizeof eq, p.get());
    }
    // The extra block is the caller's to free, and the lock on it has to end first.
    gmFree(x);
    // The equation moves by the same shift as the cells: one column and two rows back turn C4 into
    // B2.
    EXPECT_STREQ(eq, "B2+1");
    // A table already in place is handed back untouched.
    const Bytes fixed = recordBytes(t);
    EXPECT_EQ(tbFixPasted(nullptr, t), t);
    EXPECT_EQ(recordBytes(t), fixed);
    EXPECT_EQ(tbFixPasted(nullptr, nullptr), nullptr);
    gmFree(t);
}

TEST_F(TbWhole, PutHeaderTakesACopyWithTheSameCounts)
{
    GmHandle t = tbMakeTable(TbSpec());
    ASSERT_TRUE(tbOpenEdit(t));
    GmHandle h = tbDupHeader();
    ASSERT_NE(h, nullptr);
    // The returned handle replaces the old one, as the block grows by the new entry.
    h = tbSetAltRowBlock(h, true, RGB(1, 2, 3), 2);
    {
        GmLock<TbHead> p(h);
        p->defColWidth = 1234;
    }
    ASSERT_TRUE(tbPutHeader(nullptr, h));
    EXPECT_EQ(tbEditHead()->defColWidth, 1234);
    EXPECT_EQ(tbEditHead()->extSize, 16 + 6 + 10);
    COLORREF colour = 0;
    int16_t first = 0;
    EXPECT_TRUE(tbGetAltRowLocked(tbEditHead(), &colour, &first));
    EXPECT_EQ(first, 2);
    // Changing the block afterwards does not reach the working header.
    {
        GmLock<TbHead> p(h);
        p->defColWidth = 99;
    }
    EXPECT_EQ(tbEditHead()->defColWidth, 1234);
    // Refused: other counts, an extension area the block does not hold, a
    // broken entry list, none.
    const struct { int field; int32_t value; } bad[] = {{0, 4}, {1, 5}, {2, 400}, {3, 2}};
    for (const auto& b : bad) {
        // A fresh copy is spoilt in one place per pass: 4 columns for 3, 5 rows for 4, an
        // extension size of 400, or the length byte of an entry.
        GmHandle c = tbDupHeader();
        {
            GmLock<unsigned char> p(c);
            TbHead head;
            memcpy(&head, p.get(), sizeof head);
            if (b.field == 0) head.columns = static_cast<int16_t>(b.value);
            if (b.field == 1) head.rows = static_cast<int16_t>(b.value);
            if (b.field == 2) head.extSize = static_cast<int16_t>(b.value);
            memcpy(p.get(), &head, sizeof head);
            if (b.field == 3) p.get()[kTbHeadSize + 16 + 4] = 0x7F;   // the entry's length
        }
        EXPECT_FALSE(tbPutHeader(nullptr, c)) << b.field;
        // A refused block must leave the working header as it was.
        EXPECT_EQ(tbEditHead()->defColWidth, 1234) << b.field;
        gmFree(c);
    }
    EXPECT_FALSE(tbPutHeader(nullptr, nullptr));
    // The same block was accepted before, so only the failed allocation can be the reason for this
    // refusal.
    gmFailAfter(1);
    EXPECT_FALSE(tbPutHeader(nullptr, h));
    gmFailAfter(0);
    EXPECT_EQ(tbEditHead()->defColWidth, 1234);
    gmFree(h);
    tbCloseEdit();
    // With no table open there is no header to copy or to replace; t serves merely as a handle
    // that is not null.
    EXPECT_EQ(tbDupHeader(), nullptr);
    EXPECT_FALSE(tbPutHeader(nullptr, t));
    boxes.clear();
    gmFree(t);
}

TEST_F(TbWhole, ResizedLengthArraysKeepTheirValues)
{
    TbSpec s;   // widths 900, heights 450
    s.columns = 2;
    s.rows = 2;
    GmHandle t = tbMakeTable(s);
    ASSERT_TRUE(tbOpenEdit(t));
    ASSERT_TRUE(tbResizeWidths(40));
    ASSERT_TRUE(tbResizeHeights(50));
    EXPECT_EQ(tbEditWidths()[1], 900);
    // Entries beyond the old two start at zero.
    EXPECT_EQ(tbEditWidths()[39], 0);
    EXPECT_EQ(tbEditHeights()[1], 450);
    EXPECT_EQ(tbEditHeights()[49], 0);
    tbEditWidths()[39] = 77;
    gmFailAfter(1);
    EXPECT_FALSE(tbResizeWidths(200));
    gmFailAfter(0);
    // The failed call kept the old array, and with it the last of its 40 entries.
    EXPECT_EQ(tbEditWidths()[39], 77);
    EXPECT_FALSE(tbResizeWidths(0));
    EXPECT_FALSE(tbResizeHeights(-1));
    EXPECT_EQ(tbEditHeights()[0], 450);
    tbCloseEdit();
    EXPECT_FALSE(tbResizeWidths(4));
    boxes.clear();
    gmFree(t);
}

TEST_F(TbWhole, RangeBytesOverTheNormalisedRange)
{
    TbSpec s;   // 3 x 4
    // Listed row by row in three columns, so "ab" is at (0, 0), "cde" at (1, 1) and "f" at (2, 3).
    // With their terminators they take 3, 4 and 2 bytes.
    s.texts = {"ab", "", "", "", "cde", "", "", "", "", "", "", "f"};
    s.joins = {{1, 1, 2, 2}};
    s.entries = {{0, 1, "A1"}, {0, 3, ""}};   // 25 and 16 bytes
    GmHandle t = tbMakeTable(s);
    ASSERT_TRUE(tbOpenEdit(t));
    auto cell = [](int16_t c, int16_t r) {
        TbCell x;
        tbGetCellRec(&x, c, r);
        tbUnlockCells();
        // The place asked for is written into the copy, so that the corners of the range are the
        // given ones whatever the record stored.
        x.column = static_cast<uint8_t>(c);
        x.row = static_cast<uint8_t>(r);
        return x;
    };
    // Corners, then the expected bytes of cells, extras and texts. In the second case the join at
    // (1, 1) reaches to (2, 2), so the range becomes 3 x 3 cells, 810 bytes; it takes in the entry
    // at (0, 1) but not the one at (0, 3).
    const struct { int c0, r0, c1, r1; int32_t cells, extras, texts; } cases[] = {
        {0, 0, 0, 0, 90, 0, 3},
        {0, 0, 1, 1, 9 * 90, 25, 3 + 4},   // grows over the join to (2, 2)
        {2, 3, 2, 3, 90, 0, 2},
        {0, 2, 0, 3, 2 * 90, 16, 0},
    };
    for (const auto& c : cases) {
        TbCell a = cell(static_cast<int16_t>(c.c0), static_cast<int16_t>(c.r0));
        TbCell b = cell(static_cast<int16_t>(c.c1), static_cast<int16_t>(c.r1));
        EXPECT_EQ(tbRangeCellBytes(&a, &b), c.cells) << c.c0 << "," << c.r0;
        EXPECT_EQ(tbRangeExtraBytes(&a, &b), c.extras) << c.c0 << "," << c.r0;
        EXPECT_EQ(tbRangeTextBytes(&a, &b), c.texts) << c.c0 << "," << c.r0;
    }
    // Two nulls stand for the whole table: 12 cells, both entries (25 + 16) and all three texts.
    EXPECT_EQ(tbRangeCellBytes(nullptr, nullptr), 12 * 90);
    EXPECT_EQ(tbRangeExtraBytes(nullptr, nullptr), 41);
    EXPECT_EQ(tbRangeTextBytes(nullptr, nullptr), 3 + 4 + 2);
    TbCell none;
    tbDefaultCell(&none);
    // A default cell names no place, and the answer is 0 and not the whole table.
    EXPECT_EQ(tbRangeCellBytes(&none, nullptr), 0);
    tbCloseEdit();
    EXPECT_EQ(tbRangeTextBytes(nullptr, nullptr), 0);
    gmFree(t);
}
}  // namespace
