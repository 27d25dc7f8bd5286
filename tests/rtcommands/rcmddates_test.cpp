// The date and time commands: style numbers, days of a month, the Sunday of
// a week, the date dialog into a field or the buffer, conversions, stamps
// and the latest or earliest of several dates.
#include <gtest/gtest.h>
#include <string>
#include "foundation/dt.h"
#include "foundation/dtdlg.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdvalues.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"
#include "tests/support/dlgdriver.h"

using namespace rcmdtest;
using fistest::textValue;

namespace {
// Indexes of the first page's boxes, in the order SetUp installs them: kBoxD is 0 and kW is 6. A
// box added to that list needs its constant at the same place.
enum { kBoxD, kBoxT, kDue, kStart, kEnd, kBad, kW };

struct RcmdDates : Commands {
    void SetUp() override
    {
        Commands::SetUp();
        // The number after each list equals its count of boxes, 7 and then 1. "due" and "start"
        // hold the same day, 15 March 2001, one written day first and the other month first.
        // "end", "T" and "W" start without a value, and "later" sits on the second page so that
        // tests can name a field outside the first one.
        installPages({{fistest::boxes({{18, "D", textValue("01/05/2000")},
                                       {18, "T", nullptr},
                                       {3, "due", textValue("15/03/01")},
                                       {18, "start", textValue("03/15/2001")},
                                       {18, "end", nullptr},
                                       {3, "bad", textValue("soon")},
                                       {3, "W", nullptr}}),
                       7},
                      {fistest::boxes({{19, "later", textValue("20/03/2001")}}), 1}});
    }
    DateRec bufferDate()
    {
        // Zeroed first, so a buffer from which no date is taken reads as zeros rather than as
        // leftover stack data. The month in DateRec counts from 0.
        DateRec d = {};
        dtFromValueBlock(fisGetCmdBuffer(view, nullptr), &d);
        return d;
    }
};
}  // namespace

TEST_F(RcmdDates, StyleNumbers)
{
    // The two arrays are read in pairs: 7 gives 10, while 9, 10 and every number outside 1 to 10
    // give 25.
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, -3, 99};
    const int codes[] = {1, 2, 3, 4, 5, 6, 10, 8, 25, 25, 25, 25, 25, 25};
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i)
        EXPECT_EQ(rcmdDateStyleCode(numbers[i]), codes[i]) << numbers[i];
}

TEST_F(RcmdDates, DaysInMonth)
{
    struct Case {
        const char* line;
        int result;
        const char* buffer;
    };
    // 2000 is a leap year because it divides by 400, while 1900 divides by 100 only and has 28
    // days in February. The year may be left out, but the month must be there and lie in 1 to 12.
    const Case cases[] = {
        {"daysinmon 2 2000", 1, "29"}, {"daysinmon 2 1900", 1, "28"}, {"daysinmon 2 2024", 1, "29"},
        {"daysinmon 12", 1, "31"},     {"daysinmon 4 2001", 1, "30"}, {"daysinmon 13", 0, "<none>"},
        {"daysinmon 0 2000", 0, "<none>"}, {"daysinmon", 0, "<none>"},
    };
    for (const Case& c : cases) {
        fisClearCmdBuffer(view);
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(buffer(), c.buffer) << c.line;
    }
}

TEST_F(RcmdDates, SundayOfTheWeek)
{
    // 5 January 2000 was a Wednesday, the 2nd a Sunday.
    EXPECT_EQ(line("getSunday D T"), 1);
    EXPECT_EQ(value(kBoxT), "01/02/2000");
    // Reads the Sunday that the line above stored in T, so these two lines must keep their order.
    EXPECT_EQ(line("getSunday T D"), 1);
    EXPECT_EQ(value(kBoxD), "01/02/2000");   // a Sunday stays
    // With one name the result goes to the buffer. 20 March 2001 was a Tuesday, so the answer is
    // 18 March, which bufferDate gives as day 18 and month 2.
    EXPECT_EQ(line("getSunday later"), 1);
    const DateRec d = bufferDate();
    EXPECT_EQ(d.day, 18);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.year, 2001);
    EXPECT_EQ(line("getSunday"), 1);     // from the buffer's date
    EXPECT_EQ(bufferDate().day, 18);
    // The buffer now holds text instead of a date value, and getSunday refuses it even though the
    // text reads as a date.
    rcmdSetBufferText(view, "03/18/2001");
    EXPECT_EQ(line("getSunday"), 0);
    // "bad" holds the word "soon" and "end" has no value, so neither gives a date to start from.
    EXPECT_EQ(line("getSunday bad T"), 0);
    EXPECT_EQ(line("getSunday end T"), 0);
}

