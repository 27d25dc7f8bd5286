// What a DataView hands to the database tools: the merge, the repair, the
// properties, and the records the form window saves while the view shows
// its database.
#include "foundation/msg.h"
#include "rtdatabase/dbmergedlg.h"
#include "rtdatabase/dbrepair.h"
#include "rtdatabase/dbprop.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcddb.h"
#include "store/olb.h"
#include "store/olbsave.h"

namespace {
// Saves the view's unsaved changes after asking; false when the user
// cancelled or the save failed (the unsaved mark then stays).
bool settleChanges(HWND view)
{
    if (!dvIsModified(view)) return true;
    const int16_t answer = msgMessage(view, "Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) return dvSaveDb(view) != 0;
    // No: the view's own changes are dropped for the file's records.
    dvClearUndo(view);
    dvClearModified(view);
    return true;
}
}  // namespace

int dvMerge(HWND view)
{
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
    }
    if (dvIsModified(view)) {
        if (msgMessage(view,
                       "The databse has been changed.  You must save it before doing database merge.  Save now?",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return 0;
        if (!dvSaveDb(view)) return 0;
    } else if (dvFileChangedSinceLoad(view)) {
        dvReload(view);
    }
    if (!dbMergeDlg(view, dvGetDb(view))) return 0;
    SendMessageA(view, WM_COMMAND, 143, 0);
    return 1;
}

int dvShowProperties(HWND view)
{
    GmHandle db = dvGetDb(view);
    if (!db) return 0;
    dbShowPropDlg(view, db);
    return 1;
}

namespace {
// The hand-over of both Save Record commands: the busy bit held while the
// store (and the dialogs it may show) runs, the view reloaded after it.
template <class Store>
int handOver(HWND view, GmHandle image, Store store)
{
    if (!dvGetData(view) || !image) return 0;
    if (dvGetBusy(view)) return 0;   // a hand-over is already running
    dvSetBusy(view, true);
    int stored = 0;
    if (settleChanges(view)) {
        stored = store(dvGetDb(view));
        if (stored) {
            dvLoad(view, true);
            InvalidateRect(view, nullptr, TRUE);
        }
    }
    dvSetBusy(view, false);
    return stored;
}
}  // namespace

int dvSaveRecord(HWND view, GmHandle image, const char* name)
{
    return handOver(view, image, [&](GmHandle db) { return rcdDbAppend(view, db, image, name); });
}

int dvSaveRecordAs(HWND view, GmHandle image, char* name)
{
    if (!name) return 0;
    return handOver(view, image,
                    [&](GmHandle db) { return olbSaveObjAs(view, "Save Record As", db, image, name) == 1 ? 1 : 0; });
}

int dvRepair(HWND view)
{
    if (!dvGetData(view)) return 0;
    if (dvGetLibHdr(view)) {
        if (msgMessage(view, "To use the Repair DB function, you must close the current DB.  Close it now?",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return 0;
        SendMessageA(view, WM_COMMAND, 110, 0);
        // The close offers unsaved changes first; a cancelled close stops here.
        if (dvGetLibHdr(view)) return 0;
    }
    dbrpShowDlg(view);
    return 1;
}
