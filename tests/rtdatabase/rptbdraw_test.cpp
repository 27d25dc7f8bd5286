// Report-table rows on a page canvas (ten page units to the pixel): row
// heights, the data rectangle, visible rows, values, guides and the rows
// object that draws whole rows only.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/objtypes.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbdraw.h"
#include "tables/rptbrows.h"
#include "tests/formlogic/fldpix.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/rtdatabase/rptbtable.h"
#include "tests/support/msgrecorder.h"

namespace {
Bytes drawRow(const std::vector<Bytes>& values)
{
    Bytes b(8);
    for (const Bytes& v : values) b.insert(b.end(), v.begin(), v.end());
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, 141);
    put16(b, 6, static_cast<int>(values.size()));
    return b;
}

GmHandle dataOfRows(int rows)
{
    GmHandle h = rptbNewEmptyData(2);
    for (int i = 0; i < rows; ++i) {
        const Bytes r = drawRow({rdbtest::textBlock("WWWW"), rdbtest::shortBlock(static_cast<int16_t>(i))});
        h = rptbAppendRow(h, r.data());
    }
    return h;
}

const COLORREF kText = RGB(200, 0, 0), kLine = RGB(0, 0, 200);

void colour(GmHandle t)
{
    GmLock<ObjRec> r(t);
    r->fillColor = static_cast<int32_t>(kText);
    r->lineColor = static_cast<int32_t>(kLine);
}

// The rows object of laid-out pages: the table's header, type 142, the rows.
void attachRows(GmHandle t, int rows)
{
    Bytes b(kObHeaderSize + 4);
    {
        GmLock<ObjRec> r(t);
        memcpy(b.data(), r.get(), kObHeaderSize);
    }
    for (int i = 0; i < rows; ++i) {
        const Bytes r = drawRow({rdbtest::textBlock("WWWW"), rdbtest::shortBlock(static_cast<int16_t>(i))});
        b.insert(b.end(), r.begin(), r.end());
    }
    put32(b, kObHeaderSize, rows);
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, kObtReportRows);
    b[7] = 0;
    GmHandle obj = rdbtest::blockOf(b);
    {
        GmLock<ObjRec> o(obj);
        o->extra = o->prev = o->next = o->parent = o->firstChild = o->nextSibling = o->attached = nullptr;
    }
    GmLock<ObjRec> r(t);
    r->attached = obj;
}

// Page point (0, 0) at pixel (0, 0), whatever scroll position another
// test's page window left in the shared mapping.
void atOrigin(const PageCanvas& c)
{
    SetWindowOrgEx(c.dc(), 0, 0, nullptr);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
}

// Pixels of the line colour in pixel row y across the first column.
int lineAt(const PageCanvas& c, int y) { return c.countInRow(y, 2, 97, dibOf(kLine)); }
int textIn(const PageCanvas& c, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += c.countInRow(y, 0, 99, dibOf(kText));
    return n;
}
}  // namespace

TEST(RptbDraw, RowHeights)
{
    struct Case {
        int32_t font, height;
    } cases[] = {{-200, 300}, {200, 300}, {0, 0}, {-1, 2}, {-3, 5}, {-240, 360}, {-7, 11}};
    for (const Case& c : cases) EXPECT_EQ(c.height, rptbRowHeightOf(c.font)) << c.font;
}

TEST(RptbDraw, DataRectangleAndVisibleRows)
{
    LeakCheck leaks;
    struct Case {
        uint8_t offset;
        int32_t font;
        int32_t top;
        int32_t visible;
    } cases[] = {{0, -200, 240, 9}, {10, -200, 440, 8}, {0, 0, 240, 0}, {0, -1000, 240, 1}};
    for (const Case& c : cases) {
        GmHandle t = rptbtest::table(2, c.font, c.offset, false);
        ASSERT_TRUE(t);
        PageRect r;
        ASSERT_TRUE(rptbDataRect(t, &r));
        EXPECT_EQ(c.top, r.top) << int(c.offset);
        EXPECT_EQ(3000, r.bottom);
        EXPECT_EQ(c.visible, rptbVisibleRows(t)) << c.font;
        gmFree(t);
    }
    EXPECT_EQ(0, leaks.delta());
}

