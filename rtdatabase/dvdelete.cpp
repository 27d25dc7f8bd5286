// Deleting and undeleting records in a DataView's working directory; the
// file changes at Save.
#include "foundation/msg.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"
#include "store/olbpick.h"

namespace {
// The slot of the selected row; -1 without one.
int32_t selectedSlot(const DvInstance* d)
{
    // selRow counts in the view's order, and rows maps it to a directory slot of 4 bytes. Row 3
    // therefore needs a block of at least 16 bytes.
    if (d->selRow < 0 || d->selRow >= d->rowCount || gmSize(d->rows) < static_cast<uint32_t>(d->selRow + 1) * 4)
        return -1;
    GmLock<int32_t> r(d->rows);
    return r.get()[d->selRow];
}

// The rows again from the working directory, keeping a narrowed list's
// remaining rows (a deleted slot drops out of it).
void rebuildRows(HWND view)
{
    DvRef d(view);
    if (!d) return;
    if (d->flags & kDvRowSubset) {
        // Filtered in a copy, with the old list freed only afterwards. If no copy can be made,
        // keep is null, the loop does not run and the list ends empty.
        GmHandle rows = d->rows ? gmDup(d->rows) : nullptr;
        const int32_t n = d->rowCount;
        const int32_t sel = d->selRow;
        GmLock<int32_t> keep(rows);
        int32_t m = 0;
        GmLock<uint8_t> h(d->dir);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
        const int32_t slots = olbHdrSlots(d->dir);
        for (int32_t i = 0; i < n && keep; ++i) {
            const int32_t s = keep.get()[i];
            // Packs the list in place; m never passes i, so no unread entry is overwritten. Slots
            // 4, 7, 9 with 7 deleted become 4, 9 and m is 2.
            if (s >= 0 && s < slots && olbEntryIsValid(&e[s])) keep.get()[m++] = s;
        }
        gmFree(d->rows);
        d->rows = rows;
        d->rowCount = m;
        // Keeps the selection on the same row number, or on the last row if that number is gone:
        // row 2 of three becomes row 1 of two. With no rows left it becomes -1.
        d->selRow = sel >= m ? m - 1 : sel;
    } else {
        const int32_t sel = d->selRow;
        dvBuildRowOrder(d.get());
        d->selRow = sel >= d->rowCount ? d->rowCount - 1 : sel;
    }
    // Keeps the scroll position inside the shorter list: the last row at most, or 0 with fewer
    // than two rows.
    if (d->firstRow >= d->rowCount) d->firstRow = d->rowCount < 2 ? 0 : d->rowCount - 1;
    d->numberWidth = dvNumberWidthFor(view, d.get());
}
}  // namespace

int dvDeleteRecord(HWND view)
{
    int32_t slot = -1;
    GmHandle copy = nullptr;
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        if (d->rowCount == 0) {
            msgMessageId(view, 6091, MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        slot = selectedSlot(d.get());
        if (slot < 0) {
            msgMessageId(view, 500, MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        // Copied before the slot is marked, so that the undo state holds the directory with the
        // record still in it.
        copy = gmDup(d->dir);
        if (!copy) return 0;
    }
    dvSaveUndo(view, copy, 1);
    {
        DvRef d(view);
        if (!olbMarkDeleted(d->dir, slot)) return 0;
    }
    rebuildRows(view);
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
    dvSetModified(view);
    if (dvIsCart(view)) {
        // The cart keeps its file current; a failed save keeps the mark.
        const bool saved = dvSaveDb(view) != 0;
        bool left = false;
        {
            DvRef d(view);
            // The instance is looked up anew after the save, and a view that no longer has one
            // counts as having no rows left.
            left = d && d->rowCount > 0;
        }
        // Only a cart that was saved and has no rows left goes without being marked again here.
        if (!saved || left) dvSetModified(view);
    }
    return 1;
}

int dvUndelete(HWND view)
{
    GmHandle copy = nullptr;
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        copy = gmDup(d->dir);
    }
    if (!copy) return 0;
    // Has to come before the dialog, which works on the view's own directory and not on a copy.
    dvSaveUndo(view, copy, 1);
    int32_t n = 0;
    {
        DvRef d(view);
        n = olbUndeleteDlg(view, d->dir, "Undelete");
    }
    if (n <= 0) {
        // Nothing was brought back, so the undo state saved just before has nothing to undo and is
        // dropped.
        dvClearUndo(view);
        return 0;
    }
    rebuildRows(view);
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
    dvSetModified(view);
    return 1;
}
