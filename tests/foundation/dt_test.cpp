// Dates and times. The test environment fixes the time zone (UTC), so
// moments map to fixed local dates and times.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/valtext.h"
#include "foundation/dlist.h"
#include "foundation/dt.h"
#include "foundation/plist.h"
#include "tests/support/msgrecorder.h"

namespace {
// 2 January 1980, 14:03:55 UTC, a Wednesday.
const time_t kMoment = 315669835;

// Names holds the string table's month and day names for the length of one test. Tests declared
// with plain TEST run without it, so a case whose text contains a name belongs here.
struct Names : testing::Test {
    void SetUp() override { dtInitNames(nullptr); }
    void TearDown() override { dtFreeNames(); }
};

// The text is copied into the returned string before the local buffer goes out of scope. Leaving
// out the time gives the fixed moment.
std::string stamp(int16_t style, time_t t = kMoment)
{
    char out[kDtTextMax];
    dtFormatStamp(out, t, style);
    return out;
}
}  // namespace

TEST(Calendar, FullYearsAndMonthLengths)
{
    // Pairs of input and expected year. 0 to 49 count from 2000 and 50 to 99 from 1900, so 49
    // gives 2049 and 50 gives 1950. From 100 upwards, and below zero, the year passes through
    // unchanged.
    const int16_t years[][2] = {{49, 2049}, {50, 1950}, {100, 100}, {1999, 1999}, {0, 2000},
                                {99, 1999}, {-1, -1}};
    for (const auto& y : years) EXPECT_EQ(dtFullYear(y[0]), y[1]) << y[0];
    // dtFixYear applies the same widening in place, through the pointer.
    int16_t y = 7;
    dtFixYear(&y);
    EXPECT_EQ(y, 2007);
    // Months count from 0, so 1 is February. 1900 divides by 100 but not by 400 and is no leap
    // year; 2000 divides by 400 and is one.
    EXPECT_EQ(dtDaysInMonth(1900, 1), 28);
    EXPECT_EQ(dtDaysInMonth(2000, 1), 29);
    EXPECT_EQ(dtDaysInMonth(2001, 1), 28);
    EXPECT_EQ(dtDaysInMonth(2001, 3), 30);
    EXPECT_EQ(dtDaysInMonth(2001, 11), 31);
    // Months run from 0 to 11; outside that range the answer is -1 rather than a length.
    EXPECT_EQ(dtDaysInMonth(2001, 12), -1);
    EXPECT_EQ(dtDaysInMonth(2001, -1), -1);
    EXPECT_EQ(dtDaysInYear(1900), 365);
    EXPECT_EQ(dtDaysInYear(2000), 366);
    EXPECT_TRUE(dtIsValid(2000, 1, 29));
    EXPECT_FALSE(dtIsValid(2001, 1, 29));
    // The month is a sound January here, so it is day 0 that makes the date invalid. The next
    // check has a sound day and fails on month 12.
    EXPECT_FALSE(dtIsValid(2001, 0, 0));
    EXPECT_FALSE(dtIsValid(2001, 12, 1));
}

