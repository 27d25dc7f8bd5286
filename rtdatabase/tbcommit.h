// The table data commit of the command language ("tbcommit"): the numbers of
// a table's commit column go into the linked record database, row by row,
// through the record whose key field equals the row's key cell.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "fillin/ibrec.h"
#include "foundation/gm.h"
#include "rtdatabase/dbucommit.h"

// One table row's boxes; -1 for a missing box.
struct TbCommitRow {
    int16_t row;
    int16_t keyBox;
    int16_t commitBox;
};

// One triple per table row: the boxes following the head box that belong
// to its table and hold a value, by column.
std::vector<TbCommitRow> tbCommitKeys(const InputBoxRec* boxes, int16_t count, int16_t head, int16_t keyColumn,
                                      int16_t commitColumn, int16_t rows);
// The value handles (references into the boxes) of every row with both.
std::vector<DbuChange> tbCommitPairs(const InputBoxRec* boxes, int16_t count, const std::vector<TbCommitRow>& rows);
// Commits the table whose head box is box (current page); shows "Database
// successfully updated." or "No records has been updated."; true on update.
// Missing definitions end silently with false.
bool tbCommitTable(HWND page, int16_t box);
