// Dates and times: the date record, the numbered date, time and stamp styles
// with their exact formats, parsing by style, two-digit years, calendar
// arithmetic, the month and day names, the date value block, and the lists
// of stamp styles and date formats offered to the user.
//
// Months run 0 (January) to 11 everywhere; years have four digits once
// completed by dtFullYear. Output buffers: dates, times and stamps are
// written into kDtTextMax bytes at most and cut, never overrun.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include "foundation/gm.h"

struct DateRec {
    int16_t day;     // 1 ... 31
    int16_t month;   // 0 ... 11
    int16_t year;    // four digits
};
static_assert(sizeof(DateRec) == 6, "date record is three int16");
static_assert(offsetof(DateRec, month) == 2, "month after day");

// Date value block, a typed block:
//   0  int32  length, 12
//   4  int16  type, 97
//   6  int16  day
//   8  int16  month (0-11)
//  10  int16  year
#pragma pack(push, 2)
struct DateValueBlock {
    int32_t length;
    int16_t type;
    int16_t day;
    int16_t month;
    int16_t year;
};
#pragma pack(pop)
static_assert(sizeof(DateValueBlock) == 12, "date value block is 12 bytes");
static_assert(offsetof(DateValueBlock, type) == 4, "type at 4");
static_assert(offsetof(DateValueBlock, day) == 6, "day at 6");
static_assert(offsetof(DateValueBlock, month) == 8, "month at 8");
static_assert(offsetof(DateValueBlock, year) == 10, "year at 10");

const int16_t kDtValueType = 97;
const int32_t kDtTextMax = 64;    // room of every date, time and stamp text
const int32_t kDtNameMax = 32;    // room of a month or day name
const int16_t kDtStampCount = 19;
const int16_t kDtSqlStampCount = 4;
const int32_t kDtStampListSize = 1216;
const int32_t kDtSqlStampListSize = 256;

// String-table ids of the name lists ("@" after each name).
enum { kIdsMonthNames = 300, kIdsDayNames = 301, kIdsMonthShort = 302, kIdsDayShort = 303 };

// Names: loaded from the owner's module when the frame is created; a list
// already loaded stays. Before that every name is empty.
void dtInitNames(HWND owner);
void dtFreeNames();
void dtMonthName(char* out, int16_t month);      // out holds kDtNameMax
void dtDayName(char* out, int16_t day);          // 0 Sunday ... 6 Saturday
void dtDayNameShort(char* out, int16_t day);
int16_t dtMonthIndex(const char* name);          // -1 when it is no month name

// Times. Style 1 "hh:mm AM", 3 "hh:mm", 4 "hh:mm:ss", 5 "hhmm", 6 "hhmmss",
// 2 and others "hh:mm:ss PM"; the 12-hour forms write hours 0 to 12 as they
// are. out holds kDtTextMax; answers the length.
int dtFormatTime(char* out, int hour, int minute, int second, int16_t style);
int dtFormatNowTime(char* out, int16_t style);
// Minutes after midnight of a style-1 text of exactly 8 characters; -1 for
// anything else.
int32_t dtTimeToMinutes(const char* text, int16_t style);

// Stamps: a moment in local time in a stamp style; out holds kDtTextMax.
void dtFormatStamp(char* out, time_t moment, int16_t style);
void dtFormatNowStamp(char* out, int16_t style);
// New block of kDtStampListSize bytes with the current time in each offered
// stamp style, each followed by the delimiter; none when memory runs out.
GmHandle dtStampList(int16_t* count, char delim);
GmHandle dtSqlStampList(int16_t* count, char delim);
// The offered stamp styles in order (19) and the SQL ones (4).
const int16_t* dtStampStyles();
const int16_t* dtSqlStampStyles();

// Calendar.
int16_t dtFullYear(int16_t year);                 // 0-49 -> 20xx, 50-99 -> 19xx
void dtFixYear(int16_t* year);
bool dtIsLeapYear(int32_t year);
int16_t dtDaysInMonth(int32_t year, int32_t month);   // -1 outside 0-11
int16_t dtDaysInYear(int32_t year);
bool dtIsValid(int32_t year, int32_t month, int32_t day);
void dtAddDays(int16_t* year, int16_t* month, int16_t* day, int32_t n);
int16_t dtFirstWeekday(int32_t year, int32_t month);  // 0 Sunday; -1 for a bad month
int16_t dtWeekday(int32_t year, int32_t month, int32_t day);
void dtWeekStart(int16_t* year, int16_t* month, int16_t* day);
// The clock behind every "today" of the calendar code (dtGetToday, dtNow);
// a test installs a fixed one. Null restores time(); answers the previous.
typedef time_t (*DtClockFn)();
DtClockFn dtSetClock(DtClockFn clock);
time_t dtNow();
void dtGetToday(int16_t* year, int16_t* month, int16_t* day);
void dtTodayRec(DateRec* out);
void dtFromTimeT(DateRec* out, time_t moment);
int32_t dtKeyYmd(int32_t year, int32_t month, int32_t day);
int32_t dtRecKey(const DateRec* d);
int dtCompare(const DateRec* a, const DateRec* b);

// Date styles: 1 "January 2, 1980", 2 "01/02/80", 3 "02/01/80",
// 25 "01/02/1980", 26 "02/01/1980", 102 "1980-01-02"; others write as 2.
int dtFormatDate(char* out, int16_t style, int32_t year, int32_t month, int32_t day);
// True with the date, or false with all three 0. Styles 25 and 26 given 8
// characters read as 2 and 3 and report that style.
bool dtParseDate(const char* text, int16_t* style, int16_t* year, int16_t* month, int16_t* day);
bool dtParseDateStyle(const char* text, int16_t style, int16_t* year, int16_t* month,
                      int16_t* day);
bool dtParseRec(DateRec* out, const char* text, int16_t style);
bool dtParseMonthName(const char* text, int16_t* year, int16_t* month, int16_t* day);
// Reads in one style, writes in the other; false (out empty) when unreadable.
bool dtConvertDate(const char* text, int16_t fromStyle, char* out, int16_t toStyle);

// Value blocks (each new block is the caller's).
GmHandle dtToValueBlock(const DateRec* d);
// Accepts only 12 bytes of type 97 holding a valid date; the record is
// zeroed otherwise.
bool dtFromValueBlock(GmHandle block, DateRec* out);
bool dtFromValueBytes(const void* p, uint32_t available, DateRec* out);
GmHandle dtValueBlockText(GmHandle block, int16_t style);

// Choices offered in the list-choice dialog.
const int16_t kDtFormatRows = 5;
// The chosen stamp text as a new block; none after Cancel.
GmHandle dtChooseStampStyle(HWND owner);
GmHandle dtChooseSqlStampStyle(HWND owner);
// Row of the date-format choice: the moment in the row's style and its
// label ("01/02/80 ( mmddyy )"); out holds kDtTextMax.
void dtFormatRowText(char* out, int16_t row, time_t moment);
int16_t dtFormatRowStyle(int16_t row);   // -1 outside the rows
// The current style's row preselected; true with *style set on a choice.
bool dtChooseDateFormat(HWND owner, int16_t* style);
