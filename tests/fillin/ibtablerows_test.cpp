// A table's cell values as printable objects and as drawn in the page: text
// and numbers become text objects in their cells, pictures and object values
// copies of their objects, hidden and empty cells nothing; drawn, a picture
// cell shows its picture inside the cell and a rating cell its stars.
#include "tests/fillin/ibtest_util.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/ibbuild.h"
#include "fillin/ibdrawval.h"
#include "fillin/ibtable.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "graphics/imgobj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "tests/support/msgrecorder.h"

using namespace ibtest;
using namespace fistest;

namespace {
// A 4 x 2 24-bit BMP of one colour (0x00RRGGBB).
Bytes plainBmp(uint32_t rgb)
{
    Bytes b(54 + 2 * 12, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<int32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, 4);
    put32(b, 22, 2);
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, 24);
    for (int i = 0; i < 8; ++i) {
        b[54 + 3 * i] = rgb & 0xFF;
        b[54 + 3 * i + 1] = (rgb >> 8) & 0xFF;
        b[54 + 3 * i + 2] = (rgb >> 16) & 0xFF;
    }
    return b;
}

GmHandle pictureIn(const PageRect& r, uint32_t rgb)
{
    const Bytes bytes = plainBmp(rgb);
    return imgObjNew(bytes.data(), static_cast<uint32_t>(bytes.size()), &r);
}

// A 32-bit DIB section, white, one pixel per page unit; pixels read from
// its bits as 0x00RRGGBB.
struct RowsCanvas {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    const uint32_t* bits = nullptr;
    int width = 0, height = 0;
    RowsCanvas(int w, int h) : width(w), height(h)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<const uint32_t*>(p);
        old = SelectObject(dc, bmp);
        const RECT all = {0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~RowsCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    uint32_t at(int x, int y) const { return bits[y * width + x] & 0xFFFFFF; }
    int count(const RECT& r, uint32_t rgb) const
    {
        GdiFlush();
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += at(x, y) == rgb;
        return n;
    }
    // Pixels that are not white.
    int ink(const RECT& r) const { return (r.right - r.left) * (r.bottom - r.top) - count(r, 0xFFFFFF); }
};

const uint32_t kBlue = 0x2060C0;   // 0x00RRGGBB

// The table Items (2 x 3 cells of 900 x 450 at 720, 1440) and a field Note
// above it: boxes Note, the head, then the cells row by row or column by
// column as the table orders them.
struct IbTableRows : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    MsgRecorder rec;
    void SetUp() override
    {
        host = newHost();
        view = pageWindow(host, formOf({{field("Note", 3, at(720, 720)), entryTable("Items", 2, 3, 720, 1440)}}));
        fisBuildPage(view, -1, false);
        ASSERT_EQ(8, ibCount(view));
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        EXPECT_EQ(0u, rec.count());
    }
    int16_t cell(int16_t column, int16_t row)
    {
        int16_t c = 0, r = 0;
        for (int16_t i = 0; i < ibCount(view); ++i)
            if (ibGetCell(view, i, &c, &r) && c == column && r == row) return i;
        ADD_FAILURE() << "no cell " << column << "," << row;
        return -1;
    }
    // Gives cell (column, row) the data type and value (taken over).
    void put(int16_t column, int16_t row, int16_t dataType, GmHandle value, bool hidden = false)
    {
        InputBoxRec* b = ibLockBox(view, cell(column, row));
        ASSERT_NE(nullptr, b);
        b->dataType = dataType;
        gmFree(b->value);
        b->value = value;
        if (hidden) b->flags |= kIbfHidden;
        ibUnlockList(view);
    }
    PageRect cellRect(int16_t column, int16_t row)
    {
        return PageRect{720 + 900 * column, 1440 + 450 * row, 720 + 900 * (column + 1), 1440 + 450 * (row + 1)};
    }
    GmHandle objects(int16_t* changed = nullptr)
    {
        int16_t count = 0, ch = 0;
        GmHandle boxes = fisGetCurBoxes(view, &count);
        return ibMakeObjects(view, boxes, count, changed ? changed : &ch);
    }
};

std::string textOfObject(GmHandle obj)
{
    GmHandle v = valFromTextObject(obj);
    std::string s = "<none>";
    if (v) {
        char text[128] = "";
        valCopyText(v, text, sizeof text);
        s = text;
    }
    gmFree(v);
    return s;
}

bool inside(const PageRect& a, const PageRect& b)
{
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}
}  // namespace

