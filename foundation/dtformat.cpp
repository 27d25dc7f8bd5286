// Writing dates, times and stamps by style, and the stamp lists offered to
// the user. Every text is written with its room given, so a long name cuts
// the text instead of running past it.
#include "foundation/dt.h"
#include <cstdio>
#include <cstring>

namespace {
// Turns clock times, moments and dates into text by numbered style, in buffers of kDtTextMax
// characters. Stamps take a time_t, break it into local time and, for several styles, hand the
// time of day to dtFormatTime. The list builders run a table of styles through dtFormatStamp for
// one moment and join the texts in a single block, in table order, so a position in the list leads
// back to its style.
const char kAm[] = "AM";
const char kPm[] = "PM";

// Text i of the offered list is made with entry i here, so a change of order changes the list and
// the lookup together.
const int16_t kOfferedStamps[kDtStampCount] = {25, 26, 2, 3, 102, 1, 6, 4, 5, 8,
                                         10, 9, 21, 22, 23, 24, 11, 12, 100};
const int16_t kSql[kDtSqlStampCount] = {103, 102, 100, 99};

// The platform's ctime text is English whatever the locale.
const char* const kCtimeDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kCtimeMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// snprintf answers the length the full text would have had, so a cut text is reported as the
// kDtTextMax - 1 characters really stored; a negative answer means an error and becomes an empty
// text.
int finishText(char* out, int n)
{
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    return n >= kDtTextMax ? kDtTextMax - 1 : n;
}

// 13 to 23 become 1 to 11; 0 and 12 stay, so midnight prints as 00 with AM and noon as 12 with PM.
int twelveHour(int hour) { return hour >= 13 && hour <= 23 ? hour - 12 : hour; }
const char* dayHalfMark(int hour) { return hour >= 12 ? kPm : kAm; }

// Stamps write the year less 1900, less 100 more from 2000 on.
int stampYear2(const struct tm& t) { return t.tm_year >= 100 ? t.tm_year - 100 : t.tm_year; }

// Builds text such as "Wed Jan  2 03:04:05 1980". dtFormatStamp cuts it by position, so the widths
// must hold: month at 4, time at 11, year at 20.
void ctimeText(char* out, const struct tm& t)
{
    int wd = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    int mon = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    snprintf(out, kDtTextMax, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kCtimeDays[wd], kCtimeMonths[mon],
             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
}

GmHandle stampList(int16_t* count, char delim, const int16_t* styles, int16_t n, int32_t size)
{
    if (count) *count = 0;
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    GmLock<char> p(h);
    // Read once, so that all the texts show the same moment.
    time_t now = time(nullptr);
    int32_t used = 0;
    int16_t written = 0;
    for (int16_t i = 0; i < n; ++i) {
        char text[kDtTextMax];
        dtFormatStamp(text, now, styles[i]);
        int32_t len = static_cast<int32_t>(strlen(text));
        // Room for the text, its delimiter and the closing NUL, or it is left out.
        if (used + len + 2 > size) break;
        memcpy(p.get() + used, text, static_cast<size_t>(len));
        used += len;
        p.get()[used++] = delim;
        ++written;
    }
    // The check in the loop held this byte back.
    p.get()[used] = '\0';
    if (count) *count = written;
    return h;
}
}  // namespace

int dtFormatTime(char* out, int hour, int minute, int second, int16_t style)
{
    if (!out) return 0;
    int n;
    switch (style) {
    case 1: n = snprintf(out, kDtTextMax, "%02d:%02d %s", twelveHour(hour), minute, dayHalfMark(hour)); break;
    case 3: n = snprintf(out, kDtTextMax, "%02d:%02d", hour, minute); break;
    case 4: n = snprintf(out, kDtTextMax, "%02d:%02d:%02d", hour, minute, second); break;
    case 5: n = snprintf(out, kDtTextMax, "%02d%02d", hour, minute); break;
    case 6: n = snprintf(out, kDtTextMax, "%02d%02d%02d", hour, minute, second); break;
    default:
        n = snprintf(out, kDtTextMax, "%02d:%02d:%02d %s", twelveHour(hour), minute, second,
                     dayHalfMark(hour));
        break;
    }
    return finishText(out, n);
}

int dtFormatNowTime(char* out, int16_t style)
{
    time_t now = time(nullptr);
    const struct tm* t = localtime(&now);
    if (!t) {
        if (out) out[0] = '\0';
        return 0;
    }
    return dtFormatTime(out, t->tm_hour, t->tm_min, t->tm_sec, style);
}

// Reverses style 1 of dtFormatTime: minutes since midnight, or -1. "01:05 PM" gives 13 * 60 + 5 =
// 785 and "12:30 AM" gives 30.
int32_t dtTimeToMinutes(const char* text, int16_t style)
{
    // Counting stops at 9 characters, enough to reject a longer text; the exact length of 8 makes
    // every index used below valid.
    if (!text || style != 1 || strnlen(text, 9) != 8) return -1;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(text[0]) || !digit(text[1]) || !digit(text[3]) || !digit(text[4])) return -1;
    int hour = (text[0] - '0') * 10 + (text[1] - '0');
    int minute = (text[3] - '0') * 10 + (text[4] - '0');
    bool pm = _strnicmp(text + 6, "pm", 2) == 0;
    if (!pm && _strnicmp(text + 6, "am", 2) != 0) return -1;
    // "12:xx AM" is just after midnight and "12:xx PM" just after noon;
    // "00:xx AM" is how midnight is written.
    if (hour == 12) hour = 0;
    // With 12 already turned to 0, noon becomes 12 here and not 24.
    if (pm) hour += 12;
    return hour * 60 + minute;
}

