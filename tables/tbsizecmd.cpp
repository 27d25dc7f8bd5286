// The Table menu's width and height commands and the edited row following
// its text, on the edit table.
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"
#include "tables/tbsize.h"
#include "tables/tbsizedlg.h"
#include "tables/tbsizesnap.h"
#include "tables/tbundo.h"

namespace {
enum { kUdRowFollow = 24 };

// The selection's corners, or the whole table's without one; *whole tells
// which.
void cornersOrTable(TbCell* a, TbCell* e, bool* whole)
{
    *whole = !tbSelGet(a, e);
    // With a selection, both corners are already filled by tbSelGet and stay as they are.
    if (!*whole) return;
    const TbHead* h = tbEditHead();
    tbGetCellRec(a, 0, 0);
    tbGetCellRec(e, static_cast<int16_t>(h->columns - 1), static_cast<int16_t>(h->rows - 1));
    tbUnlockCells();
    // The corners' own positions are set here to the first and last cell, whatever the fetched
    // records hold. They are 8-bit fields, so they can address indices 0 to 255.
    a->column = a->row = 0;
    e->column = static_cast<uint8_t>(h->columns - 1);
    e->row = static_cast<uint8_t>(h->rows - 1);
}

// Invalidates the table from its first cell to the end, plus the handles of the axis being
// changed. sizeCmd calls it before and after the change, so that both the old and the new outline
// are repainted.
void redrawTable(HWND view, bool rows)
{
    tbInvalidateToEnd(view, 0, 0, true);
    if (rows)
        tbInvalidateHeightHandles(view);
    else
        tbInvalidateWidthHandles(view);
}

// Columns (rows) first to last of the lengths get the dialog's choice;
// false when the choice changes nothing.
bool applyChoice(int option, const TbSizeValues& v, int32_t* lengths, int16_t first, int16_t last)
{
    const int32_t n = last - first + 1;
    if (n <= 0) return false;
    if (option == kTbSizeEven) {
        int32_t total = 0;
        for (int16_t i = first; i <= last; ++i) total += lengths[i];
        for (int16_t i = first; i <= last; ++i) lengths[i] = total / n;
        // The division remainder goes to the last entry, so the total length is unchanged: 100,
        // 150 and 102 add up to 352 and become 117, 117 and 118.
        lengths[last] += total % n;
        return true;
    }
    // An option other than Set or Default yields 0 and is refused below, like a length of 0 or
    // less, before any entry has been written.
    const int32_t size = option == kTbSizeSet ? v.current : option == kTbSizeDefault ? v.defLength : 0;
    if (size <= 0) return false;
    for (int16_t i = first; i <= last; ++i) lengths[i] = size;
    return true;
}

// Shared body of the width and height commands: find the range, ask, snapshot, apply, lay out
// again, redraw. It returns true only when the sizes were applied and, for widths, the texts could
// be laid out again.
bool sizeCmd(HWND view, bool rows)
{
    const TbHead* h = tbEditHead();
    if (!h || h->columns < 1 || h->rows < 1) return false;
    TbCell a, e;
    bool whole;
    cornersOrTable(&a, &e, &whole);
    int16_t c0, r0, c1, r1;
    tbNormRange(&a, &e, &c0, &r0, &c1, &r1);
    // A negative first column means there is no usable range, so the command works on the whole
    // table.
    if (c0 < 0) {
        c0 = r0 = 0;
        c1 = static_cast<int16_t>(h->columns - 1);
        r1 = static_cast<int16_t>(h->rows - 1);
    }
    int32_t* lengths = rows ? tbEditHeights() : tbEditWidths();
    TbSizeValues v = {};
    v.defLength = rows ? h->defRowHeight : h->defColWidth;
    v.range = kTbRangeSelected;
    v.limit = tbSizePageLimit(view, rows);
    // If the first corner is not a valid cell, current stays 0, and tbSizeDlg then disables the
    // current-length field.
    if (tbIsValidRec(&a)) v.current = lengths[rows ? a.row : a.column];
    const int option = tbSizeDlg(view, rows ? kTbSizeRows : kTbSizeCols, &v);
    // The dialog pumped messages: look the edit table up again.
    h = tbEditHead();
    if (!option || !h) return false;
    // The pointer fetched before the dialog may be out of date by now, so it is fetched again
    // before anything is written through it.
    lengths = rows ? tbEditHeights() : tbEditWidths();
    redrawTable(view, rows);
    int16_t first = rows ? r0 : c0, last = rows ? r1 : c1;
    if (v.range == kTbRangeAll) {
        first = 0;
        last = static_cast<int16_t>((rows ? h->rows : h->columns) - 1);
    }
    // Must be taken before applyChoice writes, since it is the only way back when the layout
    // fails.
    const TbSizeSnapshot before;
    if (!before.ok()) {
        redrawTable(view, rows);
        return false;
    }
    if (!applyChoice(option, v, lengths, first, last)) return false;
    tbCalcExtent();
    // Heights do not change line breaks; widths do.
    if (!rows) {
        // A new width affects the texts of the full column, so the reflow range runs from row 0 to
        // the last row, whichever rows were selected.
        TbCell f, l;
        tbGetCellRec(&f, first, 0);
        tbGetCellRec(&l, last, static_cast<int16_t>(h->rows - 1));
        tbUnlockCells();
        f.column = static_cast<uint8_t>(first);
        f.row = 0;
        l.column = static_cast<uint8_t>(last);
        l.row = static_cast<uint8_t>(h->rows - 1);
        // Without a selection the reflow gets no range. With a selection and the range All, first
        // and last already span the table, so f and l cover it too.
        const bool laid = whole ? tbReflow(view, nullptr, nullptr) : tbReflow(view, &f, &l);
        if (!laid) {
            // Puts sizes, rectangle and texts back together; restoring the widths alone would
            // leave texts broken for widths that no longer apply.
            before.restore();
            redrawTable(view, rows);
            return false;
        }
    }
    redrawTable(view, rows);
    return true;
}

// Changes only the header's default and touches no column or row, so it needs no snapshot, reflow
// or redraw. An OK that leaves the length as it was answers false through tbDefSizeDlg.
bool defaultCmd(HWND view, bool rows)
{
    TbHead* h = tbEditHead();
    if (!h) return false;
    TbSizeValues v = {};
    v.defLength = rows ? h->defRowHeight : h->defColWidth;
    v.range = kTbRangeSelected;
    v.limit = tbSizePageLimit(view, rows);
    if (!tbDefSizeDlg(view, rows ? kTbSizeDefRows : kTbSizeDefCols, &v)) return false;
    h = tbEditHead();
    if (!h || v.defLength <= 0) return false;
    (rows ? h->defRowHeight : h->defColWidth) = v.defLength;
    return true;
}
}  // namespace

