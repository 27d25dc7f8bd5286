// Report tables laid out over pages: rows objects, filling a table from a
// row, continuation names and copies on inserted pages, the objects below a
// table following its last rows, tables side by side, a table carried to a
// later page filled there, and objects that find no page.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "model/frm.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obmake.h"
#include "model/pg.h"
#include "rtdatabase/rptbdata.h"
#include "runtime/rptbspread.h"
#include "runtime/rptwnd.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/rtdatabase/rptbtable.h"
#include "tests/support/msgrecorder.h"

namespace {

// Rows of one text value: "r01", "r02", ... (18 bytes each)
GmHandle dataOf(int rows)
{
    GmHandle h = rptbNewEmptyData(2);
    for (int i = 0; i < rows; ++i) {
        Bytes b(8);
        char text[8];
        snprintf(text, sizeof text, "r%02d", i + 1);
        const Bytes v = rdbtest::textBlock(text);
        b.insert(b.end(), v.begin(), v.end());
        put32(b, 0, static_cast<int32_t>(b.size()));
        put16(b, 4, 141);
        put16(b, 6, 1);
        h = rptbAppendRow(h, b.data());
    }
    return h;
}

// A two-column report table (font -200: rows 300 high, header 240) at the
// rectangle, named.
GmHandle tableAt(const PageRect& r, const char* name)
{
    GmHandle t = rptbtest::table(2, -200, 0, false);
    if (!t) return nullptr;
    obSetRect(t, &r);
    if (name) {
        char n[32];
        strcpy(n, name);
        t = obSetName(t, n);
    }
    return t;
}

// The rows object's count and first value; -1 without one.
int32_t rowsOn(GmHandle table, std::string* firstValue = nullptr)
{
    GmHandle a = obGetAttached(table);
    if (!a || obGetType(a) != kObtReportRows) return -1;
    GmLock<uint8_t> p(a);
    int32_t count;
    memcpy(&count, p.get() + kObHeaderSize, 4);
    if (firstValue && count > 0) *firstValue = reinterpret_cast<const char*>(p.get() + kRptbRowsHead + 8 + 6);
    return count;
}

PageRect rectOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r;
}

GmHandle box(int32_t top, int32_t height)
{
    const PagePoint pts[2] = {{2000, top}, {4000, top + height}};
    return obMakePlain(nullptr, kObtRectangle, pts, 2);
}

void carry(GmHandle table, int rows)
{
    GmHandle d = dataOf(rows);
    obSetAttached(table, rptbAttachData(table, d));
    gmFree(d);
}

const PageRect kInner = {720, 720, 11520, 15120};

GmHandle newPage()
{
    GmHandle p = pgNewRecord(nullptr);
    return pgSetInnerRect(p, &kInner);
}

std::vector<GmHandle> objectsOf(HWND w, int16_t n)
{
    std::vector<GmHandle> out;
    for (GmHandle o = pgGetFirstObj(wsGetPage(w, n)); o; o = obGetNext(o)) out.push_back(o);
    return out;
}

int g_makerCalls, g_failFrom;
// Set: the new pages' inner rectangle ends there.
int32_t g_newInnerBottom;
// Set: once the first new page is made, that allocation from then on fails.
int g_failAllocAfterPage;
GmHandle countingMaker(GmHandle page)
{
    ++g_makerCalls;
    if (g_failFrom && g_makerCalls >= g_failFrom) return nullptr;
    GmHandle p = pgNewRecord(page);
    if (p && g_newInnerBottom) {
        const PageRect inner = {720, 720, 11520, g_newInnerBottom};
        p = pgSetInnerRect(p, &inner);
    }
    if (p && g_failAllocAfterPage && g_makerCalls == 1) gmFailAfter(g_failAllocAfterPage);
    return p;
}

struct RptLayout : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        host = newHost();
        ASSERT_NE(host, nullptr);
        form = frmNew();
        g_makerCalls = g_failFrom = g_failAllocAfterPage = 0;
        g_newInnerBottom = 0;
        rtSetPageMaker(countingMaker);
    }
    void TearDown() override
    {
        rtSetPageMaker(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
        appSetRuntime(0);
    }
    // The form of the pages made so far in a page window with its fill-in
    // state.
    void open()
    {
        view = newRtView(host, form);
        ASSERT_NE(view, nullptr);
        fisCreate(view);
        fisBuildPage(view, 0, false);
    }
};
}  // namespace