TEST_F(RcmdDates, SelectDateIntoAFieldOrTheBuffer)
{
    struct Case {
        const char* line;
        const char* before;   // due's text first
        int box;
        const char* value;
    };
    // Each row picks day 20 over a start date of 15 March 2001. Style 3 writes 20/03/01, and -3
    // before the name does the same; without a number the result here is 03/20/2001.
    const Case cases[] = {
        {"seldate due 3", "15/03/01", kDue, "20/03/01"},
        {"seldate -3 due", "15/03/01", kDue, "20/03/01"},
        {"seldate due", "03/15/2001", kDue, "03/20/2001"},
        {"seldate start 2", "", kStart, "03/20/2001"},   // a date field keeps its own style
    };
    for (const Case& c : cases) {
        // An empty text leaves the box as the rows before left it, which the last row uses because
        // it works on "start" alone.
        if (*c.before) rcmdStoreBoxValue(view, 0, kDue, textValue(c.before));
        // The driver has to exist before the line runs, since it answers the dialog that the line
        // opens. It picks only the day, so the year and month in the result come from the field's
        // own date.
        DialogDriver d({DlgStep().selectText(kDtDayFrom, "20").press(IDOK)});
        EXPECT_EQ(line(c.line), 1) << c.line;
        ASSERT_EQ(d.seen().size(), 1u) << c.line;
        // The texts seen before any choice show that the dialog opened on the field's date; the
        // dialog counts months from 1, so March is "3".
        EXPECT_EQ(d.seen(0).before.text(kDtYearFrom), "2001") << c.line;
        EXPECT_EQ(d.seen(0).before.text(kDtMonthFrom), "3") << c.line;
        EXPECT_EQ(value(c.box), c.value) << c.line;
        EXPECT_EQ(fisGetDialogAnswer(view), 1) << c.line;
    }
    {
        // Without a field name the chosen date goes to the buffer. 2004 is a leap year, so 29
        // February exists, and DateRec gives that month as 1.
        DialogDriver d({DlgStep()
                            .selectText(kDtYearFrom, "2004")
                            .selectText(kDtMonthFrom, "2")
                            .selectText(kDtDayFrom, "29")
                            .press(IDOK)});
        EXPECT_EQ(line("seldate 3"), 1);
        const DateRec b = bufferDate();
        EXPECT_EQ(b.day, 29);
        EXPECT_EQ(b.month, 1);
        EXPECT_EQ(b.year, 2004);
    }
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(line("seldate due 3"), 0);
        // This is the text the third row above stored in due; the fourth row wrote to "start"
        // only.
        EXPECT_EQ(value(kDue), "03/20/2001");   // unchanged
        // Cancel leaves -1 as the dialog answer, where OK left 1.
        EXPECT_EQ(fisGetDialogAnswer(view), -1);
    }
    EXPECT_EQ(line("seldate nosuch 3"), 0);
    EXPECT_NE(takeError().find("seldate error.  Could not find "), std::string::npos);
    EXPECT_EQ(line("seldate 2 start"), 0);   // two words: the field comes first
    EXPECT_NE(takeError().find("Command seldate syntax error"), std::string::npos);
    EXPECT_EQ(line("seldate a b c"), 0);
    EXPECT_NE(takeError().find("Command seldate syntax error"), std::string::npos);
}