TEST(Calendar, AddingDaysCrossesMonthsAndYears)
{
    // A start date, the days to add, and the date expected. 146097 is the length of 400 Gregorian
    // years (400 * 365 + 97 leap days), so adding it to 1 January 2000 lands on 1 January 2400,
    // and taking it away twice lands on 1 January 1200.
    struct Case {
        int16_t y, m, d;
        int32_t n;
        int16_t ry, rm, rd;
    } cases[] = {{2001, 0, 31, 1, 2001, 1, 1},    {2000, 2, 1, -1, 2000, 1, 29},
                 {2000, 0, 1, -1, 1999, 11, 31},  {1999, 11, 31, 1, 2000, 0, 1},
                 {1, 0, 1, 365, 2002, 0, 1},      {2000, 0, 1, 366, 2001, 0, 1},
                 {2000, 0, 1, 146097, 2400, 0, 1}, {2000, 0, 1, -146097 * 2, 1200, 0, 1},
                 {2000, 5, 15, 0, 2000, 5, 15}};
    for (const Case& c : cases) {
        // dtAddDays writes its result through the pointers, so it works on copies and the case
        // stays intact for the failure message. Year 1 comes back as 2002 after 365 days, because
        // it is widened to 2001 before the days are counted.
        int16_t y = c.y, m = c.m, d = c.d;
        dtAddDays(&y, &m, &d, c.n);
        EXPECT_EQ(y, c.ry) << c.y << "/" << c.m << "/" << c.d << " + " << c.n;
        EXPECT_EQ(m, c.rm);
        EXPECT_EQ(d, c.rd);
    }
    int16_t y = 2000, m = 12, d = 1;   // no such month: left alone
    dtAddDays(&y, &m, &d, 40);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 1);
    y = 99, m = 0, d = 1;   // n = 0 changes nothing, not even the year
    dtAddDays(&y, &m, &d, 0);
    // With any days to add the year would have been widened to 1999; zero days return before that.
    EXPECT_EQ(y, 99);
}

TEST(Calendar, WeekdaysInAndOutsideThePlatformRange)
{
    // Weekdays count from 0 for Sunday. The years reach well before 1970 and past 2036, so the
    // answers must follow the Gregorian rules over the whole span. As 400 years are exactly 20871
    // weeks, January 1600 and January 2000 both start on a Saturday, 6.
    struct Case {
        int32_t y, m;
        int16_t wd;
    } cases[] = {{1969, 0, 3}, {2036, 0, 2}, {1970, 0, 4}, {2000, 0, 6}, {2035, 11, 6},
                 {1900, 0, 1}, {1776, 6, 1}, {2100, 0, 5}, {2400, 1, 2}, {1600, 0, 6},
                 {2001, 2, 4}, {1969, 11, 1}};
    for (const Case& c : cases) EXPECT_EQ(dtFirstWeekday(c.y, c.m), c.wd) << c.y << "/" << c.m;
    EXPECT_EQ(dtFirstWeekday(2000, 12), -1);
    EXPECT_EQ(dtWeekday(1980, 0, 2), 3);
    EXPECT_EQ(dtWeekday(2001, 2, 10), 6);
    // Weeks start on Sunday. The 10th has weekday 6, so the start is 10 - 6 = 4 March.
    int16_t y = 2001, m = 2, d = 10;   // Saturday 10 March 2001
    dtWeekStart(&y, &m, &d);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 4);
    // Six days back from 1 January crosses into the old year, so day, month and year must all be
    // written back.
    y = 2000, m = 0, d = 1;           // Saturday 1 January 2000
    dtWeekStart(&y, &m, &d);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(m, 11);
    EXPECT_EQ(d, 26);
}

TEST(Calendar, KeysOrderDates)
{
    // DateRec is filled as day, month, year, the reverse of the y, m, d order of the function
    // arguments. {10, 2, 2001} is 10 March 2001.
    DateRec a = {10, 2, 2001}, b = {9, 2, 2001}, c = {10, 2, 2001};
    // The key is year * 10000 + month * 100 + day, with the month still counted from 0, so 10
    // March gives 0210 and not 0310. Keys sort in date order but are not printable dates.
    EXPECT_EQ(dtRecKey(&a), 20010210);
    EXPECT_EQ(dtKeyYmd(1999, 11, 31), 19991131);
    EXPECT_EQ(dtCompare(&a, &b), 1);
    EXPECT_EQ(dtCompare(&b, &a), -1);
    EXPECT_EQ(dtCompare(&a, &c), 0);
    DateRec d;
    dtFromTimeT(&d, kMoment);
    EXPECT_EQ(d.year, 1980);
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.day, 2);
    DateRec today;
    dtTodayRec(&today);
    // This date comes from the running clock, so only a lower bound and its validity can be
    // checked.
    EXPECT_GE(today.year, 2024);
    EXPECT_TRUE(dtIsValid(today.year, today.month, today.day));
}

