// Report-table commands: Style (651) and Delete (205) on the report table
// being edited, the guides on the working cells, and the database
// interface of a report table selected as an object (2050).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The guide bits of the word on the working cells: bit 2 on every cell,
// bit 8 on the cells of row 1 only.
void rptbApplyGuidesEdit(int16_t word);

// "rptbstyle" on a copy of the working header; OK stores the guides and the
// offset, applies the guides to every working cell, invalidates the table
// and marks the form modified. True on OK.
bool rptbStyleCmd(HWND view);

// Deletes the selected columns of the report table being edited after the
// question; a deletion from column 0 turns the header-column divider off.
// Refused with message 951 for the whole table and 952 when every column
// would go. True when columns were deleted.
bool rptbDeleteColumns(HWND view);

// The report table's data-source link dialog on a copy of its column links
// (one per column). This system has no data-source layer: the user is told
// and the report table stays unchanged. Always false.
bool rptbDbInterfaceCmd(HWND view, GmHandle obj);
