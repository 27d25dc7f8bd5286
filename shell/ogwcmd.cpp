// Commands of the object grid (routed to it by its library view): open,
// create, save, save as, copy, delete, multiple delete, undelete,
// information and verification.
#include <cstdio>
#include <cstring>
#include "editing/clipfmt.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "shell/ogw.h"
#include "shell/olbmgr.h"
#include "store/olb.h"
#include "store/olbpick.h"

namespace {
// Carries out the grid's menu commands. ogwCommand picks the handler by id; the handlers take the
// library, directory and flags from the grid's settings block and put their dialogs over the
// parent view. Deletions and undeletions mark the block modified; ogwSave and saveAs copy the
// working file out and clear the mark, and ogwAskSave tests it before another library is opened or
// created. Directory changes made by a dialog come back into the grid through takeDirectory or
// ogwReload.
void filterOf(GmHandle lib, char* filter, char* ext)
{
    filter[0] = filter[1] = 0;
    ext[0] = 0;
    if (!lib) return;
    GmLock<OlbLibRec> r(lib);
    memcpy(filter, r->filter, sizeof r->filter);
    // A file dialog filter is a list of zero-ended strings closed by an empty one, hence two
    // zeros; the caller's buffer needs two bytes more than the field.
    filter[sizeof r->filter] = filter[sizeof r->filter + 1] = 0;
    memcpy(ext, r->ext, sizeof r->ext);
    ext[sizeof r->ext] = 0;
}

// After the working copy's directory changed on disk: the grid takes it,
// keeping its selection where it can.
void takeDirectory(HWND grid)
{
    GmHandle lib = ogwGetLib(grid);
    GmHandle hdr = olbReadLibHdr(GetParent(grid), lib);
    if (!hdr) {
        ogwReload(grid);
        return;
    }
    OgwSettings s;
    ogwGetSettings(grid, &s);
    // The settings copy holds the same handle as the block, so the block's hdr is stale from here
    // until the new directory is stored below.
    gmFree(s.hdr);
    int32_t count = 0;
    {
        GmLock<unsigned char> p(hdr);
        count = olbCountValid(reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize), olbHdrSlots(hdr));
    }
    {
        GmLock<OgwSettings> b(ogwGetBlock(grid));
        b->hdr = hdr;
        b->count = count;
        // Sel is an ordinal among the valid entries: with sel 6 and 5 objects left it becomes 4,
        // and with none left -1.
        if (b->sel >= count) b->sel = count - 1;
        if (b->sel < 0 && count > 0) b->sel = 0;
        if (b->first >= count) b->first = 0;
        b->modified = 1;
    }
    ogwResetScroll(grid);
    if (HWND names = GetDlgItem(GetParent(grid), kOgwNameList)) ogwFillNames(names, hdr);
    ogwShowName(grid, ogwGetSel(grid));
    InvalidateRect(grid, nullptr, TRUE);
}

// A dialog result of 1 means the directory was changed and 0 that the deletion failed; other
// results leave the grid alone.
void multipleDelete(HWND grid)
{
    GmHandle lib = ogwGetLib(grid);
    if (!lib) return;
    const int r = olbMarkDialog(GetParent(grid), "Delete Objects From Library", lib, true);
    if (r == 1) {
        takeDirectory(grid);
    } else if (r == 0) {
        // The directory on disk is unchanged: show it as it is.
        const bool modified = ogwIsModified(grid);
        ogwReload(grid);
        ogwSetModified(grid, modified);
        msgWarning(GetParent(grid), "The objects could not be deleted from the library.");
    }
}

// Uses ogwReload and not takeDirectory, so the selection goes back to the first object.
void undelete(HWND grid)
{
    GmHandle lib = ogwGetLib(grid);
    if (!lib) return;
    if (olbMarkDialog(GetParent(grid), "Mark the objects to undelete", lib, false) == 1) {
        ogwReload(grid);
        ogwSetModified(grid, true);
    }
}

void copyObject(HWND grid)
{
    GmHandle rec = ogwReadSelected(grid);
    if (!rec) return;
    GmHandle tree = obUnpackTree(rec);
    gmFree(rec);
    if (!tree) return;
    clipCopyObj(grid, tree);
    obFreeTree(tree);
}

