// Calendar records: defaults, size, layout, rescale, cell geometry, month
// turning and hit tests.
#include "formlogic/calobj.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "foundation/dt.h"
#include "foundation/map.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"

namespace {
// Keeps a calendar's data block inside its object record and derives the geometry from it.
// calLayout measures the fonts and settles the title band, the day-name band and the grid;
// calGridRect and calCellRect turn the stored band heights and rectangle back into positions for
// the hit tests. Turning a month changes the data and lays the record out again. A negative year
// means the current month: reading resolves it on copies, while turning the month fixes it in the
// data.
const int32_t kTitleMargin = 60;      // page units each side of the title and day names
const int32_t kButtonPixels = 18;

// A screen context in page units at 100 % for the guard's lifetime. Made
// here rather than through the program's mapping, so that laying out a new
// calendar needs no memory of its own.
class MeasureDC {
public:
    MeasureDC() : dc_(GetDC(nullptr))
    {
        if (!dc_) return;
        saved_ = SaveDC(dc_);
        SetMapMode(dc_, MM_ANISOTROPIC);
        // 1440 logical units span one inch of LOGPIXELS device pixels, so at 96 dpi one pixel is
        // 15 units.
        SetWindowExtEx(dc_, 1440, 1440, nullptr);
        SetViewportExtEx(dc_, GetDeviceCaps(dc_, LOGPIXELSX), GetDeviceCaps(dc_, LOGPIXELSY), nullptr);
    }
    ~MeasureDC()
    {
        if (!dc_) return;
        // Undoes the mapping mode and extents before the context goes back to the system.
        RestoreDC(dc_, saved_);
        ReleaseDC(nullptr, dc_);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC get() const { return dc_; }
private:
    HDC dc_;
    int saved_ = 0;
};

// Extent of a text in a font on the context, both never negative.
SIZE extentIn(HDC dc, const LOGFONTA* lf, const char* text, int n)
{
    SIZE s = {0, 0};
    // Without a context every extent is 0 by 0, and calLayout then works from the rectangle and
    // the stored heights.
    if (!dc) return s;
    ObGdiOwn font(fntCreate(lf));
    // Declared after the font, so destruction in reverse order ends the selection before the font
    // object goes.
    ObGdiSelect sel(dc, font.get());
    GetTextExtentPoint32A(dc, text, n, &s);
    s.cx = std::abs(s.cx);
    s.cy = std::abs(s.cy);
    return s;
}

int16_t clampMonth(int32_t m) { return static_cast<int16_t>(m < 0 ? 0 : (m > 11 ? 11 : m)); }

// v * to / from rounded half away from zero.
int32_t scaleRound(int32_t v, int32_t to, int32_t from)
{
    // The product is formed in double, so it cannot overflow 32 bits. 75 scaled to 150 from 100
    // gives 112.5 and so 113, and -75 gives -113. The divisor must not be zero, which calSetRect
    // checks beforehand.
    const double x = static_cast<double>(v) * to / from;
    return static_cast<int32_t>(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5));
}

// A stored count of 0 is read as six rows.
int weekRowsOf(const CalData* d) { return d->weekRows ? d->weekRows : 6; }

// The shown month resolved and made concrete in the data.
void resolveInPlace(CalData* d)
{
    calResolveMonth(&d->year, &d->month);
    // Clamped after resolving, so the month turning that follows starts from 0 to 11 whatever the
    // record held.
    d->month = clampMonth(d->month);
}
}  // namespace

CalData* calDataOf(ObjRec* r)
{
    return r && r->type == kObtCalendar ? reinterpret_cast<CalData*>(obDataAt(r, 0, kCalFixedSize)) : nullptr;
}

void calInitData(CalData* d, int16_t year, int16_t month, const LOGFONTA* font)
{
    if (!d || !font) return;
    // Clearing leaves the band heights and the grid height at 0, which calLayout takes as the sign
    // to derive them from the rectangle.
    memset(d, 0, sizeof *d);
    d->ownLength = kCalFixedSize;
    d->year = year;
    d->month = month;
    d->drawGrid = 1;
    d->weekRows = 6;
    d->titleFont = *font;
    d->titleFont.lfWeight = FW_BOLD;
    d->titleAlign = d->dayNameAlign = d->dayAlign = 9;
    d->options = kCalOptTitle;
    d->dayNameFont = d->dayFont = d->fourthFont = *font;
    d->separateDayNames = 1;
    d->version = kCalVersion;
}

