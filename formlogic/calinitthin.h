// Thin version: a new calendar's type data with its defaults, until calendars are laid out and drawn.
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
    uint16_t options;         // bit 0 include the title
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

// The record grown by the calendar data for the current month (UTC) in the
// font, over the rectangle; its header and name kept. None when memory runs
// out (the record then as it was).
GmHandle calInit(GmHandle rec, const PageRect* rect, const LOGFONTA* font);
