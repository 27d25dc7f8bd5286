// Calendars (type 52): one month as a title band, a band of weekday names
// and a grid of day numbers. The record, its layout, geometry, month
// turning, hit tests and drawing; the popup calendar window shows one too.
//
// Calendar type data (308 bytes after header and name): own length, year and
// month shown, styles, the grid, four LOGFONTs (title, day names, days and a
// carried copy) with their heights and alignments, options and version.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

#pragma pack(push, 1)
struct CalData {
    int32_t ownLength;        // 308
    int16_t reserved4;
    int16_t year;             // negative: always the current month
    int16_t month;            // 0-11
    int16_t style;
    int16_t frameStyle;
    int16_t cellStyle;
    uint8_t drawGrid;
    uint8_t weekRows;
    int16_t reserved18;
    int32_t titleHeight;
    LOGFONTA titleFont;
    int16_t titleAlign;
    uint16_t options;         // kCalOpt* bits
    int32_t dayNameHeight;
    LOGFONTA dayNameFont;
    int16_t dayNameAlign;
    uint8_t separateDayNames;
    uint8_t fullWeekday;
    LOGFONTA dayFont;
    int16_t reserved216;
    int16_t dayAlign;
    LOGFONTA fourthFont;
    int32_t reserved280;
    int16_t reserved284;
    int16_t trailingLength;
    int32_t trailingBytes;
    int32_t gridHeight;
    int16_t todayStyle;
    uint8_t reserved298;
    uint8_t dayNameKind;
    uint32_t corner;
    int16_t reserved304;
    int16_t version;          // 20
};
#pragma pack(pop)
static_assert(sizeof(CalData) == 308, "calendar data is 308 bytes");
static_assert(offsetof(CalData, titleFont) == 24, "title font at 24");
static_assert(offsetof(CalData, titleAlign) == 84, "title alignment at 84");
static_assert(offsetof(CalData, dayNameFont) == 92, "day-name font at 92");
static_assert(offsetof(CalData, separateDayNames) == 154, "separate day-name row at 154");
static_assert(offsetof(CalData, dayFont) == 156, "day font at 156");
static_assert(offsetof(CalData, dayAlign) == 218, "day alignment at 218");
static_assert(offsetof(CalData, fourthFont) == 220, "fourth font at 220");
static_assert(offsetof(CalData, trailingLength) == 286, "trailing length at 286");
static_assert(offsetof(CalData, gridHeight) == 292, "grid height at 292");
static_assert(offsetof(CalData, version) == 306, "version at 306");

const int32_t kCalFixedSize = 308;
const int16_t kCalVersion = 20;

// Option bits.
enum : uint16_t {
    kCalOptTitle = 0x1,        // include the title band
    kCalOptToday = 0x2,        // highlight today
    kCalOptButtons = 0x4,      // next / previous month buttons in the title band
    kCalOptNoOutline = 0x8,    // the outer rectangle drawn without a line
    kCalOptOldClear = 0x10,    // version-0 records only: not filled
};
// Today styles.
enum : int16_t { kCalTodayBold = 2, kCalTodayItalic = 4, kCalTodayUnderline = 8, kCalTodayInvert = 16 };

// The type data of a locked calendar record when it lies within the record.
CalData* calDataOf(ObjRec* r);

// The defaults of a new calendar showing the month (0-11) of the year.
void calInitData(CalData* d, int16_t year, int16_t month, const LOGFONTA* font);
// Grows the record to the calendar data for the current month (UTC) in the
// font, stores the rectangle and lays it out. The handle, or none when memory
// runs out (the record then as it was).
GmHandle calCreate(GmHandle rec, const PageRect* rect, const LOGFONTA* font);

// Record size: header, name, own length and trailing bytes; the stored
// length when the own length does not fit.
int32_t calCalcSize(ObjRec* r);
int32_t calCalcSizeOf(GmHandle h);
// Bands and grid from the fonts and the object's rectangle; the rectangle's
// right and bottom follow.
void calLayout(ObjRec* r);
void calLayoutHandle(GmHandle h);
// Rescales the bands to the new rectangle and stores it.
void calSetRect(GmHandle h, const PageRect* rect);
// Width down to a multiple of 7, height down to a multiple of 6.
void calSnapGrid(PageRect* grid);
// Day-name length for the column width: 2 full, 1 three letters, 3 one.
uint8_t calDayNameKind(HDC dc, const CalData* d, int32_t columnWidth);
// The grid below the bands; its bottom never above its top.
void calGridRect(const ObjRec* r, PageRect* out);
// Cell `index` counted from day 1 in the grid (first = weekday of day 1).
void calCellRect(const PageRect* grid, int first, int index, PageRect* out);
// The month buttons in the title band (device pixels converted to page units
// on the current mapping); false without a title or buttons.
bool calButtonRect(const ObjRec* r, bool next, PageRect* out);

// Months and titles. A negative year becomes the current local year and month.
void calResolveMonth(int16_t* year, int16_t* month);
// "January 2026" (buffer holds 64).
void calTitleText(const CalData* d, char* buffer);
int16_t calFirstWeekday(int32_t year, int32_t month);
void calNextMonthData(CalData* d);
void calPrevMonthData(CalData* d);
void calNextMonth(GmHandle h);
void calPrevMonth(GmHandle h);

// Hit tests on a calendar handle, the point in page units.
bool calHitDay(GmHandle h, PagePoint p, int16_t* year, int16_t* month, int16_t* day);
bool calHitNext(GmHandle h, PagePoint p);
bool calHitPrev(GmHandle h, PagePoint p);
// The runtime's click: a month button turns the month, invalidates the
// object and answers 1; else calHitDay's answer.
int calClick(HWND window, GmHandle h, PagePoint p);
// calHitDay unless the point is on a button; answers 1.
int calHitTest(HWND window, GmHandle h, PagePoint p);

// Drawing on a context prepared for page units.
void calDraw(HDC dc, ObjRec* r);
void calDrawHandle(HDC dc, GmHandle h);

// "Select Month": the resolved month of the data; true when confirmed, the
// year and month then stored.
bool calMonthDlg(HWND owner, CalData* d);
