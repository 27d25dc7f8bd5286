// The current cell and its in-place text edit.
#include "tables/tbcur.h"
#include "richtext/txattr.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbmouse.h"
#include "tables/tbops.h"

namespace {
// Keeps track of the one table cell whose text is open and drives the view's text editor through
// the hooks. Beginning an edit first ends the previous one, which stores its text, then records
// the new cell, scrolls to it and hands the editor a new text object. The column and row here are
// the state all of this shares, both -1 without a current cell. Storing, ending, moving and
// restyling the edit do nothing in that case.
int16_t g_column = -1, g_row = -1;
}  // namespace

bool tbHasCurCell() { return g_column >= 0 && g_row >= 0; }

void tbClearCurCell() { g_column = g_row = -1; }

bool tbIsCurCell(int16_t column, int16_t row) { return tbHasCurCell() && column == g_column && row == g_row; }

int32_t tbCurCellIndex()
{
    const TbHead* h = tbEditHead();
    if (!tbHasCurCell() || !h) return -1;
    // Cells are numbered row by row: with 4 columns, column 1 of row 2 has index 2 x 4 + 1 = 9.
    return g_row * h->columns + g_column;
}

bool tbGetCurCell(int16_t* column, int16_t* row)
{
    if (column) *column = g_column;
    if (row) *row = g_row;
    return tbHasCurCell();
}

bool tbBeginCellEdit(HWND view, int16_t column, int16_t row)
{
    // Asking again for the open cell keeps its edit and the text typed so far.
    if (column == g_column && row == g_row) return true;
    // Saved first, because ending the edit resets both to -1 and the scrolling below still needs
    // the old place.
    const int16_t oldColumn = g_column, oldRow = g_row;
    tbEndCellEdit(view);
    if (column < 0 || row < 0 || !tbIsValidCell(column, row)) {
        tbClearCurCell();
        return true;
    }
    // Must be set before tbCellEditObj is called, which takes its cell from these two and not from
    // parameters.
    g_column = column;
    g_row = row;
    const TbViewHooks& h = tbGetViewHooks();
    const int32_t pageHeight = h.pageHeight ? h.pageHeight(view) : 0;
    tbScrollToCell(view, oldColumn, oldRow, column, row);
    GmHandle obj = tbCellEditObj(view);
    // A cell is current only while its text is open, so that an editor that
    // could not open leaves no cell waiting for text that never comes.
    if (!obj || !h.startEdit || !h.startEdit(view, obj, pageHeight)) {
        // The editor did not take the object, so it is freed here; after a successful start it
        // must not be.
        gmFree(obj);
        tbClearCurCell();
    }
    return true;
}

GmHandle tbCellEditObj(HWND)
{
    const TbHead* head = tbEditHead();
    if (!tbHasCurCell() || !head) return nullptr;
    PageRect rect;
    if (!tbEditCellRect(g_column, g_row, &rect)) return nullptr;
    TbCell cell;
    tbGetCellRec(&cell, g_column, g_row);
    // The cell record has been copied into a local, so the cells need not stay locked for the work
    // below.
    tbUnlockCells();
    TxFormat format;
    tbCellFormat(&format, &cell);
    format.background = 2;
    format.flags = (format.flags & ~2) | 0x219;
    int32_t colours[3] = {cell.frameColor, cell.textColor, cell.backColor};
    COLORREF alt;
    int16_t firstRow;
    const int32_t* objColours = tbEditColours();
    // The alternate colour replaces only the table's general background. A cell whose own
    // background differs from it keeps that colour, even on an alternate row.
    if (tbGetAltRowLocked(head, &alt, &firstRow) && objColours && cell.backColor == objColours[2] &&
        tbIsAltRow(g_row, firstRow))
        colours[2] = static_cast<int32_t>(alt);
    GmHandle text = tbTextDup(g_column, g_row);
    GmHandle obj;
    {
        GmLock<char> t(text);
        obj = txCreateObj(&rect, colours, &format, text ? t.get() : nullptr);
    }
    // The lock on the text ends with the block above, before the handle is freed.
    gmFree(text);
    if (obj && tbIsVerticalLocked(head)) {
        txSetVertical(obj, true);
        txSetVertRightToLeft(obj, true);
    }
    return obj;
}

void tbStoreCellEdit(HWND view, bool* changed)
{
    if (changed) *changed = false;
    if (!tbHasCurCell()) return;
    const TbViewHooks& h = tbGetViewHooks();
    bool edited = false;
    GmHandle obj = h.editResult ? h.editResult(view, &edited) : nullptr;
    if (changed) *changed = edited;
    int32_t length = 0;
    GmHandle text = obj ? txGetTextWithTabs(obj, &length) : nullptr;
    if (text && length > 0) {
        GmLock<char> t(text);
        tbPutText(g_column, g_row, t.get());
    } else {
        tbPutText(g_column, g_row, "");
    }
    gmFree(text);
}

void tbFlushCellEdit(HWND view) { tbStoreCellEdit(view, nullptr); }

// The order matters: the text is stored while the editor is still open, then the editor closes and
// the object it gives back is freed. The cell is forgotten last, because both the storing and the
// repainting need its column and row.
bool tbEndCellEdit(HWND view)
{
    if (!tbHasCurCell()) return false;
    bool changed = false;
    tbStoreCellEdit(view, &changed);
    const TbViewHooks& h = tbGetViewHooks();
    if (h.endEdit) gmFree(h.endEdit(view));
    if (changed) tbInvalidateCell(view, g_column, g_row, true);
    tbClearCurCell();
    return true;
}

void tbMoveCellEdit(HWND view)
{
    PageRect rect;
    const TbViewHooks& h = tbGetViewHooks();
    if (tbHasCurCell() && h.editMove && tbEditCellRect(g_column, g_row, &rect)) h.editMove(view, &rect);
}

void tbClearCellEdit(HWND view)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (tbHasCurCell() && h.editClear) h.editClear(view);
}

void tbEditSetColors(HWND view, const int32_t colours[3])
{
    const TbViewHooks& h = tbGetViewHooks();
    if (tbHasCurCell() && colours && h.editSetColors) h.editSetColors(view, colours);
}

void tbEditSetAlign(HWND view, uint16_t align)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (tbHasCurCell() && h.editSetAlign) h.editSetAlign(view, align);
}

bool tbGetEditTextRect(PageRect* out)
{
    const TbViewHooks& h = tbGetViewHooks();
    return out && h.editRect && h.editRect(out);
}
