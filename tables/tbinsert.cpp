// The Insert command: columns or rows of template cells at the selection.
#include <cstdint>
#include "tables/tbedit.h"
#include "tables/tbcellentry.h"
#include "tables/tbinsdlg.h"
#include "tables/tbinval.h"
#include "tables/tblinecmd.h"
#include "tables/tblines.h"
#include "tables/tbsel.h"

namespace {
// Turns the selection into new columns or rows: its shape presets a dialog, the answer gives an
// index, and the lines go in there one at a time. The inserted block then becomes the selection,
// and in a report table its cells below the first row become entry cells. The page is invalidated
// last, once the table has its new counts.
const int16_t kReportTableType = 54;

TbCell insertCorner(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    // A covered cell's record stores its anchor's place, so the corner's own place is written over
    // it.
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// Inserts count lines at the position; a failure takes out again what went
// in, so the table is as it was.
bool insertLines(bool column, int16_t at, int16_t count, const TbCell* t)
{
    for (int16_t i = 0; i < count; ++i)
        if (!(column ? tbInsertCol(at, t) : tbInsertRow(at, t))) {
            // Each deletion closes the gap, so one index serves them all: after two insertions at
            // 4, deleting twice at 4 removes both.
            for (int16_t k = 0; k < i; ++k) column ? tbDeleteCol(at) : tbDeleteRow(at);
            return false;
        }
    return true;
}
}  // namespace

bool tbInsertCmd(HWND view)
{
    TbCell a, e;
    const TbHead* h = tbEditHead();
    if (!h || !tbSelGet(&a, &e)) return false;
    const uint16_t shape = tbSelShape();
    int16_t c0, r0, c1, r1;
    tbSelRange(&c0, &r0, &c1, &r1);
    const bool report = tbGetEditType() == kReportTableType;
    TbInsertValues v = {report || (shape & kTbSelAllRows) != 0, false, 1,
                        static_cast<int16_t>(kTbMaxCount - h->columns), static_cast<int16_t>(kTbMaxCount - h->rows)};
    if (!(report ? tbRptInsertDlg(view, &v) : tbInsertDlg(view, &v))) return false;
    // With columns 2 to 3 selected and a count of 2, inserting after fills 4 to 5, inserting
    // before fills 2 to 3.
    const int16_t at = v.column ? (v.after ? c1 + 1 : c0) : (v.after ? r1 + 1 : r0);
    if (!insertLines(v.column, at, v.count, &a)) return false;
    h = tbEditHead();
    const int16_t last = static_cast<int16_t>(at + v.count - 1);
    const TbCell first = v.column ? insertCorner(at, 0) : insertCorner(0, at);
    const TbCell end = v.column ? insertCorner(last, h->rows - 1) : insertCorner(h->columns - 1, last);
    tbSelSet(&first, &end);
    // Row 1 exists only when the table has more than its heading row.
    if (report && h->rows > 1) {
        const TbCell below = insertCorner(at, 1);
        tbCellsMakeEntry(view, &below, &end, 1);
    }
    tbCalcExtent();
    tbInvalidateToEnd(view, v.column ? c0 : 0, v.column ? 0 : r0, true);
    return true;
}
