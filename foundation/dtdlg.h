// Date selection dialogs and the search-option dialogs of the runtime
// (their templates are in the runtime's resources only), with the combo
// box helpers they fill their year, month and day boxes with.
//
// The dialogs keep their inputs and results in module state while they run:
// one at a time, not re-entrant. Nothing is stored on Cancel.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dt.h"
#include "foundation/gm.h"

// Controls of the date boxes.
enum {
    kDtYearFrom = 100, kDtMonthFrom = 101, kDtDayFrom = 102,
    kDtYearTo = 110, kDtMonthTo = 111, kDtDayTo = 112,
    kDtSortDown = 699, kDtSortNone = 700, kDtSortUp = 701,
    kDtFormatUs = 400, kDtFormatEu = 401,
    kSrchText = 200, kSrchCase = 201,
    kSrchKindText = 300, kSrchKindDate = 301,
    kSrchMatchWord = 800, kSrchMatchStart = 801, kSrchMatchAny = 802,
};
const int16_t kDtFirstYear = 1950;
const int16_t kDtLastYear = 2050;

// Sort (-1 descending, 0 none, 1 ascending) and match (0 word, 1 word start,
// 2 anywhere) may be null: their groups are then neither shown nor read.
int dtSelectDate(HWND owner, DateRec* date, int16_t* sort);
int dtSelectDateRange(HWND owner, DateRec* from, DateRec* to, int16_t* sort);
// format: 1 month first, 0 day first.
int dtSelectDateRangeFmt(HWND owner, DateRec* from, DateRec* to, int16_t* sort, int32_t* format);
// The search wizard: 1 for a text search, -1 for a date search, 0 when
// cancelled (the text block is then freed and the handle cleared).
int srchOptions(HWND owner, GmHandle* text, int* caseFlag, int16_t* sort, int16_t* match,
                DateRec* from, DateRec* to, int32_t* format);
int srchText(HWND owner, GmHandle* text, int* caseFlag, int16_t* sort, int16_t* match);

void dtFillYearCombo(HWND combo);
void cbFillIntRange(HWND combo, int32_t first, int32_t last);
// Selects the item written as "%d" of the value; its index or -1.
int32_t cbSelectInt(HWND combo, int32_t value);
void dtFillMonthCombo(HWND combo, int16_t month);
int16_t dtGetMonthCombo(HWND dlg, int id);
// Refills the day box with the days of the year and month shown and selects
// the day that was shown (the month's last day when it has fewer).
void dtFillDayCombo(HWND dlg, int dayId, int yearId, int monthId);
int32_t dlgGetInt(HWND dlg, int id);
void dtSetSortRadio(HWND dlg);
void dtGetSortRadio(HWND dlg);
void srchSetMatchRadio(HWND dlg);
void srchGetMatchRadio(HWND dlg);

// The texts the dialogs show on refusal.
extern const char kDtRangeOrderText[];
extern const char kSrchEmptyText[];
