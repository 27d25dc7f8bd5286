// The DataView's one-level undo: a copy of the working directory taken
// before a delete, an undelete or a sort.
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"

bool dvSaveUndo(HWND view, GmHandle data, int16_t kind)
{
    DvRef d(view);
    if (!d || !data) {
        gmFree(data);
        return false;
    }
    gmFree(d->undoData);
    d->undoData = data;
    d->undoKind = kind;
    return true;
}

void dvClearUndo(HWND view)
{
    DvRef d(view);
    if (!d) return;
    gmFree(d->undoData);
    d->undoData = nullptr;
    d->undoKind = 0;
}

bool dvCanUndo(HWND view)
{
    DvRef d(view);
    return d && d->undoData != nullptr;
}

int dvUndo(HWND view)
{
    bool restored = false;
    {
        DvRef d(view);
        if (!d) return 0;
        if (d->undoKind == 1 && d->undoData && olbHdrIsSound(d->undoData)) {
            gmFree(d->dir);
            d->dir = d->undoData;
            d->undoData = nullptr;
            // The rows are every valid slot again, in slot order.
            d->flags &= ~kDvRowSubset;
            dvBuildRowOrder(d.get());
            if (d->selRow >= d->rowCount) d->selRow = d->rowCount - 1;
            if (d->firstRow >= d->rowCount) d->firstRow = d->rowCount < 2 ? 0 : d->rowCount - 1;
            restored = true;
        }
        gmFree(d->undoData);
        d->undoData = nullptr;
        d->undoKind = 0;
    }
    if (restored) {
        dvUpdateScrollBars(view);
        InvalidateRect(view, nullptr, TRUE);
    }
    return restored ? 1 : 0;
}