TEST_F(Names, LoadedFromTheStringTable)
{
    char out[kDtNameMax];
    dtMonthName(out, 0);
    EXPECT_STREQ(out, "January");
    dtMonthName(out, 11);
    EXPECT_STREQ(out, "December");
    // An index out of range must empty the buffer, which still holds "December" from the call
    // before.
    dtMonthName(out, 12);
    EXPECT_STREQ(out, "");
    dtDayName(out, 3);
    EXPECT_STREQ(out, "Wednesday");
    dtDayNameShort(out, 6);
    EXPECT_STREQ(out, "Sat");
    dtDayName(out, 7);
    EXPECT_STREQ(out, "");
    // The lookup ignores case but wants the full name: "Mar" is not accepted for March.
    EXPECT_EQ(dtMonthIndex("march"), 2);
    EXPECT_EQ(dtMonthIndex("DECEMBER"), 11);
    EXPECT_EQ(dtMonthIndex("Mar"), -1);
    EXPECT_EQ(dtMonthIndex(""), -1);
    // Once the names are freed, lookups answer with an empty text or -1. TearDown calls
    // dtFreeNames again after this, so a second call in a row has to be harmless.
    dtFreeNames();
    dtMonthName(out, 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(dtMonthIndex("January"), -1);
}

TEST(Times, TwelveAndTwentyFourHourStyles)
{
    // Styles 1, 2 and 7 use the twelve-hour clock, 3 and 4 the full day, 5 and 6 bare digits. The
    // hour after midnight is written 00, not 12, while noon stays 12 with PM.
    struct Case {
        int h, m, s;
        int16_t style;
        const char* text;
    } cases[] = {{0, 5, 9, 1, "00:05 AM"},   {12, 0, 0, 1, "12:00 PM"},
                 {13, 30, 0, 2, "01:30:00 PM"}, {23, 59, 58, 7, "11:59:58 PM"},
                 {11, 59, 0, 1, "11:59 AM"},  {13, 30, 5, 3, "13:30"},
                 {13, 30, 5, 4, "13:30:05"},  {9, 8, 7, 5, "0908"},
                 {9, 8, 7, 6, "090807"}};
    for (const Case& c : cases) {
        char out[kDtTextMax];
        int n = dtFormatTime(out, c.h, c.m, c.s, c.style);
        EXPECT_STREQ(out, c.text) << c.style;
        // The returned length leaves out the terminating null.
        EXPECT_EQ(n, static_cast<int>(strlen(c.text)));
    }
}

TEST(Times, MinutesOfTwelveHourTexts)
{
    // Minutes count from midnight: 01:30 PM is 13 * 60 + 30 = 810. 12:15 AM and 00:15 AM style
    // hours both fall in the first hour, so 12 with AM counts as 0. The text must fit exactly: a
    // missing leading zero, a trailing space, a wrong suffix or a style other than 1 here gives
    // -1.
    struct Case {
        const char* text;
        int16_t style;
        int32_t minutes;
    } cases[] = {{"01:30 PM", 1, 810}, {"12:15 AM", 1, 15},  {"12:15 PM", 1, 735},
                 {"00:05 AM", 1, 5},   {"11:59 pm", 1, 1439}, {"07:00 Am", 1, 420},
                 {"01:30 PM", 2, -1},  {"1:30 PM", 1, -1},   {"01:30 PM ", 1, -1},
                 {"01:30 XM", 1, -1},  {"ab:cd PM", 1, -1},  {"", 1, -1}};
    for (const Case& c : cases) EXPECT_EQ(dtTimeToMinutes(c.text, c.style), c.minutes) << c.text;
    EXPECT_EQ(dtTimeToMinutes(nullptr, 1), -1);
}

TEST_F(Names, StampsOfAFixedMoment)
{
    // Several styles pad differently: 27 and 9 fill a one-digit day with a space, 4 and 6 do not
    // pad it at all. Some numbers share a text, as 24 and 103 do, or 1 and 7.
    struct Case {
        int16_t style;
        const char* text;
    } cases[] = {{2, "01/02/80"},
                 {3, "02/01/80"},
                 {4, "2-Jan-80"},
                 {5, "Jan-80"},
                 {6, "2 January, 1980"},
                 {8, "January, 80"},
                 {9, "Wed Jan  2 14:03:55 1980"},
                 {10, "Wed Jan  2 1980"},
                 {11, "01/02/80 02:03 PM"},
                 {12, "01/02/80 02:03:55 PM"},
                 {13, "19800102"},
                 {21, "02:03 PM"},
                 {22, "02:03:55 PM"},
                 {23, "14:03"},
                 {24, "14:03:55"},
                 {103, "14:03:55"},
                 {25, "01/02/1980"},
                 {26, "02/01/1980"},
                 {27, "198001 2"},
                 {99, "1980-01-02-14.03.55"},
                 {100, "1980-01-02 14:03:55"},
                 {102, "1980-01-02"},
                 {1, "January 2, 1980"},
                 {7, "January 2, 1980"}};
    for (const Case& c : cases) EXPECT_EQ(stamp(c.style), c.text) << c.style;
    // Two-digit years after 2000 are the year less 2000.
    EXPECT_EQ(stamp(2, 1234567890), "02/13/09");   // 13 February 2009
}

TEST_F(Names, OfferedStampLists)
{
    // The order matters as well as the content, because a row in the choice dialog stands for the
    // style at the same index.
    const int16_t offered[19] = {25, 26, 2, 3, 102, 1, 6, 4, 5, 8, 10, 9, 21, 22, 23, 24, 11, 12, 100};
    const int16_t sql[4] = {103, 102, 100, 99};
    for (int i = 0; i < 19; ++i) EXPECT_EQ(dtStampStyles()[i], offered[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dtSqlStampStyles()[i], sql[i]);
    LeakCheck leaks;
    int16_t count = 0;
    GmHandle h = dtStampList(&count, '\n');
    ASSERT_TRUE(h);
    EXPECT_EQ(count, 19);
    // The block takes 64 bytes for each style, 19 * 64 = 1216 here and 4 * 64 = 256 for the SQL
    // list, however short the texts are.
    EXPECT_EQ(gmSize(h), 1216u);
    // The list ends with a delimiter, and that last one must not count as an extra empty item.
    EXPECT_EQ(dlCountItems(h, '\n'), 19);
    {
        // The inner scope ends the lock before the handle is freed.
        GmLock<char> p(h);
        EXPECT_EQ(p.get()[strlen(p.get()) - 1], '\n');
    }
    gmFree(h);
    h = dtSqlStampList(&count, '|');
    ASSERT_TRUE(h);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(gmSize(h), 256u);
    {
        GmLock<char> p(h);
        // 103 is the time alone: hh:mm:ss then the delimiter.
        EXPECT_EQ(p.get()[2], ':');
        EXPECT_EQ(p.get()[8], '|');
        EXPECT_EQ(dlCountItems(h, '|'), 4);
    }
    gmFree(h);
    // With an allocation made to fail, the list comes back null with one message shown. Count
    // still holds 4 from the call before, so the 0 proves that failure writes it too.
    MsgRecorder rec;
    gmFailAfter(1);
    EXPECT_EQ(dtSqlStampList(&count, '|'), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Names, DatesByStyle)
{
    // Style 7 falls back to the short month-first form here, unlike the stamp of the same number.
    // 2049 has no 29 February, yet it is written as given: formatting widens a short year but does
    // not check the date.
    struct Case {
        int16_t style;
        int32_t y, m, d;
        const char* text;
    } cases[] = {{1, 1980, 0, 2, "January 2, 1980"}, {2, 1980, 0, 2, "01/02/80"},
                 {3, 1980, 0, 2, "02/01/80"},        {25, 1980, 0, 2, "01/02/1980"},
                 {26, 1980, 0, 2, "02/01/1980"},     {102, 1980, 0, 2, "1980-01-02"},
                 {7, 1980, 0, 2, "01/02/80"},        {2, 5, 11, 31, "12/31/05"},
                 {25, 49, 1, 29, "02/29/2049"},      {2, 2099, 0, 1, "01/01/99"}};
    for (const Case& c : cases) {
        char out[kDtTextMax];
        int n = dtFormatDate(out, c.style, c.y, c.m, c.d);
        EXPECT_STREQ(out, c.text) << c.style;
        EXPECT_EQ(n, static_cast<int>(strlen(c.text)));
    }
}

TEST(DateValues, TwelveBytesBothWays)
{
    LeakCheck leaks;
    DateRec d = {29, 1, 2000};
    GmHandle h = dtToValueBlock(&d);
    ASSERT_TRUE(h);
    ASSERT_GE(gmSize(h), 12u);
    {
        GmLock<unsigned char> p(h);
        // Low byte first: a four-byte length of 12, the type 97, then day 29, month 1 and year
        // 0x07D0, which is 2000, in two bytes each. The length counts its own four bytes.
        const unsigned char expect[12] = {12, 0, 0, 0, 97, 0, 29, 0, 1, 0, 0xD0, 0x07};
        EXPECT_EQ(memcmp(p.get(), expect, 12), 0);
    }
    // Starts as a different valid date, so that the read must overwrite all three fields.
    DateRec back = {1, 1, 1};
    EXPECT_TRUE(dtFromValueBlock(h, &back));
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.month, 1);
    EXPECT_EQ(back.year, 2000);
    GmHandle text = dtValueBlockText(h, 25);
    ASSERT_TRUE(text);
    {
        GmLock<unsigned char> p(text);
        TypedBlock tb;
        memcpy(&tb, p.get(), sizeof tb);
        EXPECT_EQ(tb.type, 300);
        // A six-byte header, ten characters and the terminating null make 17.
        EXPECT_EQ(tb.length, 6 + 10 + 1);
        EXPECT_STREQ(reinterpret_cast<char*>(p.get()) + 6, "02/29/2000");
    }
    gmFree(text);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DateValues, AnythingButASoundDateBlockIsRefused)
{
    LeakCheck leaks;
    // Each row breaks one rule: the type, the length, a day or month out of range, or a negative
    // length. 30 February has sound numbers and fails only as a calendar date.
    struct Case {
        int32_t length;
        int16_t type, day, month, year;
    } cases[] = {{12, 96, 1, 0, 2000},  {13, 97, 1, 0, 2000}, {12, 97, 30, 1, 2000},
                 {12, 97, 1, 12, 2000}, {12, 97, 1, -1, 2000}, {12, 97, 0, 0, 2000},
                 {-12, 97, 1, 0, 2000}, {12, 300, 1, 0, 2000}};
    for (const Case& c : cases) {
        DateValueBlock b = {c.length, c.type, c.day, c.month, c.year};
        GmHandle h = gmFromBytes(&b, sizeof b);
        // Filled with fives to show that a refusal clears the record instead of leaving the old
        // date in it.
        DateRec d = {5, 5, 5};
        EXPECT_FALSE(dtFromValueBlock(h, &d)) << c.length << " " << c.type << " " << c.month;
        EXPECT_EQ(d.day, 0);
        EXPECT_EQ(d.month, 0);
        EXPECT_EQ(d.year, 0);
        EXPECT_EQ(dtValueBlockText(h, 2), nullptr);
        gmFree(h);
    }
    DateRec d = {5, 5, 5};
    EXPECT_FALSE(dtFromValueBlock(nullptr, &d));
    EXPECT_EQ(d.year, 0);
    const unsigned char shortBlock[8] = {12, 0, 0, 0, 97, 0, 1, 0};
    GmHandle h = gmFromBytes(shortBlock, 8);
    // The length field claims 12 but only 8 bytes are passed, and the month and year would lie
    // beyond them. The byte count must be checked as well as the field.
    EXPECT_FALSE(dtFromValueBytes(shortBlock, 8, &d));
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}
