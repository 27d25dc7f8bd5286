// The Delete and Cut commands on whole columns and rows.
#include <cstdint>
#include "foundation/msg.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbinsdlg.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tblinecmd.h"
#include "tables/tblines.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"

namespace {
// Deletes whole columns or rows of the table being edited, for Delete and for Cut. Both refuse the
// whole table, mark the area from the selection's first cell on for repainting and let
// deleteSelected remove the lines; then the selection is reset and the extent recalculated. For a
// single cell Delete first asks which line is meant and widens the selection to it, while Cut
// clears the range when no whole lines are selected. Only Delete passes an undo kind to
// deleteSelected.
enum {
    kIdsWholeTable = 951, kIdsAllColumns = 952, kIdsAllRows = 953, kIdsColumnJoined = 954, kIdsRowJoined = 955,
};
const uint16_t kWholeTable = kTbSelAllRows | kTbSelAllCols;

TbCell lineCorner(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    // The place is written into the copy, because the callers use it as a corner of a selection or
    // range.
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// Some cell of the column (row) lies in a join more than one column (row)
// wide (high).
bool lineJoined(bool column, int16_t line)
{
    const TbHead* h = tbEditHead();
    for (int16_t k = 0; k < (column ? h->rows : h->columns); ++k) {
        const TbCell x = column ? lineCorner(line, k) : lineCorner(k, line);
        int16_t c0, r0, c1, r1;
        // The same cell is given as both corners, so a range wider than one cell comes from a
        // join. A join over columns 2 and 3 blocks deleting either column, while one over rows 1
        // to 4 of a single column does not block that column.
        tbNormRange(&x, &x, &c0, &r0, &c1, &r1);
        if (column ? c1 > c0 : r1 > r0) return true;
    }
    return false;
}

// Makes the anchor's whole column (row) the selection; false (after its
// message) when a join crosses it.
bool selectWholeLine(HWND view, bool column, const TbCell& anchor)
{
    const int16_t line = column ? anchor.column : anchor.row;
    if (lineJoined(column, line)) {
        msgWarningId(view, column ? kIdsColumnJoined : kIdsRowJoined);
        return false;
    }
    const TbHead* h = tbEditHead();
    const TbCell first = column ? lineCorner(line, 0) : lineCorner(0, line);
    const TbCell last = column ? lineCorner(line, h->rows - 1) : lineCorner(h->columns - 1, line);
    tbSelSet(&first, &last);
    return true;
}

// Deletes the selected whole columns (rows); the header divider goes with
// the first. False (after its message) when none would be left; with an
// undo kind, false too when its step could not be saved.
bool deleteSelected(HWND view, bool column, int undoKind)
{
    const TbHead* h = tbEditHead();
    int16_t c0, r0, c1, r1;
    tbSelRange(&c0, &r0, &c1, &r1);
    const int16_t from = column ? c0 : r0, count = column ? c1 - c0 + 1 : r1 - r0 + 1;
    // With 4 columns, a selection of columns 1 to 2 counts 2 and goes on; columns 0 to 3 count 4
    // and are refused. This comes before the undo step, so a refusal records none.
    if (count >= (column ? h->columns : h->rows)) {
        msgWarningId(view, column ? kIdsAllColumns : kIdsAllRows);
        return false;
    }
    if (undoKind && !tbUndoRecord(view, undoKind)) return false;
    // The index stays the same because the following lines move up after each deletion: rows 2 to
    // 4 are removed by deleting row 2 three times.
    for (int16_t i = 0; i < count; ++i) column ? tbDeleteCol(from) : tbDeleteRow(from);
    // Fetched anew after the deletions instead of relying on the pointer taken before them.
    TbHead* w = tbEditHead();
    if (from == 0) (column ? w->hdrCol : w->hdrRow) = 0;
    return true;
}

void finish(HWND view)
{
    tbSelReset();
    tbCalcExtent();
}
}  // namespace

bool tbDeleteCmd(HWND view)
{
    TbCell a, e;
    if (!tbEditHead() || !tbSelGet(&a, &e)) return false;
    uint16_t shape = tbSelShape();
    // Both flags must be set for the whole table; one alone stands for whole columns or whole
    // rows.
    if ((shape & kWholeTable) == kWholeTable) {
        msgWarningId(view, kIdsWholeTable);
        return false;
    }
    // Tested before the line flags, so a single cell that also fills its row or column still leads
    // to the question.
    const bool asked = (shape & kTbSelOne) != 0;
    bool column;
    if (asked) {
        const int choice = tbChoiceDlg(view, "tbdeloptn", "Delete");
        if (!choice) return false;
        column = choice == 1;
        if (!selectWholeLine(view, column, a)) return false;
    } else if (shape & kTbSelAllRows) {
        // A selection that covers all rows consists of whole columns, so columns are deleted; the
        // next case is the reverse.
        column = true;
    } else if (shape & kTbSelAllCols) {
        column = false;
    } else {
        return false;
    }
    // Ends the edit before the undo step and the deletion, while the current column and row still
    // name the cell the text belongs to.
    if (asked && tbHasCurCell()) tbEndCellEdit(view);
    int16_t c0, r0, c1, r1;
    tbSelRange(&c0, &r0, &c1, &r1);
    // Everything after the first deleted line shifts, so the repaint runs from there to the end
    // and not just over the selection.
    tbInvalidateToEnd(view, c0, r0, true);
    if (!deleteSelected(view, column, column ? kTbUdDeleteCols : kTbUdDeleteRows)) return false;
    finish(view);
    // Has to follow finish, which resets the selection.
    tbSelToCurCell(view);
    const TbViewHooks& hk = tbGetViewHooks();
    if (hk.setModified) hk.setModified(view);
    return true;
}

bool tbCutCells(HWND view)
{
    TbCell a, e;
    if (!tbEditHead() || !tbSelGet(&a, &e)) return false;
    const uint16_t shape = tbSelShape();
    if ((shape & kWholeTable) == kWholeTable) {
        msgWarningId(view, kIdsWholeTable);
        return false;
    }
    if (shape & (kTbSelAllRows | kTbSelAllCols)) {
        int16_t c0, r0, c1, r1;
        tbSelRange(&c0, &r0, &c1, &r1);
        tbInvalidateToEnd(view, c0, r0, true);
        // The undo kind of 0 makes deleteSelected skip its undo step.
        if (!deleteSelected(view, (shape & kTbSelAllRows) != 0, 0)) return false;
    } else if (!tbClearRange(view)) {
        return false;
    }
    finish(view);
    return true;
}