GmHandle calCreate(GmHandle rec, const PageRect* rect, const LOGFONTA* font)
{
    if (!rect || !font) return nullptr;
    // Kept as an offset and not as a pointer, because it is used across the reallocation and
    // applied to a fresh lock afterwards.
    int32_t at;
    {
        GmLock<ObjRec> r(rec);
        if (!r) return nullptr;
        at = kObHeaderSize + r->nameLen;
    }
    if (!obReAlloc(rec, at + kCalFixedSize)) return nullptr;
    // A new calendar starts on the month of universal time.
    const time_t now = dtNow();
    const struct tm* t = gmtime(&now);
    CalData d;
    // tm_mon already counts from 0, so unlike the year it needs no adjustment. If gmtime fails,
    // the calendar starts on January 1970.
    calInitData(&d, static_cast<int16_t>(t ? t->tm_year + 1900 : 1970), static_cast<int16_t>(t ? t->tm_mon : 0),
                font);
    GmLock<ObjRec> r(rec);
    r->type = kObtCalendar;
    r->length = at + kCalFixedSize;
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + at, &d, sizeof d);
    // The rectangle has to be stored before calLayout, which reads it back from the record as its
    // starting point. Type and length are set earlier still, because calDataOf depends on the type
    // and calCalcSize compares with the length.
    obSetRectLocked(r.get(), rect);
    calLayout(r.get());
    calCalcSize(r.get());
    return rec;
}

int32_t calCalcSize(ObjRec* r)
{
    CalData* d = calDataOf(r);
    if (!d) return r ? r->length : 0;
    if (d->ownLength < kCalFixedSize || d->trailingBytes < 0) return r->length;
    // Summed in 64 bits because the lengths come from the record and two large ones would overflow
    // 32 bits. The stored length can only shrink here: a larger sum leaves it unchanged.
    const int64_t n = int64_t(kObHeaderSize) + r->nameLen + d->ownLength + d->trailingBytes;
    if (n > r->length) return r->length;
    r->length = static_cast<int32_t>(n);
    return r->length;
}

int32_t calCalcSizeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? calCalcSize(r.get()) : 0;
}

void calSnapGrid(PageRect* grid)
{
    if (!grid) return;
    const int32_t w = std::max<int32_t>(grid->right - grid->left, 0);
    const int32_t h = std::max<int32_t>(grid->bottom - grid->top, 0);
    // Integer division drops the remainder while the top left corner stays put: a width of 1000
    // becomes 142 * 7 = 994.
    grid->right = grid->left + w / 7 * 7;
    grid->bottom = grid->top + h / 6 * 6;
}

void calLayout(ObjRec* r)
{
    CalData* d = calDataOf(r);
    if (!d) return;
    PageRect rect;
    obGetRectLocked(r, &rect);
    const int32_t height = rect.bottom - rect.top;
    const bool title = (d->options & kCalOptTitle) != 0;
    if (d->gridHeight == 0) {
        // First split of a calendar without a grid height. With title and day names n is 8, so a
        // height of 8000 gives each band 1000. The gridHeight set here is provisional and is
        // replaced further down.
        const int32_t n = 6 + (title ? 1 : 0) + (d->separateDayNames ? 1 : 0);
        const int32_t a = height / n;
        d->titleHeight = title ? a : 0;
        d->dayNameHeight = d->separateDayNames ? a : 0;
        d->gridHeight = (height - d->titleHeight - d->dayNameHeight) / n;
    }
    MeasureDC m;
    if (title) {
        char text[64];
        calTitleText(d, text);
        const SIZE s = extentIn(m.get(), &d->titleFont, text, static_cast<int>(strlen(text)));
        // Widens to the right until the title and both margins fit; the left edge never moves.
        if (rect.right - rect.left < s.cx + 2 * kTitleMargin) rect.right = rect.left + s.cx + 2 * kTitleMargin;
        // A height already set is only raised to fit the text. From 0 it becomes the text height
        // plus a quarter, so 240 gives 300.
        d->titleHeight = d->titleHeight ? std::max<int32_t>(d->titleHeight, s.cy) : s.cy + s.cy / 4;
    } else {
        d->titleHeight = 0;
    }
    int32_t sum = 0, tallest = 0;
    for (int16_t i = 0; i < 7; ++i) {
        char name[kDtNameMax];
        dtDayName(name, i);
        const SIZE s = extentIn(m.get(), &d->dayNameFont, name, static_cast<int>(strlen(name)));
        // The cap limits how far a very large font can widen the object through its day names.
        sum = std::min<int32_t>(sum + s.cx, 32000);
        tallest = std::max<int32_t>(tallest, s.cy);
    }
    if (rect.right - rect.left < sum + 2 * kTitleMargin) rect.right = rect.left + sum + 2 * kTitleMargin;
    d->dayNameHeight = d->dayNameHeight ? std::max(d->dayNameHeight, tallest) : tallest + tallest / 4;

    PageRect grid = rect;
    grid.top = rect.top + d->titleHeight + d->dayNameHeight;
    if (grid.bottom < grid.top) grid.bottom = grid.top;
    // Snapping makes the seven columns equally wide without a remainder; the object's right edge
    // then follows the grid.
    calSnapGrid(&grid);
    const SIZE fives = extentIn(m.get(), &d->dayNameFont, "5555555555", 10);
    // The grid keeps at least one line of digits per week row: with a text height of 240 and six
    // rows it is 1440 or more. If that exceeds the space left, the object's bottom moves down.
    d->gridHeight = std::max<int32_t>(grid.bottom - grid.top, fives.cy * weekRowsOf(d));
    rect.right = grid.right;
    rect.bottom = rect.top + d->titleHeight + d->dayNameHeight + d->gridHeight;
    obSetRectLocked(r, &rect);
}

