// A table's database link on a page window. The head box of a table keeps
// the link; the filling of a row from a record is the fill-in hook's, the
// same one a key chosen from the cell's list uses.
#include "rtdatabase/tblink.h"
#include "fillin/fishooks.h"
#include "fillin/ibaccess.h"
#include "fillin/ibtable.h"
#include "fillin/ibtablink.h"
#include "formlogic/tagrec.h"
#include "model/objtypes.h"
#include "rtdatabase/rcdxfer.h"
#include "tables/tbblock.h"

namespace {
// The index of the table object's head box; -1 when the page has none.
int16_t headOf(HWND w, GmHandle table)
{
    if (!table) return -1;
    const int16_t n = ibCount(w);
    InputBoxRec* list = ibLockList(w);
    int16_t head = -1;
    for (int16_t i = 0; list && i < n && head < 0; ++i)
        if (list[i].object == table && list[i].kind == kObtTable && list[i].column == kIbTableHead) head = i;
    ibUnlockList(w);
    return head;
}
}  // namespace

bool tbReloadLink(HWND w, GmHandle table)
{
    const int16_t head = headOf(w, table);
    if (head < 0) return false;
    // The link data is read straight into the page's own records; a report
    // of a missing file may run a message loop, so each box is looked up
    // again after the previous one was read.
    {
        InputBoxRec* h = ibLockBox(w, head);
        if (!h) return false;
        tbLoadDbLink(w, h);
        ibUnlockList(w);
    }
    for (int16_t i = static_cast<int16_t>(head + 1); i < ibCount(w); ++i) {
        InputBoxRec* c = ibLockBox(w, i);
        if (!c) break;
        const bool same = c->object == table && c->kind == kObtTable && c->column != kIbTableHead;
        if (same && c->row == 0 && c->linkedDbPath) ibLoadColumnLink(w, c);
        ibUnlockList(w);
        if (!same) break;
    }
    InputBoxRec* h = ibLockBox(w, headOf(w, table));
    if (!h) return false;
    const bool linked = h->linkedDbPath && h->cellDbList;
    ibUnlockList(w);
    return linked;
}

bool tbApplyXfer(HWND w, GmHandle table, int16_t row, GmHandle xfer)
{
    GmHandle image = nullptr;
    if (!rcdReadXfer(xfer, nullptr, nullptr, &image, nullptr) || !image || row < 0) return false;
    const int16_t head = headOf(w, table);
    if (head < 0) return false;
    GmHandle fields = nullptr;
    if (InputBoxRec* h = ibLockBox(w, head)) {
        fields = h->cellDbList ? tagRecGetDup(h->cellDbList, kTbDbColumnLinks) : nullptr;
        ibUnlockList(w);
    }
    if (!fields) return false;
    const auto fill = fisHooks().rwsFillRowFromRecord;
    const bool changed = fill && fill(w, head, image, fields, row);
    gmFree(fields);
    return changed;
}