TEST_F(IbTableRows, CellValuesBecomeObjectsInTheirCells)
{
    ASSERT_EQ(1, ibSetValueTextAt(view, 0, "Rush", 5));
    put(0, 0, 3, textValue("Pens"));
    put(1, 0, 5, valNewLong(nullptr, 1234));
    put(0, 1, 3, textValue("Secret"), true);   // hidden: left out
    // (1, 1) has no value: left out.
    put(0, 2, 11, pictureIn(PageRect{0, 0, 400, 200}, kBlue));
    put(1, 2, 3, textValue("Ink"));
    GmHandle list = objects();
    struct Seen {
        int16_t type;
        std::string text;
        PageRect in;
    };
    const std::vector<Seen> expected = {
        {kObtText, "Rush", PageRect{720, 720, 2160, 1080}},
        {kObtText, "Pens", cellRect(0, 0)},
        {kObtText, "1234.00", cellRect(1, 0)},   // in the cell's format, two decimals
        {kObtImage, "", PageRect{0, 0, 400, 200}},   // the picture as it is held
        {kObtText, "Ink", cellRect(1, 2)},
    };
    size_t n = 0;
    for (GmHandle o = list; o; o = obGetNext(o), ++n) {
        ASSERT_LT(n, expected.size());
        SCOPED_TRACE(n);
        EXPECT_EQ(expected[n].type, obGetType(o));
        if (expected[n].type == kObtText) EXPECT_EQ(expected[n].text, textOfObject(o));
        PageRect r;
        obGetRect(o, &r);
        EXPECT_TRUE(inside(r, expected[n].in)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    EXPECT_EQ(expected.size(), n);
    obFreeList(list);
}

TEST_F(IbTableRows, TheHeadCountsItsCellsAndObjectValuesAreUnpacked)
{
    // An object value (data type 10): the packed picture comes back whole.
    GmHandle picture = pictureIn(cellRect(1, 1), kBlue);
    GmHandle packed = obPackTagged(picture);
    obFreeTree(picture);
    put(1, 1, 10, packed);
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(view, &count);
    std::vector<InputBoxRec> copy(count);
    {
        GmLock<InputBoxRec> b(boxes);
        std::copy(b.get(), b.get() + count, copy.begin());
    }
    int16_t used = 0;
    GmHandle list = ibTableRowObjects(view, copy.data(), count, 1, &used);
    EXPECT_EQ(7, used);   // six cells and the head
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(kObtImage, obGetType(list));
    EXPECT_EQ(nullptr, obGetNext(list));
    PageRect r;
    obGetRect(list, &r);
    EXPECT_EQ(cellRect(1, 1).left, r.left);
    EXPECT_EQ(cellRect(1, 1).top, r.top);
    obFreeList(list);
    // Not a head box: nothing, one box used.
    EXPECT_EQ(nullptr, ibTableRowObjects(view, copy.data(), count, 2, &used));
    EXPECT_EQ(1, used);
    EXPECT_EQ(nullptr, ibTableRowObjects(view, copy.data(), count, 9, &used));
    // The head box alone, as ibToObject meets it, finds its cells on the page.
    int16_t changed = 0;
    GmHandle again = ibToObject(view, &copy[1], &used, &changed);
    EXPECT_EQ(7, used);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(kObtImage, obGetType(again));
    obFreeList(again);
}

TEST_F(IbTableRows, PictureAndRatingCellsAreDrawnInsideTheirCells)
{
    put(0, 0, 11, pictureIn(cellRect(0, 0), kBlue));
    put(1, 0, 110, valNewLong(nullptr, 3));
    put(0, 1, 11, pictureIn(cellRect(0, 1), kBlue), true);   // hidden
    put(1, 1, 3, textValue("Ink"));
    RowsCanvas c(3000, 3000);
    {
        int16_t count = 0;
        GmHandle boxes = fisGetCurBoxes(view, &count);
        GmLock<InputBoxRec> b(boxes);
        ibDrawTableValues(view, c.dc, b.get(), count, 1, -1, nullptr);
    }
    const uint32_t blue = kBlue;
    auto whole = [&](int16_t column, int16_t row) {
        const PageRect r = cellRect(column, row);
        return RECT{r.left, r.top, r.right, r.bottom};
    };
    const int area = 900 * 450;
    // The picture fills its cell and nothing beyond.
    EXPECT_GT(c.count(whole(0, 0), blue), area * 9 / 10);
    EXPECT_EQ(0, c.count(RECT{0, 0, 3000, 1440}, blue));
    EXPECT_EQ(0, c.count(whole(0, 1), blue));   // hidden
    // The rating's stars and the text leave ink in their cells.
    EXPECT_GT(c.ink(whole(1, 0)), 100);
    EXPECT_GT(c.ink(whole(1, 1)), 50);
    // Skipping the picture cell (the one being edited) leaves it white and
    // draws the others; a clip over an empty cell draws nothing.
    RowsCanvas skipped(3000, 3000), clipped(3000, 3000);
    {
        int16_t count = 0;
        GmHandle boxes = fisGetCurBoxes(view, &count);
        GmLock<InputBoxRec> b(boxes);
        ibDrawTableValues(view, skipped.dc, b.get(), count, 1, cell(0, 0), nullptr);
        const PageRect clip = cellRect(1, 2);
        ibDrawTableValues(view, clipped.dc, b.get(), count, 1, -1, &clip);
    }
    EXPECT_EQ(0, skipped.count(whole(0, 0), blue));
    EXPECT_GT(skipped.ink(whole(1, 0)), 100);
    EXPECT_EQ(0, clipped.ink(RECT{0, 0, 3000, 3000}));
}