TEST(RptbSpread, ContinuationNames)
{
    struct Case {
        const char* name;
        int index;
        const char* want;
    } cases[] = {
        {"Sales", 2, "Sales0002"},
        {"", 5, ""},
        {"abcdefghijklmnopqrstuvwxyz0", 1, "abcdefghijklmnopqrstuvwxyz00001"},     // 27 kept
        {"abcdefghijklmnopqrstuvwxyz01", 3, "abcdefghijklmnopqrstuvwxyz0003"},     // 28 cut to 26
        {"Orders", 12, "Orders0012"},
    };
    for (const Case& c : cases) {
        char out[32];
        rptbContinuationName(c.name, c.index, out);
        EXPECT_STREQ(c.want, out) << c.name;
    }
}

TEST(RptbSpread, FillRowsFromARow)
{
    LeakCheck leaks;
    struct Case {
        int rows;
        int32_t first;
        int32_t tableBottom;
        int32_t innerBottom;
        int32_t placed;
        int32_t bottomAfter;
        bool resized;
        const char* firstValue;
    } cases[] = {
        {10, 0, 1440, 1740, 4, 1440, false, "r01"},     // room for 4, the page no more than a row below
        {10, 4, 1440, 1740, 4, 1440, false, "r05"},
        {10, 0, 1440, 15120, 10, 3240, true, "r01"},    // grows towards the page bottom
        {60, 0, 1440, 15120, 49, 14940, true, "r01"},   // (15120 - 240) / 300 rows
        {3, 0, 1440, 15120, 3, 1440, false, "r01"},     // all fit
        {10, 0, 300, 400, 1, 300, false, "r01"},        // no room for a row: one all the same
        {10, 10, 1440, 15120, 0, 1440, false, ""},     // nothing left
    };
    for (const Case& c : cases) {
        GmHandle t = tableAt(PageRect{0, 0, 2000, c.tableBottom}, nullptr);
        ASSERT_TRUE(t);
        GmHandle d = dataOf(c.rows);
        const PageRect inner = {0, 0, 12240, c.innerBottom};
        bool resized = !c.resized;
        EXPECT_EQ(c.placed, rptbFillRows(t, &inner, d, c.first, &resized)) << c.rows << " " << c.first;
        EXPECT_EQ(c.resized, resized) << c.rows;
        EXPECT_EQ(c.bottomAfter, rectOf(t).bottom) << c.rows;
        std::string v;
        EXPECT_EQ(c.placed ? c.placed : -1, rowsOn(t, &v));
        EXPECT_EQ(c.firstValue, v);
        if (c.placed) {
            // The rows object: 90 bytes and the rows as they lie in the data.
            GmLock<ObjRec> r(obGetAttached(t));
            EXPECT_EQ(kObtReportRows, r->type);
            EXPECT_EQ(0, r->nameLen);
            EXPECT_EQ(90 + c.placed * 18, r->length);
        }
        obFreeTree(t);
        gmFree(d);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbSpread, DataObjectRoundTrip)
{
    LeakCheck leaks;
    GmHandle t = tableAt(PageRect{0, 0, 2000, 1440}, "Sales");
    GmHandle d = dataOf(3);
    uint32_t length = 0;
    {
        GmLock<uint8_t> b(d);
        memcpy(&length, b.get(), 4);
    }
    GmHandle obj = rptbAttachData(t, d);
    ASSERT_TRUE(obj);
    {
        GmLock<ObjRec> r(obj);
        EXPECT_EQ(kObtKnown146, r->type);
        EXPECT_EQ(0, r->nameLen);
        EXPECT_EQ(static_cast<int32_t>(length) + 86, r->length);
        EXPECT_EQ(nullptr, r->next);
    }
    GmHandle back = rptbDetachData(obj);
    ASSERT_TRUE(back);
    EXPECT_TRUE(rptbIsData(back));
    EXPECT_EQ(3, rptbGetDataCount(back));
    {
        GmLock<uint8_t> a(back), b(d);
        EXPECT_EQ(0, memcmp(a.get(), b.get(), length));
    }
    // Blocks of 86 bytes or less stay as they are.
    GmHandle small = gmFromBytes("abc", 3);
    EXPECT_EQ(small, rptbDetachData(small));
    EXPECT_EQ(nullptr, rptbAttachData(t, nullptr));
    gmFree(small);
    gmFree(back);
    gmFree(d);
    obFreeTree(t);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(RptLayout, TableContinuesAndTheObjectBelowFollowsItsLastRows)
{
    GmHandle p = newPage();
    GmHandle t = tableAt(PageRect{1000, 12000, 5000, 13440}, "Sales");
    carry(t, 30);
    pgAppendObj(p, t);
    GmHandle below = box(14000, 400);
    pgAppendObj(p, below);
    frmAddPage(form, p);
    open();
    PageRect inner;
    ASSERT_TRUE(pgGetInnerRect(wsGetPage(view, 0), &inner));
    ASSERT_EQ(15120, inner.bottom);
    ASSERT_EQ(720, inner.top);

    bool overflow = false, dropped = true;
    ASSERT_EQ(1, rptLayoutTables(view, &overflow, &dropped));
    EXPECT_TRUE(overflow);
    EXPECT_FALSE(dropped);
    ASSERT_EQ(2, wsGetPageCount(view));
    // Page 1: the table grown to the page bottom, nine rows.
    const std::vector<GmHandle> first = objectsOf(view, 0);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(9, rowsOn(first[0]));
    EXPECT_EQ(14940, rectOf(first[0]).bottom);
    // Page 2: the copy from the inner top plus twice the font height, rows
    // 10 to 30, cut under its last row; the object below keeps its gap.
    const std::vector<GmHandle> second = objectsOf(view, 1);
    ASSERT_EQ(2u, second.size());
    EXPECT_EQ("Sales0001", nameOf(second[0]));
    std::string v;
    EXPECT_EQ(21, rowsOn(second[0], &v));
    EXPECT_EQ("r10", v);
    EXPECT_EQ(1120, rectOf(second[0]).top);
    EXPECT_EQ(7660, rectOf(second[0]).bottom);
    EXPECT_EQ(below, second[1]);
    EXPECT_EQ(8220, rectOf(below).top);
    EXPECT_EQ(8620, rectOf(below).bottom);
}

TEST_F(RptLayout, AnObjectThatDoesNotFitGoesOntoANewPage)
{
    GmHandle p = newPage();
    GmHandle t = tableAt(PageRect{1000, 12000, 5000, 13440}, "Sales");
    carry(t, 30);
    pgAppendObj(p, t);
    GmHandle tall = box(14000, 8000);
    pgAppendObj(p, tall);
    frmAddPage(form, p);
    open();
    bool overflow = false, dropped = true;
    ASSERT_EQ(1, rptLayoutTables(view, &overflow, &dropped));
    EXPECT_FALSE(dropped);
    ASSERT_EQ(3, wsGetPageCount(view));
    EXPECT_EQ(1u, objectsOf(view, 0).size());
    EXPECT_EQ(1u, objectsOf(view, 1).size());
    const std::vector<GmHandle> third = objectsOf(view, 2);
    ASSERT_EQ(1u, third.size());
    EXPECT_EQ(tall, third[0]);
    EXPECT_EQ(720, rectOf(tall).top);
}

TEST_F(RptLayout, TablesSideBySideAreFilledLeftFirst)
{
    GmHandle p = newPage();
    // The right table comes first in the list.
    GmHandle right = tableAt(PageRect{6000, 12000, 10000, 13440}, "Right");
    GmHandle left = tableAt(PageRect{1000, 12000, 5000, 13440}, "Left");
    carry(right, 20);
    carry(left, 20);
    pgAppendObj(p, right);
    pgAppendObj(p, left);
    frmAddPage(form, p);
    open();
    bool overflow = false;
    ASSERT_EQ(1, rptLayoutTables(view, &overflow));
    ASSERT_EQ(3, wsGetPageCount(view));
    EXPECT_EQ(9, rowsOn(left));
    EXPECT_EQ(9, rowsOn(right));
    // Each continuation is inserted after the table's page: the left
    // table's, made first, ends up after the right one's.
    ASSERT_EQ(1u, objectsOf(view, 1).size());
    ASSERT_EQ(1u, objectsOf(view, 2).size());
    EXPECT_EQ("Right0001", nameOf(objectsOf(view, 1)[0]));
    EXPECT_EQ("Left0001", nameOf(objectsOf(view, 2)[0]));
    EXPECT_EQ(11, rowsOn(objectsOf(view, 2)[0]));
}

TEST_F(RptLayout, ATableCarriedToALaterPageIsFilledThere)
{
    GmHandle p = newPage();
    GmHandle upper = tableAt(PageRect{1000, 12000, 5000, 13440}, "Upper");
    carry(upper, 30);
    GmHandle lower = tableAt(PageRect{1000, 14000, 5000, 14840}, "Lower");
    carry(lower, 2);
    pgAppendObj(p, upper);
    pgAppendObj(p, lower);
    frmAddPage(form, p);
    open();
    bool overflow = false, dropped = true;
    ASSERT_EQ(1, rptLayoutTables(view, &overflow, &dropped));
    EXPECT_FALSE(dropped);
    ASSERT_EQ(2, wsGetPageCount(view));
    const std::vector<GmHandle> second = objectsOf(view, 1);
    ASSERT_EQ(2u, second.size());
    EXPECT_EQ(lower, second[1]);
    EXPECT_EQ(8220, rectOf(lower).top);
    std::string v;
    EXPECT_EQ(2, rowsOn(lower, &v));
    EXPECT_EQ("r01", v);
}

TEST_F(RptLayout, ObjectsWithoutAPageAreReported)
{
    GmHandle p = newPage();
    GmHandle t = tableAt(PageRect{1000, 12000, 5000, 13440}, "Sales");
    carry(t, 30);
    pgAppendObj(p, t);
    pgAppendObj(p, box(14000, 8000));
    frmAddPage(form, p);
    open();
    // The continuation page is made; the page for the object is not.
    g_failFrom = 2;
    bool overflow = false, dropped = false;
    ASSERT_EQ(1, rptLayoutTables(view, &overflow, &dropped));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(2, wsGetPageCount(view));
    EXPECT_EQ(1u, objectsOf(view, 1).size());
}

TEST_F(RptLayout, NoPageForTheRowsEndsTheLayout)
{
    GmHandle p = newPage();
    GmHandle t = tableAt(PageRect{1000, 12000, 5000, 13440}, "Sales");
    carry(t, 30);
    pgAppendObj(p, t);
    frmAddPage(form, p);
    open();
    g_failFrom = 1;
    bool overflow = false;
    EXPECT_EQ(0, rptLayoutTables(view, &overflow));
    EXPECT_EQ(1, wsGetPageCount(view));
    EXPECT_EQ(9, rowsOn(t));
}

TEST_F(RptLayout, DamagedDataObjectsPlaceNoRows)
{
    // Seeded damage: bytes of a sound data object flipped or cut; the
    // layout takes them off the tables and places nothing from them.
    GmHandle p = newPage();
    std::vector<GmHandle> tables;
    uint32_t seed = 20261216;
    for (int k = 0; k < 12; ++k) {
        GmHandle t = tableAt(PageRect{1000, 720 + k * 1200, 5000, 720 + k * 1200 + 900}, nullptr);
        GmHandle d = dataOf(5);
        GmHandle obj = rptbAttachData(t, d);
        gmFree(d);
        {
            GmLock<uint8_t> b(obj);
            const uint32_t size = gmSize(obj);
            for (int n = 0; n < 4; ++n) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t at = kObHeaderSize + (seed >> 8) % (size - kObHeaderSize);
                b.get()[at] = static_cast<uint8_t>(seed >> 24);
            }
        }
        obSetAttached(t, obj);
        pgAppendObj(p, t);
        tables.push_back(t);
    }
    frmAddPage(form, p);
    open();
    bool overflow = true;
    ASSERT_EQ(1, rptLayoutTables(view, &overflow));
    EXPECT_EQ(1, wsGetPageCount(view));
    for (GmHandle t : tables) {
        GmHandle a = obGetAttached(t);
        EXPECT_TRUE(!a || obGetType(a) == kObtReportRows);
        EXPECT_LE(rowsOn(t), 5);
    }
}

// The page insertion: the page goes in after page n and the fill-in table
// gains its entry at n + 1, its boxes counted in the total; the current page
// keeps its page.
TEST_F(RptLayout, AnInsertedPageGetsItsBoxesAfterItsPage)
{
    const int tablesOn[3] = {1, 2, 3};
    for (int n = 0; n < 3; ++n) {
        GmHandle p = newPage();
        for (int k = 0; k < tablesOn[n]; ++k) pgAppendObj(p, tableAt(PageRect{1000, 1000 + 2000 * k, 5000, 2440 + 2000 * k}, nullptr));
        frmAddPage(form, p);
    }
    open();
    ASSERT_EQ(3, wsGetPageCount(view));
    ASSERT_EQ(6, fisGetBoxTotal(view));
    wsSetCurPageIndex(wsGetState(view), 2);

    struct Case {
        int16_t after;
        int tables;
        int16_t at;     // the new page's index
        int16_t cur;    // the current page afterwards
        int32_t total;  // boxes of all pages
    } cases[] = {
        {0, 4, 1, 3, 10},    // before the current page: it moves on
        {3, 5, 4, 3, 15},    // after the current page: it stays
        {4, 1, 5, 3, 16},    // after the last page: appended
        {-1, 2, 6, 3, 18},   // no page index: appended
    };
    std::vector<int> expected = {1, 2, 3};
    for (const Case& c : cases) {
        GmHandle p = newPage();
        for (int k = 0; k < c.tables; ++k) pgAppendObj(p, tableAt(PageRect{6000, 1000 + 2000 * k, 9000, 2440 + 2000 * k}, nullptr));
        EXPECT_EQ(c.at, rtInsertPageAfter(view, p, c.after)) << c.after;
        expected.insert(expected.begin() + c.at, c.tables);
        EXPECT_EQ(c.cur, wsGetCurPageIndex(wsGetState(view))) << c.after;
        EXPECT_EQ(c.total, fisGetBoxTotal(view)) << c.after;
        ASSERT_EQ(static_cast<int16_t>(expected.size()), wsGetPageCount(view));
        ASSERT_EQ(static_cast<int16_t>(expected.size()), fisTableCount(fisGetPageTable(view)));
        for (size_t i = 0; i < expected.size(); ++i) {
            int16_t count = -1;
            fisGetPageBoxes(view, static_cast<int16_t>(i), &count);
            EXPECT_EQ(expected[i], count) << "page " << i << " after inserting after " << c.after;
        }
    }
    // No page record: nothing inserted.
    EXPECT_EQ(-1, rtInsertPageAfter(view, nullptr, 0));
    EXPECT_EQ(7, wsGetPageCount(view));
}

// New pages whose rows area is under twice the font height (400): the copy
// is flagged too small and shows one row a page; at exactly 400 it is not
// flagged and shows one row a page as well.
TEST_F(RptLayout, ACopyWithRowsAreaUnderTwoFontHeightsIsFlaggedTooSmall)
{
    struct Case {
        int32_t innerBottom;
        bool small;
    } cases[] = {{1700, true}, {1760, false}};
    for (const Case& c : cases) {
        form = frmNew();
        GmHandle p = newPage();
        GmHandle t = tableAt(PageRect{1000, 12000, 5000, 13440}, "Sales");
        pgAppendObj(p, t);
        frmAddPage(form, p);
        open();
        g_makerCalls = 0;
        g_newInnerBottom = c.innerBottom;
        GmHandle data = dataOf(12);
        int16_t last = 0;
        bool added = false, small = !c.small;
        EXPECT_EQ(0, rptbSpreadRows(view, &last, t, data, &added, &small)) << c.innerBottom;
        gmFree(data);
        EXPECT_EQ(c.small, small) << c.innerBottom;
        EXPECT_TRUE(added);
        // Nine rows on the table's page, then one on each of three pages.
        EXPECT_EQ(3, last);
        ASSERT_EQ(4, wsGetPageCount(view));
        EXPECT_EQ(9, rowsOn(t));
        const char* names[3] = {"Sales0001", "Sales0002", "Sales0003"};
        const char* firsts[3] = {"r10", "r11", "r12"};
        for (int16_t n = 1; n <= 3; ++n) {
            const std::vector<GmHandle> on = objectsOf(view, n);
            ASSERT_EQ(1u, on.size()) << n;
            std::string v;
            EXPECT_EQ(1, rowsOn(on[0], &v)) << n;
            EXPECT_EQ(firsts[n - 1], v);
            EXPECT_EQ(names[n - 1], nameOf(on[0]));
            EXPECT_EQ(1120, rectOf(on[0]).top);
        }
        // The last copy ends under its one row: rows from 1360, 300 high.
        EXPECT_EQ(1660, rectOf(objectsOf(view, 3)[0]).bottom);
        DestroyWindow(view);
        view = nullptr;
    }
}

// Allocations failing one by one once the first new page is made: a page
// that cannot be inserted answers -1, a table copy that cannot be made -2;
// either way the table's own page keeps its rows and the pages inserted so
// far stay.
TEST_F(RptLayout, NoTableCopyAnswersMinusTwoAndKeepsThePagesMade)
{
    MsgRecorder boxes;
    int noCopy = 0;
    for (int n = 1; n <= 40; ++n) {
        form = frmNew();
        GmHandle p = newPage();
        GmHandle t = tableAt(PageRect{1000, 12000, 5000, 13440}, "Sales");
        pgAppendObj(p, t);
        frmAddPage(form, p);
        open();
        GmHandle data = dataOf(30);
        g_makerCalls = 0;
        g_failAllocAfterPage = n;
        int16_t last = 0;
        bool added = false;
        const int r = rptbSpreadRows(view, &last, t, data, &added);
        gmFailAfter(0);
        g_failAllocAfterPage = 0;
        gmFree(data);
        EXPECT_TRUE(r == 0 || r == kRptbSpreadNoPage || r == kRptbSpreadNoCopy) << n << " " << r;
        EXPECT_EQ(9, rowsOn(t)) << n;
        if (r == kRptbSpreadNoCopy) {
            ++noCopy;
            // The inserted page stays.
            EXPECT_EQ(1, last) << n;
            EXPECT_EQ(2, wsGetPageCount(view)) << n;
        }
        if (r == kRptbSpreadNoPage) EXPECT_EQ(1, wsGetPageCount(view)) << n;
        DestroyWindow(view);
        view = nullptr;
    }
    EXPECT_GT(noCopy, 0);
}

// Ten rows, room for four on the table's page (it ends at the inner bottom,
// so it cannot grow) and for eight on a new page: one page is added, its
// copy shows rows 5 to 10 and is cut to six rows' height.
TEST_F(RptLayout, TenRowsWithRoomForFourThenEightAddOnePage)
{
    GmHandle p = newPage();
    GmHandle t = tableAt(PageRect{1000, 13680, 5000, 15120}, "Sales");
    pgAppendObj(p, t);
    frmAddPage(form, p);
    open();
    g_newInnerBottom = 3760;   // rows from 1360: room for eight of 300
    GmHandle data = dataOf(10);
    int16_t last = 0;
    bool added = false, small = true;
    EXPECT_EQ(0, rptbSpreadRows(view, &last, t, data, &added, &small));
    gmFree(data);
    EXPECT_TRUE(added);
    EXPECT_FALSE(small);
    EXPECT_EQ(1, last);
    ASSERT_EQ(2, wsGetPageCount(view));
    EXPECT_EQ(4, rowsOn(t));
    EXPECT_EQ(15120, rectOf(t).bottom);
    const std::vector<GmHandle> on = objectsOf(view, 1);
    ASSERT_EQ(1u, on.size());
    std::string v;
    EXPECT_EQ(6, rowsOn(on[0], &v));
    EXPECT_EQ("r05", v);
    EXPECT_EQ("Sales0001", nameOf(on[0]));
    EXPECT_EQ(1120, rectOf(on[0]).top);
    EXPECT_EQ(3160, rectOf(on[0]).bottom);   // six rows of 300 from 1360
}
