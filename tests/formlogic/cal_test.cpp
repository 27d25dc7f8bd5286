// Calendars: defaults and layout, cells and hit tests, month turning, the
// month buttons, drawing on a real DC, rescale, the page-file form with the
// version-0 upgrade and damaged records, and the "Select Month" dialog.
// "Today" is Sunday 15 March 2026 through the date code's clock.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/calobj.h"
#include "foundation/dt.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "model/obdisp.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "tests/formlogic/fldmake.h"
#include "tests/formlogic/fldpix.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Noon UTC keeps the date on the 15th whether it is read in UTC or in a local zone less than 12
// hours away.
time_t fixedNoon() { return 1773576000; }   // 2026-03-15 12:00 UTC

// Swaps the date code's clock for a fixed one around each test, so that year -1 (follow today's
// month) and the mark on today give the same result on any day the tests run.
class Cal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // dtSetClock returns the clock it replaces. It is kept so that TearDown can put it back
        // and later tests do not inherit the fixed date.
        previous_ = dtSetClock(fixedNoon);
        dtInitNames(nullptr);
    }
    void TearDown() override { dtSetClock(previous_); }

    // A calendar with bands set by hand (no layout): title 200, day names
    // 200, grid 600 over {0, 0, 1400, 1000}: cells 200 x 100.
    static GmHandle handMade(int16_t year, int16_t month, uint16_t options)
    {
        // The caller owns the handle and frees it with gmFree. The bands add up to the height of
        // the rectangle, 200 + 200 + 600 = 1000, so points in the tests can be worked out by hand.
        GmHandle h = makeRecord(kObtCalendar, nullptr, kCalFixedSize, PageRect{0, 0, 1400, 1000});
        CalData* d = dataIn<CalData>(h);
        LOGFONTA lf = {};
        lf.lfHeight = -160;
        lf.lfWeight = 400;
        strcpy(lf.lfFaceName, "Arial");
        // The options and bands are assigned after this call, so the initial values it writes
        // cannot replace them.
        calInitData(d, year, month, &lf);
        d->options = options;
        d->titleHeight = 200;
        d->dayNameHeight = 200;
        d->gridHeight = 600;
        return h;
    }
    static CalData* data(GmHandle h) { return dataIn<CalData>(h); }

private:
    DtClockFn previous_ = nullptr;
};

// Converts a record to its page-file form and returns a copy of the bytes, so tests can inspect or
// damage them without holding a handle. An empty result means the conversion gave no block.
Bytes calFileOf(GmHandle h)
{
    GmHandle f = qzfObjToFile(h);
    if (!f) return Bytes();
    Bytes b;
    {
        // The inner scope ends the lock before gmFree gets the block.
        GmLock<uint8_t> p(f);
        int32_t n;
        // The form starts with its own length as a 32-bit number, and that length, not the size of
        // the block, decides how much is copied.
        memcpy(&n, p.get(), 4);
        b.assign(p.get(), p.get() + n);
    }
    gmFree(f);
    return b;
}

// Copies instead of casting, because the offset need not be aligned for a 16-bit read. The caller
// must make sure that two bytes exist at the offset.
int16_t get16(const Bytes& b, size_t at)
{
    int16_t v;
    memcpy(&v, &b[at], 2);
    return v;
}

// Byte 7 holds the number of bytes between the fixed head and the calendar's data. Field offsets
// in these tests count from the position returned here, so a change in that part does not move
// them.
size_t calDataAt(const Bytes& file) { return kQzfHeadSize + file[7]; }
}  // namespace

