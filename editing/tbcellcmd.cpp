// Alignment buttons, the cell equation and the spell check of cell texts
// in table edit mode.
#include "editing/tbcellcmd.h"
#include <cstring>
#include "editing/edalign.h"
#include "editor/spcheck.h"
#include "tables/tbcellentry.h"
#include "tables/tbcellfmt.h"
#include "tables/tbcellrange.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbinval.h"
#include "tables/tbnav.h"
#include "tables/tbsel.h"
#include "workspace/eqdlg.h"

// Runs table edit mode's alignment, equation and spelling commands on the cells that
// tbSelCellRange reports. The first two give up on an empty range, while the spell check widens it
// to the whole table. The equation and spelling commands let go of the cell locks with
// tbUnlockCells before they redraw or open a cell.
bool tbCellsAlignCmd(HWND view, int command)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty() || command < 420 || command > 426) return false;
    // The first cell alone decides the new flags, so a selection with mixed alignments ends up
    // uniform.
    const uint16_t align = static_cast<uint16_t>(tbCellCopy(range.c0, range.r0).align);
    return tbCellsSetAlign(view, edAlignFlagsForCmd(align, command));
}

bool tbCellEquationDlg(HWND view)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty()) return false;
    const int16_t c = range.c0, r = range.r0;
    GmHandle extra = tbCellExtraOrDefault(c, r);
    if (!extra) return false;
    TbCellExtra head;
    {
        GmLock<unsigned char> x(extra);
        memcpy(&head, x.get(), sizeof head);
    }
    // The block goes in by address, so no lock is held across the dialog; it is locked afresh
    // below and the changed head copied back over its start.
    if (!eqEditTaggedEquation(view, &extra, sizeof head, &head.count, &head.bytes, &head.mask)) {
        gmFree(extra);
        return false;
    }
    if (head.mask & kTbExtraEquation) head.dataType = kTbComputedType;
    {
        GmLock<unsigned char> x(extra);
        memcpy(x.get(), &head, sizeof head);
        tbPutExtra(c, r, x.get());
    }
    tbUnlockCells();
    gmFree(extra);
    tbCellExtraChanged(view, c, r);
    return true;
}

bool tbSpellCells(HWND view)
{
    const TbHead* h = tbEditHead();
    if (!h) return false;
    TbCell a, e;
    const bool selected = tbSelGet(&a, &e);
    TbCellRange range = tbSelCellRange();
    if (selected && !tbHasCurCell()) tbDrawSelFrame(view, nullptr);
    // The bounds are inclusive: a table of 4 columns and 3 rows gives 0, 0, 3, 2.
    if (range.empty()) range = TbCellRange{0, 0, static_cast<int16_t>(h->columns - 1), static_cast<int16_t>(h->rows - 1)};
    int visited = 0, checked = 0;
    range.each([&](int16_t c, int16_t r) {
        if (tbTextLength(c, r) <= 0) return;
        tbUnlockCells();
        tbGoToCell(view, c, r);
        ++visited;
        if (txSpellEdit(view, 0)) ++checked;
    });
    tbUnlockCells();
    // After a single visited cell its text stays open; the edit is closed only when several were
    // visited and one was checked.
    if (visited > 1 && checked > 0) tbEndCellEdit(view);
    if (visited > 0) {
        if (selected)
            tbSelSet(&a, &e);
        else
            tbSelReset();
        if (!tbHasCurCell()) tbDrawSelFrame(view, nullptr);
    }
    return checked > 0;
}
