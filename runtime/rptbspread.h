// Report tables laid out over pages: the rows object (type 142) that holds
// the rows a table shows on one page, filling a table from a given row,
// continuing it on inserted pages, and the data object (type 146) that
// carries a report-table box's value on the table until the layout.
//
// Rows object: the table's 86-byte header (links cleared, no name, type
// 142), int32 row count, then the rows as they lie in the data block; its
// length is 90 + the rows' bytes. Data object: the table's header (links
// cleared, no name, type 146) followed by the data block unchanged.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum : int32_t { kRptbRowsHead = 90 };
enum { kRptbSpreadNoPage = -1, kRptbSpreadNoCopy = -2 };

// A rows object of `count` rows of the data from row `first` (a new block);
// none for data that is not sound or rows outside it.
GmHandle rptbMakeRowsObject(GmHandle table, GmHandle data, int32_t first, int32_t count);
// Fills the table (type 54) with the rows from `first` that its page can
// hold: those that fit its body, or, when more remain and the inner
// rectangle's bottom lies more than a row below the table, as many as fit
// down to that bottom (the table grows; *resized tells whether its height
// changed). At least one row. Answers the rows placed.
int32_t rptbFillRows(GmHandle table, const PageRect* inner, GmHandle data, int32_t first, bool* resized);
// The name of a continuation copy: the name cut to 26 characters when it
// is longer than 27, then the page index as four digits; empty stays empty.
void rptbContinuationName(const char* name, int index, char out[32]);
// Fills the table on page *index from row 0 and continues on new pages
// inserted after it while rows remain; *index ends as the last page used.
// 0, kRptbSpreadNoPage or kRptbSpreadNoCopy (the pages made so far stay).
// *tooSmall: a continuation copy's rows area was under twice the font
// height (it still shows one row a page).
int rptbSpreadRows(HWND report, int16_t* index, GmHandle table, GmHandle data, bool* added,
                   bool* tooSmall = nullptr);

// The data block of a data object: the same block with the header taken
// off (blocks of 86 bytes or less unchanged).
GmHandle rptbDetachData(GmHandle obj);
// A data object (type 146) holding a copy of the value; none without one.
GmHandle rptbAttachData(GmHandle table, GmHandle value);

// A new page with the settings of the page (no objects); none without
// memory. Tests replace the maker (null puts the real one back); answers
// the previous one.
GmHandle rtNewPageLike(GmHandle page);
typedef GmHandle (*RtPageMaker)(GmHandle page);
RtPageMaker rtSetPageMaker(RtPageMaker maker);
// Inserts the page after page `after` of the report window, tells the
// fill-in state and keeps the current page index on its page; the new
// index, or -1 (the page is then not taken over).
int16_t rtInsertPageAfter(HWND report, GmHandle page, int16_t after);