// Two rows from the data rectangle's top: text in each row's band, a guide
// under each row (row 1's cells carry the guide flag), nothing below.
// Draws once so that whatever the formatting and text code keep for the
// process exists before a leak check starts.
void warmUp()
{
    PageCanvas canvas(100, 100);
    atOrigin(canvas);
    GmHandle t = rptbtest::table(2, -200, 0, true);
    GmHandle data = dataOfRows(1);
    {
        GmLock<ObjRec> r(t);
        rptbDrawData(canvas.dc(), r.get(), data);
    }
    gmFree(data);
    gmFree(t);
}

TEST(RptbDraw, RowsValuesAndGuides)
{
    warmUp();
    PageCanvas canvas(400, 400);
    atOrigin(canvas);
    LeakCheck leaks;
    ASSERT_TRUE(canvas.mapped());
    GmHandle t = rptbtest::table(2, -200, 0, true);
    colour(t);
    GmHandle data = dataOfRows(2);
    {
        GmLock<ObjRec> r(t);
        rptbDrawData(canvas.dc(), r.get(), data);
    }
    EXPECT_GT(textIn(canvas, 25, 52), 10);
    EXPECT_GT(textIn(canvas, 55, 82), 10);
    EXPECT_EQ(0, textIn(canvas, 86, 200));
    EXPECT_GT(lineAt(canvas, 54), 80);
    EXPECT_GT(lineAt(canvas, 84), 80);
    EXPECT_EQ(0, lineAt(canvas, 114));
    // Without the guide flag: no lines.
    canvas.clear();
    GmHandle plain = rptbtest::table(2, -200, 0, false);
    colour(plain);
    {
        GmLock<ObjRec> r(plain);
        rptbDrawData(canvas.dc(), r.get(), data);
    }
    EXPECT_EQ(0, lineAt(canvas, 54));
    gmFree(plain);
    gmFree(data);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

// Nine rows fit; a rows object of ten draws nine, guides only between rows.
TEST(RptbDraw, RowsObjectDrawsWholeRowsOnly)
{
    warmUp();
    PageCanvas canvas(400, 400);
    atOrigin(canvas);
    LeakCheck leaks;
    GmHandle t = rptbtest::table(2, -200, 0, true);
    colour(t);
    attachRows(t, 10);
    RptbRowsDrawer old = rptbSetRowsDrawer(nullptr);
    rptbInstallRowsDrawer();
    {
        GmLock<ObjRec> r(t);
        GmLock<ObjRec> rows(r->attached);
        rptbDrawRows(canvas.dc(), r.get(), rows.get());
    }
    rptbSetRowsDrawer(old);
    // Row 9 spans 2640..2940; row 10 would cross 3000.
    EXPECT_GT(textIn(canvas, 265, 292), 10);
    EXPECT_EQ(0, textIn(canvas, 295, 399));
    // The guide under row 9 lies between it and row 10 of the object.
    EXPECT_GT(lineAt(canvas, 264), 80);
    EXPECT_GT(lineAt(canvas, 294), 80);
    // Two rows: one guide between them, none after the last.
    canvas.clear();
    {
        GmLock<ObjRec> r(t);
        gmFree(r->attached);
        r->attached = nullptr;
    }
    attachRows(t, 2);
    {
        GmLock<ObjRec> r(t);
        rptbDrawRowsObject(canvas.dc(), r.get());
        gmFree(r->attached);
        r->attached = nullptr;
    }
    EXPECT_GT(lineAt(canvas, 54), 80);
    EXPECT_EQ(0, lineAt(canvas, 84));
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbDraw, ValuesOtherThanNumbersAndTextsShowThePlaceholder)
{
    PageCanvas canvas(400, 100);
    atOrigin(canvas);
    const Bytes dec = rdbtest::typed(553, Bytes(38, 0));
    RptbColumnFormat f = {0, 0};
    PageRect cell = {0, 0, 3000, 300};
    LOGFONTA font = {};
    font.lfHeight = -200;
    strcpy(font.lfFaceName, "Arial");
    rptbDrawValue(canvas.dc(), &f, &cell, &font, dec.data());
    int drawn = 0;
    for (int y = 0; y < 30; ++y) drawn += 300 - canvas.countInRow(y, 0, 299, 0xFFFFFF);
    EXPECT_GT(drawn, 20);
}