void dtFormatStamp(char* out, time_t moment, int16_t style)
{
    if (!out) return;
    out[0] = '\0';
    const struct tm* lt = localtime(&moment);
    if (!lt) return;
    // localtime hands back a buffer shared with later calls, so the fields are copied before
    // anything else runs.
    const struct tm t = *lt;
    int year = t.tm_year + 1900, month = t.tm_mon + 1, day = t.tm_mday, y2 = stampYear2(t);
    char name[kDtNameMax], time[kDtTextMax], ct[kDtTextMax];
    ctimeText(ct, t);
    switch (style) {
    case 2: snprintf(out, kDtTextMax, "%02d/%02d/%02d", month, day, y2); break;
    case 3: snprintf(out, kDtTextMax, "%02d/%02d/%02d", day, month, y2); break;
    // ct + 4 is the English month, so this style does not depend on the loaded month names.
    case 4: snprintf(out, kDtTextMax, "%d-%.3s-%02d", day, ct + 4, y2); break;
    case 5: snprintf(out, kDtTextMax, "%.3s-%02d", ct + 4, y2); break;
    case 6:
        dtMonthName(name, static_cast<int16_t>(t.tm_mon));
        snprintf(out, kDtTextMax, "%d %s, %d", day, name, year);
        break;
    case 8:
        dtMonthName(name, static_cast<int16_t>(t.tm_mon));
        snprintf(out, kDtTextMax, "%s, %02d", name, y2);
        break;
    case 9: snprintf(out, kDtTextMax, "%s", ct); break;
    // The first 11 characters are weekday, month and day with the space after them; the year from
    // position 20 follows, which drops the time: "Wed Jan  2 1980".
    case 10: snprintf(out, kDtTextMax, "%.11s%s", ct, ct + 20); break;
    case 11:
    case 12:
        // Time style 2 has no case of its own and takes the default there, the 12-hour form with
        // seconds; style 1 leaves the seconds out.
        dtFormatTime(time, t.tm_hour, t.tm_min, t.tm_sec, style == 11 ? 1 : 2);
        snprintf(out, kDtTextMax, "%02d/%02d/%02d %s", month, day, y2, time);
        break;
    case 13: snprintf(out, kDtTextMax, "%4d%02d%02d", year, month, day); break;
    case 21:
    case 22:
    // 21, 22 and 23 become time styles 1, 2 and 3.
    case 23: dtFormatTime(out, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int16_t>(style - 20)); break;
    case 24:
    case 103: dtFormatTime(out, t.tm_hour, t.tm_min, t.tm_sec, 4); break;
    case 25: snprintf(out, kDtTextMax, "%02d/%02d/%4d", month, day, year); break;
    case 26: snprintf(out, kDtTextMax, "%02d/%02d/%4d", day, month, year); break;
    case 27: snprintf(out, kDtTextMax, "%04d%02d%2d", year, month, day); break;
    case 99:
        snprintf(out, kDtTextMax, "%04d-%02d-%02d-%02d.%02d.%02d", year, month, day, t.tm_hour,
                 t.tm_min, t.tm_sec);
        break;
    case 100:
        snprintf(out, kDtTextMax, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, t.tm_hour,
                 t.tm_min, t.tm_sec);
        break;
    case 102: snprintf(out, kDtTextMax, "%04d-%02d-%02d", year, month, day); break;
    default:
        dtMonthName(name, static_cast<int16_t>(t.tm_mon));
        snprintf(out, kDtTextMax, "%s %d, %04d", name, day, year);
        break;
    }
}

void dtFormatNowStamp(char* out, int16_t style) { dtFormatStamp(out, time(nullptr), style); }

const int16_t* dtStampStyles() { return kOfferedStamps; }
const int16_t* dtSqlStampStyles() { return kSql; }

GmHandle dtStampList(int16_t* count, char delim)
{
    return stampList(count, delim, kOfferedStamps, kDtStampCount, kDtStampListSize);
}

GmHandle dtSqlStampList(int16_t* count, char delim)
{
    return stampList(count, delim, kSql, kDtSqlStampCount, kDtSqlStampListSize);
}

int dtFormatDate(char* out, int16_t style, int32_t year, int32_t month, int32_t day)
{
    if (!out) return 0;
    // Only values that fit 16 bits go through dtFullYear; the cast would change a larger one, such
    // as 70000 to 4464.
    if (year >= -32768 && year <= 32767) year = dtFullYear(static_cast<int16_t>(year));
    // Keeps the two digits within 0 to 99 for negative years too: -5 gives -5 + 100 = 95.
    int32_t y2 = ((year % 100) + 100) % 100;
    // month counts from 0, so January arrives as 0 and prints as 01.
    long m = month + 1, d = day;
    int n;
    char name[kDtNameMax];
    switch (style) {
    case 1:
        dtMonthName(name, static_cast<int16_t>(month));
        n = snprintf(out, kDtTextMax, "%s %d, %d", name, static_cast<int>(day), static_cast<int>(year));
        break;
    case 3: n = snprintf(out, kDtTextMax, "%02ld/%02ld/%02ld", d, m, static_cast<long>(y2)); break;
    case 25: n = snprintf(out, kDtTextMax, "%02ld/%02ld/%4ld", m, d, static_cast<long>(year)); break;
    case 26: n = snprintf(out, kDtTextMax, "%02ld/%02ld/%4ld", d, m, static_cast<long>(year)); break;
    case 102:
        n = snprintf(out, kDtTextMax, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(m),
                     static_cast<int>(day));
        break;
    default: n = snprintf(out, kDtTextMax, "%02ld/%02ld/%02ld", m, d, static_cast<long>(y2)); break;
    }
    return finishText(out, n);
}
