// Alignment, border and edit-option words of the selected cells.
#include "tables/tbcellfmt.h"
#include <vector>
#include "formlogic/cellstyledlg.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/fldattr.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/fldvaluetype.h"
#include "tables/tbcellrange.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"
#include "tables/tbshared.h"

namespace {
// Rewrites one 16-bit word (align, border or editOpts) in the cells of the normalised selection. A
// dialog command copies the first cell's word, lets the user edit it, and after OK has it written
// to the range, the selection repainted and the form marked modified. tbCellsAlignDlg goes through
// tbCellsSetAlign, which also closes and reopens an open cell text around the change.
// tbCellsSetEditBit walks the range itself, because it must compare each word before and after.
const uint16_t kEditBit15 = 0x8000;

// Every cell of the range through the change; the selection repainted.
template <class Change>
void changeCells(HWND view, const TbCellRange& range, Change change)
{
    range.each([&](int16_t c, int16_t r) {
        if (TbCell* x = tbCellAt(c, r)) change(c, r, x);
        // One unlock follows each tbCellAt, within the same step, so a change must not keep x
        // beyond its own call.
        tbUnlockCells();
    });
    tbInvalidateSel(view, true);
    setModified(view);
}
}  // namespace

uint16_t tbCellEditWordFor(int16_t column, int16_t row, uint16_t word)
{
    TbCellExtra x;
    // The head is filled only when the cell has an extra block, so the type may be tested only
    // after that call succeeds.
    if (!tbCellExtraHead(column, row, &x) || !fldIsNumericType(x.dataType)) return word;
    return static_cast<uint16_t>(fldFlagsForType(word, x.dataType));
}

bool tbCellsSetAlign(HWND view, uint16_t align)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty()) return false;
    // An open text of the range is stored and opened again with the new
    // alignment: laid out afresh for its cell, as any cell that opens.
    int16_t openColumn = -1, openRow = -1;
    // With columns 1 to 3 and rows 0 to 2 selected, an open cell at column 2, row 1 is reopened;
    // one at column 4 is not.
    const bool reopen = tbGetCurCell(&openColumn, &openRow) && openColumn >= range.c0 && openColumn <= range.c1 &&
                        openRow >= range.r0 && openRow <= range.r1;
    // The edit ends before the cells are written and reopens after the reflow, so the text comes
    // up on the new layout.
    if (reopen) tbEndCellEdit(view);
    changeCells(view, range, [&](int16_t, int16_t, TbCell* x) { x->align = static_cast<int16_t>(align); });
    TbCell a, e;
    if (tbSelGet(&a, &e)) tbReflow(view, &a, &e);
    if (reopen)
        tbSelToCurCell(view);
    else
        tbEditSetAlign(view, align);
    return true;
}

bool tbCellsAlignDlg(HWND view)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty()) return false;
    uint16_t align = static_cast<uint16_t>(tbCellCopy(range.c0, range.r0).align);
    if (!fldAlignDlg(view, "Cell Align", &align)) return false;
    // The whole range takes the word, so cells that differed from the first cell end up like it.
    return tbCellsSetAlign(view, align);
}

bool tbCellsBorderDlg(HWND view)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty()) return false;
    // Going through uint16_t prevents sign extension: a stored 0x8001 reaches the dialog as
    // 0x00008001, not 0xFFFF8001.
    int32_t word = static_cast<uint16_t>(tbCellCopy(range.c0, range.r0).border);
    if (!tbCellStyleDlg(view, &word)) return false;
    changeCells(view, range, [&](int16_t, int16_t, TbCell* x) { x->border = static_cast<int16_t>(word); });
    return true;
}

bool tbCellsEditOptDlg(HWND view)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty()) return false;
    uint16_t word = static_cast<uint16_t>(tbCellCopy(range.c0, range.r0).editOpts);
    if (!fldEditOptDlg(view, &word, 0, true)) return false;
    // The entry cells' types are read before the cells are locked for the
    // change.
    std::vector<uint16_t> words;
    range.each([&](int16_t c, int16_t r) { words.push_back(tbCellEditWordFor(c, r, word)); });
    size_t i = 0;
    // Both walks go row by row over the same range, which is what pairs words with cells: in a
    // range of 2 by 2, words[2] belongs to the first cell of the second row.
    changeCells(view, range, [&](int16_t, int16_t, TbCell* x) { x->editOpts = static_cast<int16_t>(words[i++]); });
    return true;
}

bool tbCellsSetEditBit(HWND view, int on)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty()) return false;
    bool changed = false;
    range.each([&](int16_t c, int16_t r) {
        if (TbCell* x = tbCellAt(c, r)) {
            const uint16_t old = static_cast<uint16_t>(x->editOpts);
            // The other 15 bits stay: 0x0005 becomes 0x8005 when set, and 0x8005 becomes 0x0005
            // when cleared.
            const uint16_t now = on ? (old | kEditBit15) : (old & ~kEditBit15);
            x->editOpts = static_cast<int16_t>(now);
            changed = changed || now != old;
        }
        tbUnlockCells();
    });
    if (changed) setModified(view);
    return changed;
}