TEST_F(Cal, NewCalendarDefaultsAndLayout)
{
    GmHandle h = gmNewCounted(kObHeaderSize);
    LOGFONTA lf;
    fntMakeLogFontPlain(&lf, "Arial", 10);
    const PageRect rect = {1000, 1000, 4000, 3000};
    // calCreate starts from a block with the header alone and must return the same handle, now
    // grown to 86 + 308 = 394 bytes. The single gmFree at the end relies on that.
    ASSERT_EQ(calCreate(h, &rect, &lf), h);
    EXPECT_EQ(obGetRecSize(h, 0), 86 + 308);
    const CalData* d = data(h);
    EXPECT_EQ(d->ownLength, 308);
    EXPECT_EQ(d->year, 2026);
    // Months are stored from zero, so 2 is March.
    EXPECT_EQ(d->month, 2);
    EXPECT_EQ(d->style, 0);
    EXPECT_EQ(d->drawGrid, 1);
    EXPECT_EQ(d->weekRows, 6);
    // The font passed in is plain, yet the title gets weight 700. The fourth font, compared
    // further down, must remain an exact copy of the one passed in.
    EXPECT_EQ(d->titleFont.lfWeight, 700);
    EXPECT_EQ(d->titleAlign, 9);
    EXPECT_EQ(d->dayNameAlign, 9);
    EXPECT_EQ(d->dayAlign, 9);
    EXPECT_EQ(d->options, kCalOptTitle);
    EXPECT_EQ(d->separateDayNames, 1);
    EXPECT_EQ(d->version, 20);
    EXPECT_EQ(memcmp(&d->fourthFont, &lf, sizeof lf), 0);
    // First layout: 8 rows of 250; the bands keep 250, the grid takes the
    // rest snapped to 6 (1500); the width grows to the seven day names and
    // their margins (5369 after the snap to 7).
    EXPECT_EQ(d->titleHeight, 250);
    EXPECT_EQ(d->dayNameHeight, 250);
    EXPECT_EQ(d->gridHeight, 1500);
    PageRect r;
    obGetRect(h, &r);
    EXPECT_EQ(r.left, 1000);
    EXPECT_EQ(r.top, 1000);
    // The left edge stays at 1000 and the width is 5369, which is 7 columns of 767. The bottom
    // does not move, because 250 + 250 + 1500 is the 2000 asked for.
    EXPECT_EQ(r.right, 6369);
    EXPECT_EQ(r.bottom, 3000);
    gmFree(h);
}