// After a successful copy the new path becomes the opened path, so later saves go there, while the
// grid keeps drawing from the same working file.
bool saveAs(HWND grid)
{
    char opened[kFlPathMax];
    if (!ogwGetOpenedPath(grid, opened)) return false;
    GmHandle lib = ogwGetLib(grid);
    char filter[72], ext[8];
    filterOf(lib, filter, ext);
    char path[kFlPathMax];
    strcpy(path, opened);
    HWND view = GetParent(grid);
    if (!flSaveDialog(view, "Select a File Name", path, ext, filter) || !path[0]) return false;
    if (!flConfirmOverwrite(view, path)) return false;
    char work[kFlPathMax];
    ogwGetWorkPath(grid, work);
    // flCopy takes the destination first: the working file is written to the chosen path.
    if (!flCopy(path, work)) {
        flWarnLines(view, "Save to", path, "failed");
        return false;
    }
    {
        GmLock<OgwSettings> b(ogwGetBlock(grid));
        GmHandle text = gmFromStr(path);
        // The old path is freed only once the new string exists, so a failed allocation leaves the
        // block with a usable path.
        if (text) {
            gmFree(b->opened);
            b->opened = text;
        }
        b->modified = 0;
    }
    SetWindowTextA(view, flStripDir(path));
    return true;
}

void information(HWND grid)
{
    char opened[kFlPathMax];
    if (!ogwGetOpenedPath(grid, opened)) return;
    HWND view = GetParent(grid);
    GmHandle hdr = ogwGetHdr(grid);
    if (!hdr) {
        msgMessage(view, "No objects in the library.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    char type[13] = "", version[9] = "";
    olbGetTypeVersion(ogwGetLib(grid), type, version);
    type[12] = 0;
    version[8] = 0;
    long used = 0;
    {
        GmLock<LibHdr> h(hdr);
        used = h->used;
    }
    char text[kFlPathMax + 160];
    snprintf(text, sizeof text, "File Name = %s\r\nFile Type = %s \r\nVersion = %s \r\nNumber of Objects = %ld \r\n",
             opened, type, version, used);
    msgMessage(view, text, MB_OK | MB_ICONINFORMATION);
}

void verify(HWND grid)
{
    HWND view = GetParent(grid);
    const bool ok = olbVerify(view, ogwGetLib(grid));
    msgMessage(view, ok ? "Successfully Verified." : "Verification failed.", MB_OK | MB_ICONINFORMATION);
}
}  // namespace

bool ogwSave(HWND grid)
{
    char opened[kFlPathMax], work[kFlPathMax];
    if (!ogwGetOpenedPath(grid, opened) || !ogwGetWorkPath(grid, work)) return false;
    HWND view = GetParent(grid);
    // Only an existing file can refuse as read-only; a missing one goes on to the copy.
    if (flExists(opened) && flIsReadOnly(opened)) {
        flWarnLines(view, "File:", opened, "is read-only.  Can not save to it.");
        return false;
    }
    if (!ogwIsModified(grid)) {
        olbSaveFile(view, ogwGetLib(grid), nullptr, "", false);
        ogwReload(grid);
    }
    if (!flCopy(opened, work)) {
        flWarnLines(view, "Save to", opened, "failed");
        return false;
    }
    // The mark is cleared only after the copy succeeded, so after a failed save of changes
    // ogwAskSave asks again.
    ogwSetModified(grid, false);
    return true;
}

bool ogwAskSave(HWND grid)
{
    if (!ogwIsModified(grid)) return true;
    switch (msgMessage(GetParent(grid), "Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // A failed save returns false too, so the command stops rather than dropping the changes.
    case IDYES: return ogwSave(grid);
    case IDNO: return true;
    default: return false;
    }
}

// True means the id was the grid's, whatever came of the command; on false gridProc passes the
// message to the parent.
bool ogwCommand(HWND grid, int id, LPARAM lp)
{
    switch (id) {
    case kOgwCmdSelect: ogwSelect(grid, static_cast<int32_t>(lp), true); return true;
    case 116:
        if (ogwAskSave(grid)) olbMgrOpenLib(grid, "Open Library");
        return true;
    case kOgwDblCmd:
        // The grid only relays this command: the parent gets it with the selected ordinal as
        // lParam.
        if (ogwGetSel(grid) >= 0) PostMessageA(GetParent(grid), WM_COMMAND, kOgwDblCmd, ogwGetSel(grid));
        return true;
    case 119: ogwDeleteSelected(grid); return true;
    case 151: undelete(grid); return true;
    case 154: multipleDelete(grid); return true;
    case 158:
        if (ogwAskSave(grid)) olbMgrNewLib(grid, "Create Library");
        return true;
    case 161: olbMgrOpenInNewView(grid, "Select Library"); return true;
    case 165: copyObject(grid); return true;
    case 500: ogwSave(grid); return true;
    case 501: saveAs(grid); return true;
    case 520: information(grid); return true;
    case 521: verify(grid); return true;
    case 522: return true;
    default: return false;
    }
}