TEST_F(RcmdDates, LatestAndEarliest)
{
    struct Case {
        const char* line;
        int result;
        const char* buffer;
        const char* error;
    };
    // "end" has no value and is passed over, so "start" wins alone. "later" is found although it
    // is on the second page. With -3 the winning date, 20 March 2001, is stored day first as
    // 20/03/01, while an unknown name or a text that is no date fails the whole line.
    const Case cases[] = {
        {"datemax start end", 1, "03/15/2001", nullptr},
        {"datemax start later", 1, "03/20/2001", nullptr},
        {"datemin start later", 1, "03/15/2001", nullptr},
        {"datemax -3 start later", 1, "20/03/01", nullptr},
        {"datemax start nosuch", 0, "<none>", "datemax command error. Unknown field name."},
        {"datemin start bad", 0, "<none>", "Error in datemin command. Field bad not in date format"},
    };
    for (const Case& c : cases) {
        fisClearCmdBuffer(view);
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(buffer(), c.buffer) << c.line;
        const std::string e = takeError();
        if (c.error) {
            EXPECT_NE(e.find(c.error), std::string::npos) << c.line;
        }
    }
    // No field with a value: an all-zero date.
    EXPECT_EQ(line("datemax end T"), 1);
    // Locks the buffer's block itself, because the check is on its type and raw fields: the block
    // is still a date value, only with day, month and year at 0.
    GmLock<DateValueBlock> b(fisGetCmdBuffer(view, nullptr));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->type, kDtValueType);
    EXPECT_EQ(b->day + b->month + b->year, 0);
}

TEST_F(RcmdDates, WeekdaysAndConversions)
{
    struct Case {
        const char* line;
        int result;
        const char* value;
    };
    // The rows build on each other, since a failing row expects the value that the last good row
    // left in W. 5 January 2000 was a Wednesday and gives 3; 15 March 2001 was a Thursday and
    // gives 4.
    const Case cases[] = {
        {"cvttowkdayn D W", 1, "3"},
        {"cvttowkdayn start W", 1, "4"},
        {"cvttowkdayn bad W", 0, "4"},
        {"cvttowkdayn D", 0, "4"},
        {"cvtdate D W 3", 1, "05/01/00"},
        {"cvtdate start W 2", 1, "03/15/01"},
        {"cvtdate start W x", 0, "03/15/01"},
        {"cvtdate later W 3", 0, "03/15/01"},   // a field of another page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(value(kW), c.value) << c.line;
    }
}

TEST_F(RcmdDates, TodayAndStamps)
{
    int16_t y, m, d;
    dtGetToday(&y, &m, &d);
    EXPECT_EQ(line("getsysyear"), 1);
    EXPECT_EQ(buffer(), std::to_string(y));
    EXPECT_EQ(line("getsysmon"), 1);
    // dtGetToday counts months from 0, while getsysmon answers from 1.
    EXPECT_EQ(buffer(), std::to_string(m + 1));
    EXPECT_EQ(line("getsysday"), 1);
    EXPECT_EQ(buffer(), std::to_string(d));
    char today[kDtTextMax];
    // Style 25 is the code that rcmdDateStyleCode gives for numbers outside its table, and
    // datestamp without a style number writes the same form.
    dtFormatDate(today, 25, y, m, d);
    EXPECT_EQ(line("datestamp"), 1);
    EXPECT_EQ(buffer(), today);
    EXPECT_EQ(line("datestamp W"), 1);
    EXPECT_EQ(value(kW), today);
    // An unknown name is reported as an error, yet the line still answers 1.
    EXPECT_EQ(line("getsysdate nosuch"), 1);
    EXPECT_NE(takeError().find("Command getsysdate error."), std::string::npos);
    // A name of 32 characters fails with 0 and a syntax error, unlike the unknown short name
    // above.
    const std::string longName = "datestamp " + std::string(32, 'n');
    EXPECT_EQ(line(longName.c_str()), 0);
    EXPECT_NE(takeError().find("Syntax error in date-time stamp command."), std::string::npos);
}
