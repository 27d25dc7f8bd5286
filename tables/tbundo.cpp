// The table's undo step: what each kind saves when it is recorded and how it
// is put back.
#include "tables/tbundo.h"
#include <cstring>
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "tables/tbcliphooks.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tblines.h"
#include "tables/tbrange.h"
#include "tables/tbsel.h"

namespace {
// One undo step. Copying it copies the handle, not the memory behind it, so exactly one holder may
// free saved.
struct Step {
    int kind = 0;
    TbCell a = {}, e = {};        // the selection's corners when recorded
    uint16_t shape = 0;           // and its shape flags
    GmHandle saved = nullptr;     // what the kind keeps
};
// The single pending step; kind 0 means there is none.
Step g_undo;

TbCell cellRec(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// The pending step, handed over: whatever runs while it is applied may
// record or discard steps of its own.
Step takeStep()
{
    Step s = g_undo;
    // Emptied without freeing: the handle now belongs to the returned step, and the caller must
    // free it.
    g_undo = Step{};
    return s;
}

// Packs the lengths as 32-bit values, with the default in front when asked. Three columns with the
// default take 16 bytes: the default at index 0 and the widths at 1 to 3. restoreLengths must be
// called with the same withDefault, or it reads the entries shifted by one.
GmHandle lengthsCopy(bool columns, bool withDefault)
{
    const TbHead* h = tbEditHead();
    const int32_t n = columns ? h->columns : h->rows;
    const int32_t at = withDefault ? 1 : 0;
    GmHandle b = gmReAlloc(nullptr, 4 * (n + at));
    GmLock<int32_t> p(b);
    // A failed allocation goes back as a null handle, and tbUndoRecord then records no step.
    if (!p) return b;
    if (withDefault) p.get()[0] = columns ? h->defColWidth : h->defRowHeight;
    memcpy(p.get() + at, columns ? tbEditWidths() : tbEditHeights(), 4 * static_cast<size_t>(n));
    return b;
}

// The range of the corners as a packed table; none when it cannot be made.
GmHandle packedRange(const TbCell* a, const TbCell* e)
{
    GmHandle obj = tbCopySelectedToObj(a, e);
    if (!obj) return nullptr;
    GmHandle packed = obPackTree(obj);
    // The object tree was only needed for packing; the packed handle alone is kept.
    obFreeTree(obj);
    return packed;
}

// Puts saved widths (heights) back: the texts of changed columns are laid
// out again, the table redrawn from the first change.
bool restoreLengths(HWND view, bool columns, GmHandle saved, bool withDefault)
{
    TbHead* h = tbEditHead();
    const int32_t n = columns ? h->columns : h->rows;
    const int32_t at = withDefault ? 1 : 0;
    // Refuses a copy that is too short for the present table, for instance when columns were added
    // since it was taken.
    if (static_cast<int32_t>(gmSize(saved)) < 4 * (n + at)) return false;
    GmLock<int32_t> p(saved);
    if (!p) return false;
    if (withDefault) (columns ? h->defColWidth : h->defRowHeight) = p.get()[0];
    const int32_t* from = p.get() + at;
    int32_t* v = columns ? tbEditWidths() : tbEditHeights();
    int16_t first = -1, last = -1;
    // Finds the span of differences: widths 50, 60, 70, 80 against saved 50, 65, 70, 85 give first
    // 1 and last 3.
    for (int16_t i = 0; i < n; ++i)
        if (v[i] != from[i]) {
            if (first < 0) first = i;
            last = i;
        }
    // Equal lengths count as success, with nothing to redraw.
    if (first < 0) return true;
    // Invalidated before and after the change, because the columns or rows behind the first change
    // move and both positions need repainting.
    columns ? tbInvalidateFromCol(view, first, true) : tbInvalidateFromRow(view, first, true);
    tbPutLengths(v, 0, from, n);
    tbCalcExtent();
    tbMoveCellEdit(view);
    if (columns) {
        // Takes the full height of the columns from first to last, since each text in them may
        // break differently at the restored width.
        const TbCell a = cellRec(first, 0), e = cellRec(last, static_cast<int16_t>(h->rows - 1));
        tbReflow(view, &a, &e);
    }
    columns ? tbInvalidateFromCol(view, first, true) : tbInvalidateFromRow(view, first, true);
    return true;
}

// Restores the height of the current cell's row only, although the step holds the heights of all
// rows. It fails when no cell is current or the copy is shorter than the table's row count.
bool restoreEditRow(HWND view, GmHandle saved)
{
    int16_t c, r;
    if (!tbGetCurCell(&c, &r)) return false;
    const int32_t n = tbEditHead()->rows;
    if (r >= n || static_cast<int32_t>(gmSize(saved)) < 4 * n) return false;
    GmLock<int32_t> p(saved);
    if (!p) return false;
    if (tbEditHeights()[r] == p.get()[r]) return true;
    tbEditHeights()[r] = p.get()[r];
    tbCalcExtent();
    tbMoveCellEdit(view);
    tbInvalidateFromRow(view, r, true);
    return true;
}

void redrawEditTable(HWND view)
{
    if (view && tbGetEditTable()) obInvalidate(view, tbGetEditTable());
}

// Puts removed lines back by inserting the saved range at the recorded corner. The recorded
// selection returns only when the insertion succeeded.
bool undoLines(HWND view, const Step& s)
{
    GmHandle obj = s.saved ? obUnpackTree(s.saved) : nullptr;
    if (!obj) return false;
    TbCell corner = s.a;
    int flags = s.shape & (kTbLinesColumns | kTbLinesRows);
    // Both flags together mean the whole table was selected, which names neither columns nor rows,
    // so no direction is passed.
    if (flags == (kTbLinesColumns | kTbLinesRows)) flags = 0;
    // With one cell selected the shape does not tell what was deleted, so the kind decides. For a
    // column deleted from cell column 2, row 3, the insertion starts at column 2, row 0, matching
    // the full column tbUndoRecord saved.
    if (s.shape & kTbSelOne) {
        if (s.kind == kTbUdDeleteCols) {
            corner.row = 0;
            flags = kTbLinesColumns;
        } else if (s.kind == kTbUdDeleteRows) {
            corner.column = 0;
            flags = kTbLinesRows;
        }
    }
    tbEndCellEdit(view);
    const bool done = tbInsertLines(view, &corner, flags, obj);
    obFreeTree(obj);
    if (done) {
        tbSelSet(&s.a, &s.e);
        tbSelToCurCell(view);
        redrawEditTable(view);
    }
    return done;
}

// The inserted lines, still selected, go out again.
bool undoInsert(HWND view, const Step& s)
{
    int16_t c0, r0, c1, r1;
    // Works on the current selection, not on the recorded corners, so it relies on the inserted
    // lines still being selected.
    tbSelRange(&c0, &r0, &c1, &r1);
    const uint16_t shape = tbSelShape();
    // A full selection on exactly one axis identifies inserted columns or rows. Both or neither is
    // ambiguous, and nothing is deleted.
    const bool columns = (shape & kTbSelAllRows) && !(shape & kTbSelAllCols);
    const bool rows = (shape & kTbSelAllCols) && !(shape & kTbSelAllRows);
    if (c0 < 0 || (!columns && !rows)) return false;
    tbEndCellEdit(view);
    columns ? tbInvalidateFromCol(view, c0, true) : tbInvalidateFromRow(view, r0, true);
    // Deletes at the same index each time because the following lines close up: columns 2 to 4 go
    // by deleting column 2 three times.
    for (int16_t i = columns ? c0 : r0; i <= (columns ? c1 : r1); ++i) columns ? tbDeleteCol(c0) : tbDeleteRow(r0);
    tbCalcExtent();
    tbSelSet(&s.a, &s.e);
    tbSelToCurCell(view);
    redrawEditTable(view);
    return true;
}

// Join and unjoin: the saved range goes back at its own size.
bool undoJoin(HWND view, const Step& s)
{
    tbEndCellEdit(view);
    GmHandle obj = s.saved ? obUnpackTree(s.saved) : nullptr;
    if (!obj) return false;
    TbCell a = s.a, e = s.e;
    // For an unjoin the end comes from tbJoinEnd on the recorded first corner, so the paste covers
    // the extent of the join and not just the selected cell.
    if (s.kind == kTbUdUnjoin) tbJoinEnd(&s.a, &e);
    const bool done = tbPasteInto(view, &a, &e, obj, kTbPasteSourceSize);
    obFreeTree(obj);
    // Unlike undoLines, this brings the recorded selection back even when the paste failed.
    tbSelSet(&s.a, &s.e);
    tbSelToCurCell(view);
    redrawEditTable(view);
    return done;
}

bool pasteBack(HWND view, const Step& s)
{
    GmHandle obj = s.saved ? obUnpackTree(s.saved) : nullptr;
    if (!obj) return false;
    // Noted before the edit is closed, so that a failed paste still goes back to the current cell
    // if one was open.
    const bool wasOpen = tbHasCurCell();
    tbEndCellEdit(view);
    TbCell a = s.a, e = s.e;
    const bool done = tbPasteInto(view, &a, &e, obj, kTbPasteSelSize);
    obFreeTree(obj);
    if (done) tbInvalidateRange(view, &a, &e, true);
    if (wasOpen || done) tbSelToCurCell(view);
    return done;
}
}  // namespace

bool tbUndoRecord(HWND view, int kind)
{
    // There is one level of undo, so the earlier step is dropped first, even if the new one then
    // cannot be recorded.
    tbUndoClear();
    const TbHead* h = tbEditHead();
    if (kind < 1 || kind > kTbUdLastKind || !h) return false;
    // Any kind but the edited row's also drops the text undo, where a hook for it is set.
    if (kind != kTbUdEditRow) {
        const TbClipHooks& hooks = tbGetClipHooks();
        if (hooks.clearTextUndo) hooks.clearTextUndo(view);
    }
    Step s;
    s.kind = kind;
    if (!tbSelGet(&s.a, &s.e)) {
        tbDefaultCell(&s.a);
        tbDefaultCell(&s.e);
    }
    s.shape = tbSelShape();
    bool keeps = true;
    switch (kind) {
    case kTbUdHeader: s.saved = tbDupHeader(); break;
    case kTbUdWidths: s.saved = lengthsCopy(true, false); break;
    case kTbUdHeights:
    case kTbUdEditRow: s.saved = lengthsCopy(false, false); break;
    case kTbUdAllWidths: s.saved = lengthsCopy(true, true); break;
    case kTbUdAllHeights: s.saved = lengthsCopy(false, true); break;
    // Switches and insertions keep no data: a switch is undone by its opposite, an insertion by
    // deleting the selected lines.
    case kTbUdSwitchLeft:
    case kTbUdSwitchRight:
    case kTbUdSwitchUp:
    case kTbUdSwitchDown:
    case kTbUdInsert: keeps = false; break;
    default: {
        TbCell a = s.a, e = s.e;
        keeps = tbIsValidRec(&a);
        // With a single cell selected, deleting a column removes all of it, so the saved range is
        // widened to the full column, and to the full row for a deleted row. Only the local
        // corners change; s.a and s.e keep the real selection, which the undo brings back.
        if (keeps && (s.shape & kTbSelOne) && kind == kTbUdDeleteCols) {
            a = cellRec(a.column, 0);
            e = cellRec(a.column, static_cast<int16_t>(h->rows - 1));
        } else if (keeps && (s.shape & kTbSelOne) && kind == kTbUdDeleteRows) {
            a = cellRec(0, a.row);
            e = cellRec(static_cast<int16_t>(h->columns - 1), a.row);
        }
        if (keeps) s.saved = packedRange(&a, &e);
        break;
    }
    }
    // A step whose data could not be copied is not recorded, and g_undo stays empty from the
    // clearing above.
    if (keeps && !s.saved) return false;
    // The saved handle passes to g_undo here, so the local s must not free it.
    g_undo = s;
    return true;
}

// Frees the data of the pending step and marks it as none. g_undo owns its handle until this call
// or takeStep().
void tbUndoClear()
{
    gmFree(g_undo.saved);
    g_undo = Step{};
}

bool tbUndoPending() { return g_undo.kind != 0; }
int tbUndoPendingKind() { return g_undo.kind; }

bool tbUndo(HWND view)
{
    // The step is used up whether or not undoing works, so a failed undo cannot be tried again.
    Step s = takeStep();
    if (s.kind < 1 || s.kind > kTbUdLastKind || !tbEditHead()) {
        gmFree(s.saved);
        return false;
    }
    // The switch that undoes a switch.
    static const int kOpposite[4] = {636, 635, 638, 637};
    bool done = false;
    switch (s.kind) {
    case kTbUdHeader:
        done = tbPutHeader(view, s.saved);
        if (done) redrawEditTable(view);
        break;
    case kTbUdSwitchLeft:
    case kTbUdSwitchRight:
    case kTbUdSwitchUp:
    case kTbUdSwitchDown:
        // The table is indexed from kTbUdSwitchLeft, so the four switch kinds must stay
        // consecutive in the order left, right, up, down. SendMessageA returns after the command
        // has run, so the step that switch records is there to be cleared below.
        if (view) SendMessageA(view, WM_COMMAND, kOpposite[s.kind - kTbUdSwitchLeft], 0);
        // Tells only that there was a window to send to, not that the block moved.
        done = view != nullptr;
        break;
    case kTbUdWidths: done = restoreLengths(view, true, s.saved, false); break;
    case kTbUdHeights: done = restoreLengths(view, false, s.saved, false); break;
    case kTbUdAllWidths: done = restoreLengths(view, true, s.saved, true); break;
    case kTbUdAllHeights: done = restoreLengths(view, false, s.saved, true); break;
    case kTbUdEditRow: done = restoreEditRow(view, s.saved); break;
    case kTbUdLines:
    case kTbUdCut:
    case kTbUdDeleteCols:
    case kTbUdDeleteRows: done = undoLines(view, s); break;
    case kTbUdInsert: done = undoInsert(view, s); break;
    case kTbUdJoin:
    case kTbUdUnjoin: done = undoJoin(view, s); break;
    // The remaining kinds saved their range as a packed table, and it is pasted over the recorded
    // corners.
    default: done = pasteBack(view, s); break;
    }
    gmFree(s.saved);
    // Anything the undoing recorded is no step of the user's.
    tbUndoClear();
    return done;
}

// Hands the pending step to undoLines without looking at its kind, so it suits steps whose data is
// a packed range. The step is used up and its data freed even when the insertion fails.
bool tbUndoLines(HWND view)
{
    Step s = takeStep();
    const bool done = s.kind && tbEditHead() && undoLines(view, s);
    gmFree(s.saved);
    return done;
}
