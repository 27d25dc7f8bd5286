// The DataView's instance access, its flag and setting accessors, and the
// list of open views.
#include <cstring>
#include <vector>
#include "foundation/wnd.h"
#include "store/olb.h"
#include "rtdatabase/dvint.h"

// Gets from a view's window to its locked instance block, reads or changes single settings there,
// and keeps the list of open views. The block's handle sits in the window's extra bytes: dvGetData
// checks it, DvRef holds it locked for one scope, and the accessors test the DvRef before touching
// a field. A window without a valid instance therefore gives a neutral answer such as 0, -1, false
// or null. Where a change alters the picture, the scope is closed first and the window is then
// invalidated.
const char kDvClass[] = "kz_dataview";
const char kDvCartClass[] = "kz_dvs";
const char kDvQueryClass[] = "kz_queryview";
const char kDvQvChildClass[] = "kz_qvchild";

namespace {
std::vector<HWND> gViews;   // every live view, in creation order

}  // namespace

bool dvIsClassName(HWND view, const char* name)
{
    // A class name over 31 characters arrives cut, and so cannot equal one of the short names
    // defined above.
    char cls[32] = "";
    if (!view || !GetClassNameA(view, cls, sizeof cls)) return false;
    return lstrcmpiA(cls, name) == 0;
}

DvRef::DvRef(HWND view) : h_(dvGetData(view)), p_(nullptr)
{
    // p_ stays null when the lookup or the lock fails, and the destructor unlocks by p_, so each
    // lock is undone once. Keeping h_ means the unlock does not depend on the window still
    // existing.
    if (h_) p_ = static_cast<DvInstance*>(gmLock(h_));
}

DvRef::~DvRef()
{
    if (p_) gmUnlock(h_);
}

GmHandle dvGetData(HWND view)
{
    if (!view || !IsWindow(view)) return nullptr;
    GmHandle h = reinterpret_cast<GmHandle>(static_cast<LONG_PTR>(GetWindowLongA(view, 4)));
    // Only a live block of exactly the instance size passes, so a window whose extra bytes hold
    // something else gives null instead of being read as an instance.
    return gmIsLive(h) && gmSize(h) == kDvInstanceSize ? h : nullptr;
}

DvInstance* dvLock(HWND view)
{
    GmHandle h = dvGetData(view);
    return h ? static_cast<DvInstance*>(gmLock(h)) : nullptr;
}

void dvUnlock(HWND view)
{
    // Looks the handle up again, so the window must still hold the instance that dvLock locked.
    if (GmHandle h = dvGetData(view)) gmUnlock(h);
}

// ---- the open-view list ----
void dvListAdd(HWND view)
{
    if (view) gViews.push_back(view);
}

void dvListRemove(HWND view)
{
    for (size_t i = 0; i < gViews.size(); ++i)
        if (gViews[i] == view) {
            // Erasing shifts the later entries, so the loop has to end here. It also means that
            // dvListAt indexes above this one drop by one.
            gViews.erase(gViews.begin() + static_cast<long>(i));
            return;
        }
}

int16_t dvListCount() { return static_cast<int16_t>(gViews.size()); }

HWND dvListAt(int16_t i) { return i >= 0 && i < dvListCount() ? gViews[static_cast<size_t>(i)] : nullptr; }

HWND dvFindByDbPath(const char* path)
{
    if (!path || !path[0]) return nullptr;
    for (HWND v : gViews) {
        char own[MAX_PATH] = "";
        // A view without a database is passed over. Paths are compared as text without regard to
        // case, and the view created first wins.
        if (dvGetDbPath(v, own) && lstrcmpiA(own, path) == 0) return v;
    }
    return nullptr;
}

// ---- accessors ----
GmHandle dvGetDb(HWND view)
{
    DvRef d(view);
    return d ? d->db : nullptr;
}

// The view takes over db in every case. Without an instance it is freed at once, so a caller must
// not go on using the handle on its own account.
void dvSetDb(HWND view, GmHandle db)
{
    DvRef d(view);
    if (!d) {
        olbFreeLib(db);
        return;
    }
    // Setting the handle the view already has must not free it, because it stays in use.
    if (d->db != db) olbFreeLib(d->db);
    d->db = db;
}

GmHandle dvGetLibHdr(HWND view)
{
    DvRef d(view);
    return d ? d->dir : nullptr;
}

GmHandle dvGetFormId(HWND view)
{
    DvRef d(view);
    return d ? olbGetIdBlock(d->db) : nullptr;
}

bool dvGetDbPath(HWND view, char* out)
{
    if (!out) return false;
    // Cleared before the first test that can fail, so a caller with a buffer gets a valid empty
    // string along with false.
    out[0] = 0;
    DvRef d(view);
    if (!d || !d->db) return false;
    olbCopyPath(d->db, out);
    return out[0] != 0;
}

