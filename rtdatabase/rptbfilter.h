// Narrowing report-table data: new data holding the rows whose value in one
// field passes a test, in their order. Each answers none when no row passes,
// when the field does not suit the test, or when memory fails.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dt.h"
#include "foundation/gm.h"

// Text-kept fields; modes 0 whole word, 1 word beginning, 2 anywhere (mode
// 0 with a blank in the text runs as 2).
GmHandle rptbFilterText(GmHandle data, const char* name, const char* text, bool matchCase, int16_t mode);
// Numeric fields; values of kinds 91 to 94 with minimum <= value <= maximum.
GmHandle rptbFilterNumber(GmHandle data, const char* name, double minimum, double maximum);
// Fields of type 15 (style 2) or 16 (style 3).
GmHandle rptbFilterDate(GmHandle data, const char* name, const DateRec* from, const DateRec* to);
// Text-kept fields read in style 25 (month first) or 26.
GmHandle rptbFilterDateText(GmHandle data, const char* name, bool monthFirst, const DateRec* from,
                            const DateRec* to);
// Text values that read as a date in the style between the two days, both
// included; a text that does not read is left out.
GmHandle rptbFilterDateRange(GmHandle data, int32_t column, int16_t style, const DateRec* from, const DateRec* to);
