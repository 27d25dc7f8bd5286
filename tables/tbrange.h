// Cell ranges as tables of their own: a selected range copied into a new
// table object (its widths, heights, cells, extra blocks and texts), and such
// a table's cells put back into the edit table, with entry-cell equations
// moved by the distance between the two places. All on the edit table.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "tables/tbblock.h"

// Size modes of the paste: the selection gives the size, or the source.
enum { kTbPasteSourceSize = 0, kTbPasteSelSize = 1 };
// Line flags of tbInsertLines (the selection shape's whole-column and
// whole-row bits).
enum { kTbLinesColumns = 2, kTbLinesRows = 4 };

// A new table object (the caller frees it) of the normalised range: no
// name, flags 0, the range's rectangle; the header-column divider kept only
// from column 0, the header-row divider only from row 0; no extension
// entries. Cells keep the places they had. None when memory runs out or the
// lengths do not add up (then after the warning "Table lengths do not
// match in tbCopySelectedToObj").
GmHandle tbCopySelectedToObj(const TbCell* first, const TbCell* second);

// Puts the source table's cells into the range of the two corners, which
// become the normalised range. The source must be of the edit table's type
// and the range exactly its size ("You must select a %dx%d area before you
// can paste from the current clipboard" otherwise). Either every cell is
// written or the range stays as it was (false).
bool tbPasteInto(HWND view, TbCell* first, TbCell* second, GmHandle source, int sizeMode);
// The same on the selection: ends the cell edit, pastes, selects the pasted
// range and redraws it.
bool tbPasteTable(HWND view, GmHandle source, int sizeMode);
// Inserts the source's columns (kTbLinesColumns) or rows (kTbLinesRows) at
// the corner, with the source's widths or heights, and pastes its cells
// there; with neither flag only pastes. The range ends selected.
bool tbInsertLines(HWND view, const TbCell* corner, int flags, GmHandle source);