GmHandle dvGetRowOrder(HWND view, int32_t* count)
{
    DvRef d(view);
    // The count becomes 0 when there is no instance. The handle returned is the view's own list,
    // not a copy, so the caller must not free it.
    if (count) *count = d ? d->rowCount : 0;
    return d ? d->rows : nullptr;
}

void dvResetRows(HWND view)
{
    {
        DvRef d(view);
        if (!d) return;
        // The rows are built anew, so the narrowed mark goes, and the selection and first row,
        // being indexes into the old order, start over.
        d->flags &= ~kDvRowSubset;
        dvBuildRowOrder(d.get());
        d->selRow = -1;
        d->firstRow = 0;
    }
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
}

uint16_t dvGetFlags(HWND view)
{
    DvRef d(view);
    return d ? d->flags : 0;
}

int32_t dvGetSelRow(HWND view)
{
    DvRef d(view);
    return d ? d->selRow : -1;
}

int32_t dvGetSelColumn(HWND view)
{
    DvRef d(view);
    // Besides a data column's index this can be kDvNameSel or kDvTimeSel, so test it before
    // indexing columns.
    return d ? d->selColumn : -1;
}

bool dvIsModified(HWND view)
{
    DvRef d(view);
    return d && d->unsaved;
}

void dvSetModified(HWND view)
{
    DvRef d(view);
    if (d) d->unsaved = 1;
}

void dvClearModified(HWND view)
{
    DvRef d(view);
    if (d) d->unsaved = 0;
}

bool dvIsTemporary(HWND view)
{
    DvRef d(view);
    return d && (d->flags & kDvTemporary);
}

void dvSetTemporary(HWND view, bool on)
{
    // Only the bit: a file counts as this run's own temporary only when the
    // code that made it recorded it (dvAddTemporaryPath).
    DvRef d(view);
    if (!d) return;
    if (on) d->flags |= kDvTemporary;
    else d->flags &= ~kDvTemporary;
}

namespace {
void showFixedColumn(HWND view, uint16_t bit, int32_t selCode, bool on)
{
    {
        DvRef d(view);
        // Nothing changes and nothing is repainted when the column is already in the wanted state.
        if (!d || ((d->flags & bit) != 0) == on) return;
        if (on) d->flags |= bit;
        else d->flags &= ~bit;
        // A hidden column cannot stay selected; the selected row is kept.
        if (!on && d->selColumn == selCode) d->selColumn = -1;
    }
    InvalidateRect(view, nullptr, TRUE);
}
}  // namespace

void dvShowNameColumn(HWND view, bool on) { showFixedColumn(view, kDvNameColumn, kDvNameSel, on); }
void dvShowTimeColumn(HWND view, bool on) { showFixedColumn(view, kDvTimeColumn, kDvTimeSel, on); }

bool dvIsCart(HWND view) { return dvIsClassName(view, kDvCartClass); }
bool dvIsDataView(HWND view) { return wndIsClass(view, kDvClass, nullptr); }
bool dvIsQueryView(HWND view) { return dvIsClassName(view, kDvQueryClass) || dvIsClassName(view, kDvQvChildClass); }

void dvSetOwner(HWND view, HWND owner)
{
    DvRef d(view);
    if (d) d->owner = owner;
}

HWND dvGetOwner(HWND view)
{
    DvRef d(view);
    return d ? d->owner : nullptr;
}

void dvSetXferCommand(HWND view, int16_t command)
{
    DvRef d(view);
    if (d) d->xferCommand = command;
}

int16_t dvGetXferCommand(HWND view)
{
    DvRef d(view);
    return d ? d->xferCommand : 0;
}

void dvSetBusy(HWND view, bool on)
{
    DvRef d(view);
    if (!d) return;
    // Only bit 0 is this switch; the other bits of busy keep their values.
    if (on) d->busy |= 1;
    else d->busy &= ~1;
}

bool dvGetBusy(HWND view)
{
    DvRef d(view);
    return d && (d->busy & 1);
}

DvColumn dvGetColumn(HWND view, int32_t index)
{
    DvColumn c = {};
    // What a caller gets for a missing column: field -1 and zero in the rest.
    c.field = -1;
    DvRef d(view);
    if (!d || index < 0 || index >= d->columnCount) return c;
    GmLock<DvColumn> cols(d->columns);
    // The block must really reach past the wanted column: index 2 needs three times kDvColumnSize
    // bytes, whatever columnCount says.
    if (cols && gmSize(d->columns) >= static_cast<uint32_t>(index + 1) * kDvColumnSize) c = cols.get()[index];
    return c;
}

int32_t dvColumnField(HWND view, int32_t index) { return dvGetColumn(view, index).field; }
int16_t dvColumnType(HWND view, int32_t index) { return dvGetColumn(view, index).dataType; }
int32_t dvColumnFormat(HWND view, int32_t index) { return dvGetColumn(view, index).format; }