void calLayoutHandle(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) calLayout(r.get());
}

uint8_t calDayNameKind(HDC dc, const CalData* d, int32_t columnWidth)
{
    // Without a context nothing can be measured, so three letters are assumed.
    if (!dc || !d) return 1;
    ObGdiOwn font(fntCreate(&d->dayNameFont));
    ObGdiSelect sel(dc, font.get());
    int32_t full = 0, three = 0;
    for (int16_t i = 0; i < 7; ++i) {
        char name[kDtNameMax];
        dtDayName(name, i);
        const int n = static_cast<int>(strlen(name));
        SIZE s;
        if (GetTextExtentPoint32A(dc, name, n, &s)) full = std::max<int32_t>(full, std::abs(s.cx));
        if (GetTextExtentPoint32A(dc, name, std::min(n, 3), &s)) three = std::max<int32_t>(three, std::abs(s.cx));
    }
    // The comparison is strict, so a name exactly as wide as the column falls to a shorter form.
    // With full names up to 1100 and three letters up to 500, a column of 900 gives 1 and a column
    // of 400 gives 3.
    if (full < columnWidth) return 2;
    return three < columnWidth ? 1 : 3;
}

void calSetRect(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    GmLock<ObjRec> r(h);
    CalData* d = calDataOf(r.get());
    if (!d) {
        // A record of another type still takes the rectangle; it just has no bands to rescale.
        if (r) obSetRectLocked(r.get(), rect);
        return;
    }
    PageRect old;
    obGetRectLocked(r.get(), &old);
    const int32_t oldHeight = old.bottom - old.top, newHeight = rect->bottom - rect->top;
    // Guards the division in scaleRound; without a positive old height the bands keep their
    // values. Halving a height of 2400 to 1200 turns a title band of 300 into 150. The old
    // rectangle must be read before the new one is stored.
    if (oldHeight > 0) {
        d->titleHeight = scaleRound(d->titleHeight, newHeight, oldHeight);
        d->dayNameHeight = scaleRound(d->dayNameHeight, newHeight, oldHeight);
        d->gridHeight = scaleRound(d->gridHeight, newHeight, oldHeight);
    }
    obSetRectLocked(r.get(), rect);
    MeasureDC m;
    d->dayNameKind = calDayNameKind(m.get(), d, (rect->right - rect->left) / 7);
}

void calGridRect(const ObjRec* r, PageRect* out)
{
    if (!out) return;
    *out = PageRect{0, 0, 0, 0};
    const CalData* d = calDataOf(const_cast<ObjRec*>(r));
    if (!d) return;
    obGetRectLocked(r, out);
    // The title height counts only with its option set, the day-name height in every case. The
    // bottom remains that of the rectangle; gridHeight is not consulted.
    out->top += ((d->options & kCalOptTitle) ? d->titleHeight : 0) + d->dayNameHeight;
    if (out->bottom < out->top) out->bottom = out->top;
}

void calCellRect(const PageRect* grid, int first, int index, PageRect* out)
{
    if (!grid || !out) return;
    // Counts from the first cell of the top row: with day 1 in column 3, index 10 (day 11) gives i
    // = 13, which is row 1, column 6. Six rows hold the longest case, 6 blank cells plus 31 days.
    const int i = first + index;
    const int32_t w = (grid->right - grid->left) / 7, h = (grid->bottom - grid->top) / 6;
    out->left = grid->left + (i % 7) * w;
    out->top = grid->top + (i / 7) * h;
    out->right = out->left + w;
    out->bottom = out->top + h;
}

