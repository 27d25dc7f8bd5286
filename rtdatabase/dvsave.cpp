// Saving a DataView's working directory into its file, saving a copy under
// another name and opening another database in the view.
#include <cstdio>
#include <cstring>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "rtdatabase/dbpath.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"

namespace {
// Saves a view's in-memory directory to its database file, saves it as another file, or puts a
// different database in the view. Both saving routines start from workingCopy, a private duplicate
// of the directory. dvSaveAsDialog chooses between them: the file already open goes to dvSaveDb, a
// different one to dvSaveDbAs, which also switches the view to the new file.
const char kDbFilter[] = "KZ Database (*.xdb)\0*.xdb\0";

// The caller owns the returned duplicate, while *db stays the view's own handle. *db is left
// untouched when the view has no data or directory.
GmHandle workingCopy(HWND view, GmHandle* db)
{
    DvRef d(view);
    if (!d || !d->dir) return nullptr;
    *db = d->db;
    return gmDup(d->dir);
}
}  // namespace

bool dvFileChangedSinceLoad(HWND view)
{
    char path[MAX_PATH] = "";
    int32_t loaded = 0;
    {
        DvRef d(view);
        if (!d || !d->dir) return false;
        olbCopyPath(d->db, path);
        loaded = d->fileTime;
    }
    if (!path[0] || !loaded) return false;
    const int32_t now = flModifyTime(path);
    // Inequality is deliberate: a file replaced by an older one counts as changed too. A time of 0
    // on either side is taken as unknown and reported as unchanged.
    return now != 0 && now != loaded;
}

int dvSaveDb(HWND view)
{
    GmHandle db = nullptr;
    OlbBlock dir(workingCopy(view, &db));
    if (!dir.get()) return 0;
    if (dvFileChangedSinceLoad(view)) {
        // Writing this directory now would drop what the other writer stored.
        if (msgMessage(view,
                       "The database file was changed by another program since this view loaded it.  Saving now "
                       "would lose its records.\r\nReload the database first (the changes made in this view are "
                       "dropped)?",
                       MB_YESNO | MB_ICONQUESTION) == IDYES) {
            dvClearUndo(view);
            dvClearModified(view);
            dvReload(view);
        }
        // Zero is returned for either answer, since nothing was saved even when the reload took
        // place.
        return 0;
    }
    if (!olbWriteLibHdr(view, db, dir.get())) return 0;
    // The rewrite keeps only the valid entries: deleted records go for good.
    if (!olbAppendObj(view, db, nullptr, "")) return 0;
    // The rewrite can drop entries and so renumber slots; an undo step holding the earlier
    // directory would no longer fit, and the view has to load the new one.
    dvClearUndo(view);
    dvLoad(view, true);
    dvSetTemporary(view, false);
    dvClearModified(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int dvSaveDbAs(HWND view, const char* path)
{
    if (!path || !path[0]) return 0;
    GmHandle db = nullptr;
    OlbBlock dir(workingCopy(view, &db));
    if (!dir.get()) return 0;
    char old[MAX_PATH] = "";
    olbCopyPath(db, old);
    if (!olbCopyFile(view, db, path, dir.get())) return 0;
    // Decided before dvOpenDbFile gives the view another database. The old temporary file is
    // deleted further down, after the new one has opened and if the two paths differ.
    const bool wasTemporary = flIsTmpExt(old) && dvPathIsOwnTemporary(old);
    dvClearModified(view);
    if (!dvOpenDbFile(view, path)) return 0;
    dvSetTemporary(view, false);
    dvClearModified(view);
    if (wasTemporary && !dbSamePath(old, path)) DeleteFileA(old);
    return 1;
}

int dvSaveAsDialog(HWND view)
{
    char current[MAX_PATH] = "";
    if (!dvGetDbPath(view, current)) return 0;
    char path[kFlPathMax] = "";
    // A temporary file's path is not offered as the name to save under; the dialog then starts
    // with an empty name.
    if (!flIsTmpExt(current)) lstrcpynA(path, current, kFlPathMax);
    if (!flSaveDialog(view, "Save Database As", path, "xdb", kDbFilter)) return 0;
    // Choosing the current file means a plain save, which also brings the check for changes by
    // other programs and needs no overwrite question.
    if (dbSamePath(path, current)) return dvSaveDb(view);
    const HWND other = dbViewShowing(path, view);
    if (other) {
        msgError(view,
                 "Can not save to the specified file because the file to save to is currently opened in another "
                 "dataview window");
        return 0;
    }
    if (flExists(path) && !flConfirmOverwrite(view, path)) return 0;
    return dvSaveDbAs(view, path);
}

int dvOpenDialog(HWND view)
{
    if (!dvGetData(view) || !dvQuerySave(view)) return 0;
    char path[kFlPathMax] = "";
    if (!dvGetDbPath(view, path)) lstrcpynA(path, "~~.olb", kFlPathMax);
    // Repeats until a file opens or the user cancels. path lives outside the loop, so a refused
    // choice is passed to the dialog again.
    for (;;) {
        if (!flOpenDialog(view, "Select Database", path, "xdb", kDbFilter)) return 0;
        if (dbViewShowing(path, nullptr)) {
            msgMessageId(view, 502, MB_OK | MB_ICONINFORMATION);
            continue;
        }
        // The file test says why a file is refused; the dialog comes again.
        if (dvOpenDbFile(view, path)) return 1;
    }
}
