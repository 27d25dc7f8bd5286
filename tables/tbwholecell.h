// Words of a whole table selected as an object: the default border and
// edit-option words given to every cell at once, the tab sequence, and the
// table's data kept whole for the page view's undo step of the table data.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The default border word (+54) and every cell's border word become the
// word. False, with nothing changed, for an object that is no table.
bool tbSetAllBorders(GmHandle obj, int16_t word);
// The same for the default edit-option word (+58) and every cell's.
bool tbSetAllEditOpts(GmHandle obj, uint16_t word);
// The report-table guides of the default border word on every cell: bit 2
// (right) on all of them, bit 8 (bottom) on the cells of row 1 only.
bool tbApplyGuideBits(GmHandle obj);

// The tab-sequence byte (1 along the rows, 0 down the columns); -1 for an
// object that is no table.
int tbGetTabSeq(GmHandle obj);
// Stores the byte; false for an object that is no table.
bool tbPutTabSeq(GmHandle obj, uint8_t value);

// A new block (the caller frees it) with the table's three object colours
// and its whole table block; null for an object that is no table or
// without memory.
GmHandle tbSaveTableData(GmHandle obj);
// Puts data kept by tbSaveTableData back into the table. False, with the
// table as it was, when the data is not a sound table block or memory ran
// out.
bool tbRestoreTableData(GmHandle obj, GmHandle saved);