bool calButtonRect(const ObjRec* r, bool next, PageRect* out)
{
    const CalData* d = calDataOf(const_cast<ObjRec*>(r));
    if (!d || !out || !(d->options & kCalOptTitle) || !(d->options & kCalOptButtons) || d->titleHeight <= 0)
        return false;
    PageRect rect;
    obGetRectLocked(r, &rect);
    // Page units per pixel depend on the current mapping, so the result is made positive and at
    // least 1 to keep the button from vanishing.
    const int32_t w = std::max<int32_t>(std::abs(dcDevToPageCX(kButtonPixels)), 1);
    const int32_t h = std::min(w, d->titleHeight);
    // The next button touches the right edge and the previous one sits directly left of it: with
    // the edge at 5000 and w = 270 they span 4730 to 5000 and 4460 to 4730.
    out->right = rect.right - (next ? 0 : w);
    out->left = out->right - w;
    out->top = rect.top + (d->titleHeight - h) / 2;
    out->bottom = out->top + h;
    return true;
}

void calResolveMonth(int16_t* year, int16_t* month)
{
    // A year of 0 or more leaves both values as they are, and the month is not range-checked here.
    if (!year || !month || *year >= 0) return;
    dtGetToday(year, month, nullptr);
}

void calTitleText(const CalData* d, char* buffer)
{
    if (!buffer) return;
    buffer[0] = 0;
    if (!d) return;
    int16_t year = d->year, month = d->month;
    calResolveMonth(&year, &month);
    // A month from a damaged file never reaches the name table.
    char name[kDtNameMax];
    dtMonthName(name, clampMonth(month));
    // The limit of 64 is a contract with the caller, whose buffer must be that large, as in
    // calLayout.
    snprintf(buffer, 64, "%s %d", name, year);
}

int16_t calFirstWeekday(int32_t year, int32_t month) { return dtFirstWeekday(year, month); }

void calNextMonthData(CalData* d)
{
    if (!d) return;
    // Resolving first gives the step a real month to start from, so a calendar that followed the
    // current month becomes a fixed one. Stepping on from month 11 reaches 12, wraps to 0 and
    // carries into the year.
    resolveInPlace(d);
    if (++d->month > 11) {
        d->month = 0;
        ++d->year;
    }
}

void calPrevMonthData(CalData* d)
{
    if (!d) return;
    resolveInPlace(d);
    if (--d->month < 0) {
        d->month = 11;
        --d->year;
    }
}

void calNextMonth(GmHandle h)
{
    GmLock<ObjRec> r(h);
    CalData* d = calDataOf(r.get());
    if (!d) return;
    calNextMonthData(d);
    // The new title may be wider than the old one, so the rectangle may have to grow.
    calLayout(r.get());
}

void calPrevMonth(GmHandle h)
{
    GmLock<ObjRec> r(h);
    CalData* d = calDataOf(r.get());
    if (!d) return;
    calPrevMonthData(d);
    calLayout(r.get());
}

bool calHitDay(GmHandle h, PagePoint p, int16_t* year, int16_t* month, int16_t* day)
{
    GmLock<ObjRec> r(h);
    CalData* d = calDataOf(r.get());
    if (!d) return false;
    PageRect grid;
    calGridRect(r.get(), &grid);
    if (!rcContainsPt(&grid, p)) return false;
    int16_t y = d->year, m = d->month;
    calResolveMonth(&y, &m);
    m = clampMonth(m);
    const int first = calFirstWeekday(y, m);
    const int days = dtDaysInMonth(y, m);
    // Only cells of real days are tested, so the blank cells before day 1 and after the last day
    // answer false although they lie in the grid. The outputs are written on a hit alone, and each
    // may be null.
    for (int i = 0; i < days; ++i) {
        PageRect cell;
        calCellRect(&grid, first, i, &cell);
        if (!rcContainsPt(&cell, p)) continue;
        if (year) *year = y;
        if (month) *month = m;
        if (day) *day = static_cast<int16_t>(i + 1);
        return true;
    }
    return false;
}

namespace {
bool onButton(GmHandle h, PagePoint p, bool next)
{
    GmLock<ObjRec> r(h);
    PageRect b;
    return r && calButtonRect(r.get(), next, &b) && rcContainsPt(&b, p);
}
}  // namespace

bool calHitNext(GmHandle h, PagePoint p) { return onButton(h, p, true); }
bool calHitPrev(GmHandle h, PagePoint p) { return onButton(h, p, false); }

int calClick(HWND window, GmHandle h, PagePoint p)
{
    // Each hit test and each turn takes its own lock and drops it before obInvalidate receives the
    // handle.
    if (calHitNext(h, p)) {
        calNextMonth(h);
        obInvalidate(window, h);
        return 1;
    }
    if (calHitPrev(h, p)) {
        calPrevMonth(h);
        obInvalidate(window, h);
        return 1;
    }
    int16_t y, m, d;
    return calHitDay(h, p, &y, &m, &d) ? 1 : 0;
}

int calHitTest(HWND, GmHandle h, PagePoint p)
{
    if (!calHitNext(h, p) && !calHitPrev(h, p)) {
        int16_t y, m, d;
        calHitDay(h, p, &y, &m, &d);
    }
    return 1;
}
