// Calendar arithmetic: two-digit years, leap years, month lengths, adding
// days, weekdays, today and date keys.
#include "foundation/dt.h"

namespace {
// 400 Gregorian years hold 303 common and 97 leap years: 303 * 365 + 97 * 366 = 146097 days.
// Moving a date by that many days changes the year by 400 and leaves month and day alone.
const int32_t kDaysIn400Years = 146097;
const int16_t kWeekdayOf1970 = 4;   // 1 January 1970 was a Thursday

// The % operator keeps the sign of its left side, so a negative count needs 7 added: -3 % 7 is -3
// and becomes 4.
int16_t mod7(int64_t v)
{
    int64_t r = v % 7;
    return static_cast<int16_t>(r < 0 ? r + 7 : r);
}

// Days from 1 January 1970 to 1 January of the year (negative before).
int64_t daysBeforeYear(int64_t year)
{
    int64_t y = year - 1;
    // Ordinary days plus the leap days of the years before this one, the same sum as for 1969 then
    // being taken off. For 1973, y is 1972: 3 * 365 days and one more leap day than the base,
    // 1096.
    int64_t days = 365 * y + y / 4 - y / 100 + y / 400;
    const int64_t base = 365 * 1969LL + 1969 / 4 - 1969 / 100 + 1969 / 400;
    return days - base;
}

// The weekday of the first of a month by plain counting; equal to what the
// platform's calendar conversion gives, without its range limits and time
// zone.
int16_t calendarWeekday(int32_t year, int32_t month)
{
    // March 1970 has 31 + 28 = 59 days before it; 4 + 59 = 63, and 63 mod 7 is 0, a Sunday.
    int64_t days = daysBeforeYear(year);
    for (int32_t m = 0; m < month; ++m) days += dtDaysInMonth(year, m);
    return mod7(kWeekdayOf1970 + days);
}
}  // namespace

// The window splits at 50: 49 becomes 2049 and 50 becomes 1950. Negative years and those above 99
// pass unchanged, so applying it twice does no harm.
int16_t dtFullYear(int16_t year)
{
    if (year >= 0 && year <= 49) return static_cast<int16_t>(year + 2000);
    if (year >= 50 && year <= 99) return static_cast<int16_t>(year + 1900);
    return year;
}

void dtFixYear(int16_t* year)
{
    if (year) *year = dtFullYear(*year);
}