TEST_F(Cal, GridSnapsToSevenAndSix)
{
    // The left and top edges stay put while the width drops to a multiple of 7 and the height to a
    // multiple of 6. In the third case the width 713 becomes 707 (right 717) and the height 13
    // becomes 12 (bottom 32). Sizes below one unit per cell, negative ones included, end as an
    // empty rectangle.
    struct Case {
        PageRect in, out;
    } cases[] = {
        {{0, 0, 700, 600}, {0, 0, 700, 600}},
        {{0, 0, 706, 605}, {0, 0, 700, 600}},
        {{10, 20, 723, 33}, {10, 20, 717, 32}},
        {{0, 0, 6, 5}, {0, 0, 0, 0}},
        {{0, 0, -5, -5}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PageRect r = c.in;
        calSnapGrid(&r);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST_F(Cal, MonthTurningAndTitles)
{
    // With year -1 the stored month is ignored: turning starts from today's month and writes a
    // real year. So {-1, 7, false} goes from March 2026 back to February, not from August to July.
    struct Case {
        int16_t year, month;
        bool next;
        int16_t wantYear, wantMonth;
        const char* title;
    } cases[] = {
        {2025, 11, true, 2026, 0, "January 2026"},
        {2026, 0, false, 2025, 11, "December 2025"},
        {2026, 5, true, 2026, 6, "July 2026"},
        {-1, 0, true, 2026, 3, "April 2026"},      // today's month, then fixed
        {-1, 7, false, 2026, 1, "February 2026"},
    };
    for (const Case& c : cases) {
        CalData d;
        LOGFONTA lf = {};
        calInitData(&d, c.year, c.month, &lf);
        if (c.next)
            calNextMonthData(&d);
        else
            calPrevMonthData(&d);
        EXPECT_EQ(d.year, c.wantYear) << c.title;
        EXPECT_EQ(d.month, c.wantMonth) << c.title;
        char title[64];
        calTitleText(&d, title);
        EXPECT_STREQ(title, c.title);
    }
    CalData d;
    LOGFONTA lf = {};
    calInitData(&d, -1, 0, &lf);
    char title[64];
    calTitleText(&d, title);
    EXPECT_STREQ(title, "March 2026");
    // A month out of range never indexes the names.
    d.year = 2026;
    // Out-of-range months go to the nearest end and do not wrap: 13 gives December and -4 gives
    // January, both with the year unchanged. The year is set to 2026 first, since at -1 the month
    // would come from the clock.
    d.month = 13;
    calTitleText(&d, title);
    EXPECT_STREQ(title, "December 2026");
    d.month = -4;
    calTitleText(&d, title);
    EXPECT_STREQ(title, "January 2026");
}

TEST_F(Cal, CellsAndDayHits)
{
    const PageRect grid = {0, 400, 1400, 1000};
    PageRect cell;
    // The arguments after the grid are the weekday of the 1st and the day counted from zero. 6 +
    // 30 = 36 is row 5, column 1, so the cell starts at x 200 and y 400 + 5 x 100 = 900.
    calCellRect(&grid, 6, 30, &cell);   // August 2026: day 31 in the sixth row
    EXPECT_EQ(cell.left, 200);
    EXPECT_EQ(cell.top, 900);
    EXPECT_EQ(cell.right, 400);
    EXPECT_EQ(cell.bottom, 1000);
    // Weekdays count from Sunday as 0: 1 August 2026 is a Saturday and 1 March 2026 a Sunday.
    EXPECT_EQ(calFirstWeekday(2026, 7), 6);
    EXPECT_EQ(calFirstWeekday(2026, 2), 0);

    // The day is row x 7 + column - first weekday + 1. For March, {450, 850} is row 4, column 2,
    // so 28 + 2 - 0 + 1 = 31, and the next cell would be 32, which is no day. For August, {1250,
    // 450} is row 0, column 6, so 6 - 6 + 1 = 1.
    struct Hit {
        int16_t month;
        uint8_t rows;
        PagePoint p;
        int16_t day;   // 0: no day
    } hits[] = {
        {2, 6, {250, 450}, 2},  {2, 6, {450, 850}, 31}, {2, 6, {650, 850}, 0}, {2, 6, {50, 950}, 0},
        {2, 6, {50, 300}, 0},   {2, 6, {1350, 650}, 21}, {7, 6, {1250, 450}, 1}, {7, 6, {250, 950}, 31},
        {7, 5, {250, 950}, 31}, {7, 6, {1500, 950}, 0},
    };
    for (const Hit& t : hits) {
        GmHandle h = handMade(2026, t.month, kCalOptTitle);
        // August 2026 needs six rows. With five stored, {250, 950} must still give 31; rows of 120
        // would have put that point in row 4 and given 24.
        data(h)->weekRows = t.rows;
        int16_t y = 0, m = 0, day = 0;
        const bool hit = calHitDay(h, t.p, &y, &m, &day);
        EXPECT_EQ(hit, t.day != 0) << t.p.x << "," << t.p.y;
        if (hit) {
            EXPECT_EQ(day, t.day);
            EXPECT_EQ(y, 2026);
            EXPECT_EQ(m, t.month);
        }
        gmFree(h);
    }
}

TEST_F(Cal, MonthButtonsOnlyWithATitle)
{
    // The canvas comes before the button checks, because the gap around the buttons is one pixel
    // and so depends on the mapping in force.
    PageCanvas c(10, 10);   // 10 page units to the pixel: buttons 180 wide
    ASSERT_TRUE(c.mapped());
    GmHandle h = handMade(2026, 11, kCalOptTitle | kCalOptButtons);
    GmLock<ObjRec> r(h);
    PageRect b;
    // The title is 200 high, and one pixel (10 units) above and below leaves a square of 180. The
    // next button ends at the right edge, 1400 - 180 = 1220, and the previous button ends where it
    // begins, 1220 - 180 = 1040.
    ASSERT_TRUE(calButtonRect(r.get(), true, &b));
    EXPECT_EQ(b.left, 1220);
    EXPECT_EQ(b.right, 1400);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.bottom, 190);
    ASSERT_TRUE(calButtonRect(r.get(), false, &b));
    EXPECT_EQ(b.left, 1040);
    EXPECT_EQ(b.right, 1220);
    EXPECT_TRUE(calHitNext(h, PagePoint{1300, 100}));
    EXPECT_FALSE(calHitPrev(h, PagePoint{1300, 100}));
    EXPECT_TRUE(calHitPrev(h, PagePoint{1100, 100}));
    // This point lies in the title band but left of both buttons, so the band alone is not a hit.
    EXPECT_FALSE(calHitNext(h, PagePoint{500, 100}));
    // The hit test reports the button without acting on it, so the month must still be December
    // afterwards.
    EXPECT_EQ(calHitTest(nullptr, h, PagePoint{1100, 100}), 1);
    EXPECT_EQ(data(h)->month, 11);
    // The next button turns December into January of the next year; the
    // previous one January of a fresh calendar into December.
    EXPECT_EQ(calClick(nullptr, h, PagePoint{1300, 100}), 1);
    EXPECT_EQ(data(h)->year, 2027);
    EXPECT_EQ(data(h)->month, 0);
    GmHandle jan = handMade(2026, 0, kCalOptTitle | kCalOptButtons);
    EXPECT_EQ(calClick(nullptr, jan, PagePoint{1100, 100}), 1);
    EXPECT_EQ(data(jan)->year, 2025);
    EXPECT_EQ(data(jan)->month, 11);
    gmFree(jan);

    // The button bit alone is not enough. The same points that hit above must now miss, because
    // the buttons sit in the title band.
    data(h)->options = kCalOptButtons;   // no title: no buttons
    EXPECT_FALSE(calButtonRect(r.get(), true, &b));
    EXPECT_FALSE(calHitNext(h, PagePoint{1300, 100}));
    EXPECT_FALSE(calHitPrev(h, PagePoint{1100, 100}));
    gmFree(h);
}

TEST_F(Cal, ClickOnADayAndNegativeYearFixedByNext)
{
    PageCanvas c(10, 10);
    GmHandle h = handMade(-1, 0, kCalOptTitle | kCalOptButtons);
    // A click on a day counts as handled but leaves the year at -1, so the calendar goes on
    // following today's month. The next button is what turns it into a fixed April 2026.
    EXPECT_EQ(calClick(nullptr, h, PagePoint{250, 450}), 1);   // a day
    EXPECT_EQ(calClick(nullptr, h, PagePoint{50, 300}), 0);    // day names
    EXPECT_EQ(data(h)->year, -1);
    EXPECT_EQ(calClick(nullptr, h, PagePoint{1300, 100}), 1);
    EXPECT_EQ(data(h)->year, 2026);
    EXPECT_EQ(data(h)->month, 3);
    gmFree(h);
}

TEST_F(Cal, DrawsFrameGridTitleAndToday)
{
    PageCanvas c(150, 110);
    ASSERT_TRUE(c.mapped());
    GmHandle h = handMade(2026, 2, kCalOptTitle | kCalOptToday);
    {
        GmLock<ObjRec> r(h);
        // Different colours show which part painted a pixel: red for lines, green for the ground
        // and blue for the title's text.
        r->lineColor = RGB(255, 0, 0);
        r->fillColor = RGB(0, 0, 255);
        r->backColor = RGB(0, 255, 0);
        r->fillKind = kFillSolid;
    }
    data(h)->dayNameFont.lfHeight = -80;   // 8 pixels: clear of the lines
    data(h)->dayFont.lfHeight = -80;
    obDrawByTypeH(c.dc(), h);
    // The canvas reports colours with red in the high byte, the reverse of a COLORREF, so RGB(255,
    // 0, 0) reads as 0xFF0000. At 10 units to the pixel the title ends at y 20, the day names at y
    // 40 and the first week at y 50, while the first column ends at x 20.
    EXPECT_EQ(c.at(0, 50), 0xFF0000u);     // outer frame
    EXPECT_EQ(c.at(20, 50), 0xFF0000u);    // first column line
    EXPECT_EQ(c.at(50, 20), 0xFF0000u);    // under the title
    EXPECT_EQ(c.at(50, 40), 0xFF0000u);    // under the day names
    EXPECT_EQ(c.at(50, 50), 0xFF0000u);    // first week line
    EXPECT_EQ(c.at(5, 45), 0x00FF00u);     // day 1's cell
    // The 15th is in row 2, column 0, which covers y 60 to 70. Inverting the green ground gives
    // magenta.
    EXPECT_EQ(c.at(3, 63), 0xFF00FFu);     // the 15th inverted
    EXPECT_EQ(c.at(23, 63), 0x00FF00u);    // the 16th not
    // Counts pure blue pixels inside the title band instead of testing fixed points, because the
    // exact shape of the letters depends on the font and its smoothing.
    int blue = 0;
    for (int y = 1; y < 20; ++y)
        for (int x = 1; x < 140; ++x) blue += c.at(x, y) == 0x0000FFu;
    EXPECT_GT(blue, 20);   // the title

    // Another month shows no mark; the boxed style leaves the title band
    // unfilled.
    data(h)->month = 3;
    data(h)->style = 1;
    // The canvas must be cleared, or the green title band of the first drawing would still be
    // there and hide that the boxed style leaves it unpainted.
    c.clear();
    obDrawByTypeH(c.dc(), h);
    EXPECT_EQ(c.at(3, 63), 0x00FF00u);
    EXPECT_EQ(c.at(3, 3), 0xFFFFFFu);
    EXPECT_EQ(c.at(0, 50), 0xFF0000u);
    gmFree(h);
}

TEST_F(Cal, RescaleRoundsHalfAwayFromZero)
{
    // The height grows from 1000 to 1500, so each band is multiplied by 1.5 and rounded on its
    // own: 201 gives 301.5 and then 302, and 199 gives 298.5 and then 299.
    GmHandle h = handMade(2026, 2, kCalOptTitle);
    data(h)->titleHeight = 201;
    data(h)->dayNameHeight = 199;
    data(h)->gridHeight = 600;
    const PageRect to = {0, 0, 2800, 1500};
    calSetRect(h, &to);
    EXPECT_EQ(data(h)->titleHeight, 302);
    EXPECT_EQ(data(h)->dayNameHeight, 299);
    EXPECT_EQ(data(h)->gridHeight, 900);
    EXPECT_EQ(data(h)->dayNameKind, 1);   // 400 wide columns: "Wed"
    const PageRect wide = {0, 0, 7000, 1500};
    calSetRect(h, &wide);
    EXPECT_EQ(data(h)->dayNameKind, 2);   // 1000 wide: "Wednesday"
    // The height was 1500 already, so a change of width alone leaves the bands as they are.
    EXPECT_EQ(data(h)->gridHeight, 900);
    const PageRect narrow = {0, 0, 70, 1500};
    calSetRect(h, &narrow);
    // The columns are now 10 units wide and the names switch to their narrowest form.
    EXPECT_EQ(data(h)->dayNameKind, 3);
    PageRect r;
    obGetRect(h, &r);
    // Unlike the first layout, setting a rectangle does not widen it to fit the day names.
    EXPECT_EQ(r.right, 70);
    gmFree(h);
}

TEST_F(Cal, SizeCountsTheTrailingBytes)
{
    GmHandle h = handMade(2026, 2, kCalOptTitle);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(calCalcSize(r.get()), 86 + 308);
        // The size must not trust the stored lengths beyond the block. Adding 40 would give 434
        // for a record of 394 bytes, and the too small ownLength of 12 must not shrink it either.
        calDataOf(r.get())->trailingBytes = 40;   // more than the record holds
        EXPECT_EQ(calCalcSize(r.get()), 86 + 308);
        calDataOf(r.get())->ownLength = 12;
        EXPECT_EQ(calCalcSize(r.get()), 86 + 308);
    }
    EXPECT_EQ(calCalcSizeOf(nullptr), 0);
    gmFree(h);
}

TEST_F(Cal, FileFormRoundTrip)
{
    MsgRecorder boxes;
    GmHandle h = handMade(2030, 7, kCalOptTitle | kCalOptButtons);
    CalData* d = data(h);
    // These fields get values other than those they start with, so a field lost on the way to the
    // file or back shows up.
    d->style = 1;
    d->frameStyle = 3;
    d->cellStyle = 1;
    d->todayStyle = 10;
    d->fullWeekday = 1;
    {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillNone;
    }
    const Bytes f = calFileOf(h);
    const size_t at = calDataAt(f);
    // The data part of the file is 332 bytes, 24 more than the 308 in memory, and its first number
    // repeats that length.
    ASSERT_EQ(f.size(), at + 332);
    EXPECT_EQ(get32(f, at), 332);
    EXPECT_EQ(get16(f, at + 4), 52);
    EXPECT_EQ(get16(f, at + 6), 2030);
    EXPECT_EQ(get16(f, at + 8), 7);
    EXPECT_EQ(get16(f, at + 10), 1);
    EXPECT_EQ(get16(f, at + 12), 3);
    EXPECT_EQ(get16(f, at + 14), 1);
    EXPECT_EQ(f[at + 17], 6);
    EXPECT_EQ(get32(f, at + 20), 200);
    EXPECT_EQ(get16(f, at + 76), kCalOptTitle | kCalOptButtons);
    EXPECT_EQ(get32(f, at + 78), 200);
    EXPECT_EQ(f[at + 135], 1);
    EXPECT_EQ(get32(f, at + 252), 600);
    EXPECT_EQ(get16(f, at + 256), 10);
    EXPECT_EQ(get16(f, at + 260), 20);
    // The 70 bytes after the version word are written as zeros, so no leftover memory reaches the
    // file.
    for (size_t z = 262; z < 332; ++z) EXPECT_EQ(f[at + z], 0) << z;
    GmHandle m = qzfObjFromFile(f.data(), static_cast<uint32_t>(f.size()));
    ASSERT_NE(m, nullptr);
    // The file's type word comes back into the reserved word after the
    // length; everything else as written.
    CalData want = *d;
    want.reserved4 = 52;
    const uint8_t* a = reinterpret_cast<const uint8_t*>(data(m));
    const uint8_t* w = reinterpret_cast<const uint8_t*>(&want);
    // Comparing byte by byte covers the whole fixed part without naming fields, and the index
    // printed on failure is the offset of the field that differs.
    for (int i = 0; i < kCalFixedSize; ++i) EXPECT_EQ(a[i], w[i]) << i;
    {
        GmLock<ObjRec> r(m);
        EXPECT_EQ(r->fillKind, kFillNone);
        EXPECT_EQ(r->length, 86 + 308);
    }
    EXPECT_TRUE(boxes.boxes().empty());
    gmFree(m);
    gmFree(h);
}

TEST_F(Cal, VersionZeroUpgradeAndMonthsOutOfRange)
{
    GmHandle h = handMade(2026, 2, kCalOptTitle);
    const Bytes base = calFileOf(h);
    const size_t at = calDataAt(base);
    // In version 0 the old clear bit decides the fill: set, the bit is removed and the fill stays
    // none; not set, the fill becomes solid. Version 20 keeps both as they stand. Months are
    // limited to 0 to 11 in the same read.
    struct Case {
        int16_t version, options, month;
        uint8_t fill;
        uint16_t wantOptions;
        int16_t wantMonth;
    } cases[] = {
        {0, kCalOptTitle | kCalOptOldClear, 2, kFillNone, kCalOptTitle, 2},
        {0, kCalOptTitle, 2, kFillSolid, kCalOptTitle, 2},
        {20, kCalOptTitle | kCalOptOldClear, 2, kFillNone, kCalOptTitle | kCalOptOldClear, 2},
        {20, kCalOptTitle, 13, kFillNone, kCalOptTitle, 11},
        {20, kCalOptTitle, -3, kFillNone, kCalOptTitle, 0},
        {20, kCalOptTitle, 0x7FFF, kFillNone, kCalOptTitle, 11},
    };
    for (const Case& c : cases) {
        Bytes f = base;
        // The offsets are those checked in FileFormRoundTrip: 260 for the version, 76 for the
        // options and 8 for the month.
        put16(f, at + 260, c.version);
        put16(f, at + 76, c.options);
        put16(f, at + 8, c.month);
        MsgRecorder boxes;
        GmHandle m = qzfObjFromFile(f.data(), static_cast<uint32_t>(f.size()));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(data(m)->options, c.wantOptions) << c.version << " " << c.options;
        EXPECT_EQ(data(m)->month, c.wantMonth) << c.month;
        {
            GmLock<ObjRec> r(m);
            EXPECT_EQ(r->fillKind, c.fill) << c.version << " " << c.options;
        }
        char title[64];
        calTitleText(data(m), title);
        EXPECT_NE(title[0], ' ');
        EXPECT_TRUE(boxes.boxes().empty());
        gmFree(m);
    }
    gmFree(h);
}

// Damaged calendar records: refused with the one message, or read into a
// record that sizes, draws and converts back.
TEST_F(Cal, SeededDamage)
{
    GmHandle h = handMade(2026, 2, kCalOptTitle | kCalOptButtons | kCalOptToday);
    const Bytes base = calFileOf(h);
    // The random damage starts here, so the head stays as written except for its length, which is
    // corrected after a cut.
    const size_t data0 = calDataAt(base);
    {
        Bytes d = base;
        put16(d, data0 + 246, 100);   // a trailing block that is not there
        MsgRecorder boxes;
        LeakCheck leaks;
        GuardedBytes guard;
        EXPECT_EQ(qzfObjFromFile(guard.place(d), static_cast<uint32_t>(d.size())), nullptr);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Reading object failed");
        EXPECT_EQ(leaks.delta(), 0);
    }
    // Limits worth hitting: months around 11 and 12, the sizes 308 and 332, the type word 52, and
    // the ends of the 16-bit and 32-bit ranges.
    const int32_t values[] = {0, 1, -1, 2, 6, 11, 12, 13, 52, 308, 332, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF};
    PageCanvas canvas(40, 40);
    GuardedBytes guard;
    // The seed is fixed, so a failing round can be repeated from its number.
    Rng rng(5221);
    int refused = 0, read = 0;
    for (int i = 0; i < 300; ++i) {
        Bytes d = base;
        for (int n = 1 + static_cast<int>(rng.below(2)); n > 0; --n) {
            const size_t at = data0 + rng.below(static_cast<uint32_t>(d.size() - data0));
            // The bound must match the number of entries in values, which is 15.
            const int32_t v = values[rng.below(15)];
            switch (rng.below(4)) {
            case 0: d[at] = static_cast<uint8_t>(rng.next()); break;
            case 1: if (at + 2 <= d.size()) put16(d, at, v); break;
            case 2: if (at + 4 <= d.size()) put32(d, at, v); break;
            // A cut also rewrites the length at the front. Otherwise the mismatch alone could get
            // the record refused and the shortened data would not be exercised.
            default: d.resize(at); put32(d, 0, static_cast<int32_t>(d.size())); break;
            }
        }
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle m = qzfObjFromFile(guard.place(d), static_cast<uint32_t>(d.size()));
        if (!m) {
            ++refused;
            ASSERT_EQ(boxes.count(), 1u) << i << " " << hexOf(d);
            EXPECT_EQ(boxes.last().text, "Reading object failed") << i;
        } else {
            ++read;
            EXPECT_TRUE(boxes.boxes().empty()) << i;
            {
                GmLock<ObjRec> r(m);
                obClearLinks(r.get());
                // The size worked out from the damaged fields must fit in the block, since drawing
                // and converting back rely on it.
                EXPECT_LE(obSizeByType(r.get(), 0), r->length) << i;
                const CalData* cd = calDataOf(r.get());
                // A record may be read and still have no calendar data; then there is no month to
                // check.
                if (cd) {
                    EXPECT_GE(cd->month, 0) << i;
                    EXPECT_LE(cd->month, 11) << i;
                }
                obDrawByType(canvas.dc(), r.get());
            }
            GmHandle back = qzfObjToFile(m);
            EXPECT_NE(back, nullptr) << i;
            gmFree(back);
            gmFree(m);
        }
        EXPECT_EQ(leaks.delta(), 0) << i;
    }
    // Both outcomes must occur often enough, or the loop would pass while testing one side alone.
    EXPECT_GT(refused, 20);
    EXPECT_GT(read, 20);
    gmFree(h);
}

TEST_F(Cal, SelectMonthDialog)
{
    CalData d;
    LOGFONTA lf = {};
    calInitData(&d, -1, 0, &lf);
    MsgRecorder boxes;
    // The first try is refused with a message, the second (month 13) is refused silently, and the
    // third succeeds. The year 2031 typed in the second try is still in its box when the third is
    // accepted.
    DialogDriver drv({DlgStep().set(100, "abc").press(IDOK), DlgStep().set(100, "2031").set(102, "13").press(IDOK),
                      DlgStep().set(102, "5").press(IDOK)});
    EXPECT_TRUE(calMonthDlg(nullptr, &d));
    const DlgSnapshot& s = drv.seen(0).before;
    EXPECT_EQ(s.caption, "Select Month");
    EXPECT_EQ(s.at(102).items.size(), 12u);
    EXPECT_TRUE(drv.seen(0).after.open);
    EXPECT_TRUE(drv.seen(1).after.open);
    EXPECT_FALSE(drv.seen(2).after.open);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Must be an integer");
    EXPECT_EQ(d.year, 2031);
    // The box counts months from 1 and the record from 0, so 5 is stored as 4.
    EXPECT_EQ(d.month, 4);
}

TEST_F(Cal, SelectMonthOpensOnTheResolvedMonthAndSpinsWrap)
{
    CalData d;
    LOGFONTA lf = {};
    calInitData(&d, -1, 0, &lf);
    // The before snapshot of a step shows that step's own settings and scrolls, taken ahead of its
    // press. Scrolling up from 3000, the last year, wraps to 1970.
    DialogDriver drv({DlgStep().press(0), DlgStep().set(100, "3000").scroll(101, SB_LINEUP).press(0),
                      DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(calMonthDlg(nullptr, &d));
    EXPECT_EQ(drv.seen(0).before.text(100), "2026");
    EXPECT_EQ(drv.seen(0).before.text(102), "3");
    EXPECT_EQ(drv.seen(1).before.text(100), "1970");
    // Cancel must leave the calendar following today's month, although the dialog showed a real
    // year and month.
    EXPECT_EQ(d.year, -1);
}