// Right less left or bottom less top of the inner page rectangle. A missing hook or page gives 0,
// which the dialogs' withinPage treats as no limit.
int32_t tbSizePageLimit(HWND view, bool rows)
{
    const TbViewHooks& hk = tbGetViewHooks();
    PageRect r;
    if (!hk.pageInner || !hk.pageInner(view, &r)) return 0;
    return rows ? r.bottom - r.top : r.right - r.left;
}

bool tbColWidthCmd(HWND view) { return sizeCmd(view, false); }
bool tbRowHeightCmd(HWND view) { return sizeCmd(view, true); }
bool tbDefWidthCmd(HWND view) { return defaultCmd(view, false); }
bool tbDefHeightCmd(HWND view) { return defaultCmd(view, true); }

bool tbRowFollowEdit(HWND view, const RECT* text)
{
    TbCell a, e;
    if (!text || !tbEditHead() || !tbSelGet(&a, &e) || !tbIsValidRec(&a)) return false;
    PageRect cell;
    if (!tbEditCellRect(a.column, a.row, &cell)) return false;
    // The row is changed by a difference, not set to the text's height: a text 40 high in a cell
    // 30 high adds 10 to the row, and one 25 high takes 5 away.
    const int32_t grow = (text->bottom - text->top) - (cell.bottom - cell.top);
    int32_t* heights = tbEditHeights();
    // A row never shrinks below one page unit.
    if (grow == 0 || heights[a.row] + grow < 1) return false;
    // Recorded while the old height is still in place, because the step copies the table as it
    // stands at the call.
    tbUndoRecord(view, kUdRowFollow);
    // A new height shifts the rows below it, so the area from this row down is invalidated at the
    // old layout here and at the new one after tbCalcExtent.
    tbInvalidateFromRow(view, a.row, true);
    heights[a.row] += grow;
    tbCalcExtent();
    tbInvalidateFromRow(view, a.row, true);
    tbInvalidateHeightHandles(view);
    return true;
}