bool dtIsLeapYear(int32_t year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int16_t dtDaysInMonth(int32_t year, int32_t month)
{
    static const int16_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The check must precede the table access below, since callers pass months straight from
    // dialog boxes, where a blank one arrives as -1.
    if (month < 0 || month > 11) return -1;
    if (month == 1 && dtIsLeapYear(year)) return 29;
    return kDays[month];
}

int16_t dtDaysInYear(int32_t year) { return dtIsLeapYear(year) ? 366 : 365; }

bool dtIsValid(int32_t year, int32_t month, int32_t day)
{
    return month >= 0 && month <= 11 && day >= 1 && day <= dtDaysInMonth(year, month);
}

// Works on a day number that may lie outside its month and carries it into the neighbouring
// months. A null pointer, n of 0 or a month outside 0-11 leaves the date untouched.
void dtAddDays(int16_t* year, int16_t* month, int16_t* day, int32_t n)
{
    if (!year || !month || !day || n == 0) return;
    int32_t y = dtFullYear(*year), m = *month;
    // A month outside the calendar has no length to step by.
    if (m < 0 || m > 11) return;
    int64_t d = static_cast<int64_t>(*day) + n;
    // Whole 400-year cycles first, so a long way costs no long walk.
    if (d > kDaysIn400Years || d < -kDaysIn400Years) {
        int64_t cycles = d / kDaysIn400Years;
        y += static_cast<int32_t>(cycles * 400);
        d -= cycles * kDaysIn400Years;
    }
    if (n < 0) {
        // Going back, the month steps first because the borrowed days belong to the month before:
        // 1 March 2024 less one day gives d = 0, then February and 0 + 29 = 29.
        while (d <= 0) {
            if (--m < 0) {
                m = 11;
                --y;
            }
            d += dtDaysInMonth(y, m);
        }
    } else {
        while (d > dtDaysInMonth(y, m)) {
            // Going forward, the length comes off before the month steps, as it is the length of
            // the month being left: 31 January plus one day is 32, then 1 February.
            d -= dtDaysInMonth(y, m);
            if (++m > 11) {
                m = 0;
                ++y;
            }
        }
    }
    *year = static_cast<int16_t>(y);
    *month = static_cast<int16_t>(m);
    *day = static_cast<int16_t>(d);
}

int16_t dtFirstWeekday(int32_t year, int32_t month)
{
    if (month < 0 || month > 11) return -1;
    if (year >= 1970 && year <= 2035) return calendarWeekday(year, month);
    int64_t wd;
    if (year > 2035) {
        wd = calendarWeekday(2036, 0);
        for (int32_t y = 2036; y < year; ++y) wd = mod7(wd + dtDaysInYear(y));
    } else {
        wd = kWeekdayOf1970;
        // Goes back one year by taking its length off modulo 7, in a form that keeps the result in
        // 0-6. For 1969: 365 - 4 - 1 = 360, 360 mod 7 = 3, 6 - 3 = 3, a Wednesday.
        for (int32_t y = 1969; y >= year; --y) wd = 6 - mod7(dtDaysInYear(y) - wd - 1);
    }
    for (int32_t m = 0; m < month; ++m) wd = mod7(wd + dtDaysInMonth(year, m));
    return static_cast<int16_t>(wd);
}

int16_t dtWeekday(int32_t year, int32_t month, int32_t day)
{
    int16_t first = dtFirstWeekday(year, month);
    if (first < 0) return -1;
    return mod7(static_cast<int64_t>(first) + day - 1);
}

// Weeks start on Sunday: Wednesday 3 January 2024 has weekday 3 and goes back to 31 December 2023.
// A Sunday, or a month without a weekday (-1), leaves the date as it is.
void dtWeekStart(int16_t* year, int16_t* month, int16_t* day)
{
    if (!year || !month || !day) return;
    int16_t wd = dtWeekday(dtFullYear(*year), *month, *day);
    if (wd > 0) dtAddDays(year, month, day, -wd);
}

void dtFromTimeT(DateRec* out, time_t moment)
{
    if (!out) return;
    const struct tm* t = localtime(&moment);
    // A moment that localtime cannot convert gives a zero record; its day 0 makes dtIsValid refuse
    // it.
    if (!t) {
        *out = DateRec{0, 0, 0};
        return;
    }
    out->day = static_cast<int16_t>(t->tm_mday);
    out->month = static_cast<int16_t>(t->tm_mon);
    out->year = static_cast<int16_t>(t->tm_year + 1900);
}

namespace {
DtClockFn g_nowClock = nullptr;
}

DtClockFn dtSetClock(DtClockFn clock)
{
    DtClockFn old = g_nowClock;
    g_nowClock = clock;
    return old;
}

time_t dtNow() { return g_nowClock ? g_nowClock() : time(nullptr); }

void dtGetToday(int16_t* year, int16_t* month, int16_t* day)
{
    DateRec d;
    dtFromTimeT(&d, dtNow());
    if (year) *year = d.year;
    if (month) *month = d.month;
    if (day) *day = d.day;
}

void dtTodayRec(DateRec* out)
{
    if (!out) return;
    dtGetToday(&out->year, &out->month, &out->day);
    out->year = dtFullYear(out->year);
}

// Year, month and day occupy separate decimal places, so keys order as the dates do. The month
// counts from 0: 2 January 1980 gives 19800002.
int32_t dtKeyYmd(int32_t year, int32_t month, int32_t day) { return year * 10000 + month * 100 + day; }

// A null record has key 0, so dtCompare places it before real dates and equal to a zeroed record.
int32_t dtRecKey(const DateRec* d) { return d ? dtKeyYmd(d->year, d->month, d->day) : 0; }

int dtCompare(const DateRec* a, const DateRec* b)
{
    int32_t ka = dtRecKey(a), kb = dtRecKey(b);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}
