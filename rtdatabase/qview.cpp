// The query view: opening, saving its results and leaving it.
#include "rtdatabase/qview.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/dvnarrow.h"
#include "store/olb.h"

namespace {
const char kSameName[] = "Please choose a different name to save.";
const char kSaved[] = "Results saved successfully";
const char kSaveFailed[] = "Save results failed.";
const char kReplace[] = "%s already exists.\r\nDo you want to replace it?";

bool hasTmpExt(const char* path)
{
    char copy[MAX_PATH];
    snprintf(copy, sizeof copy, "%s", path);
    const char* ext = flExtNoDot(copy);
    return ext && _stricmp(ext, "TMP") == 0;
}

// Copies the file beside the target, then moves it in: the old target stays
// when anything fails.
bool copyOver(const char* target, const char* source)
{
    // The copy lies in the target's own folder, so the final step replaces a file with a neighbour
    // instead of writing into the target.
    std::string beside = std::string(target) + ".~qv";
    if (!flCopy(beside.c_str(), source)) {
        flDelete(beside.c_str());
        return false;
    }
    if (!flReplaceWith(beside.c_str(), target)) {
        flDelete(beside.c_str());
        return false;
    }
    return true;
}
}  // namespace

bool qvIsQueryView(HWND w)
{
    return w && (dvIsClassName(w, kDvQueryClass) || dvIsClassName(w, kDvQvChildClass));
}

// A database already shown is brought up in its present view, so no second view is opened on the
// same path. A new view stays hidden until the file is open and the columns are set; a failed open
// destroys it again.
HWND qvOpen(HWND frame, const char* path)
{
    if (!path || !path[0]) return nullptr;
    if (HWND shown = dvFindByDbPath(path)) {
        ShowWindow(shown, SW_SHOWNORMAL);
        return shown;
    }
    if (!flExists(path)) return nullptr;
    RECT area;
    wndGetWorkArea(&area);
    // The view takes the bottom right 500 by 260 pixels of the work area.
    const RECT r = {area.right - 500, area.bottom - 260, area.right, area.bottom};
    const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;
    HWND view = dvCreate(frame, kDvQueryClass, "QueryView", style, &r, kDvXferCommand);
    if (!view) return nullptr;
    if (!dvOpenDbFile(view, path)) {
        DestroyWindow(view);
        return nullptr;
    }
    // Only a database this run made as its own temporary belongs to the view.
    if (dvPathIsOwnTemporary(path)) dvSetTemporary(view, true);
    dvShowNameColumn(view, false);
    dvShowTimeColumn(view, false);
    ShowWindow(view, SW_SHOWNORMAL);
    return view;
}

bool qvSaveAs(HWND view)
{
    char own[MAX_PATH] = "";
    if (!dvGetDbPath(view, own) || !own[0]) return false;
    char target[kFlPathMax] = "";
    // A temporary name is not proposed: the dialog then starts with an empty file name.
    if (!hasTmpExt(own)) snprintf(target, sizeof target, "%s", own);
    // The filter is a writable array because the bars are converted in place before the dialog
    // reads it.
    char filter[] = "KZ Database (*.xdb)|*.xdb|";
    flFilterFromBars(filter);
    if (!flSaveDialog(view, "Save Query Results to XDB File", target, "xdb", filter) || !target[0]) return false;
    // Copying the database onto itself is refused before the replace question, whatever the case
    // of the letters.
    if (_stricmp(target, own) == 0) {
        msgMessage(view, kSameName, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (flExists(target)) {
        char box[MAX_PATH + 80];
        snprintf(box, sizeof box, kReplace, target);
        if (msgMessage(view, box, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    if (!copyOver(target, own)) {
        msgMessage(view, kSaveFailed, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    msgMessage(view, kSaved, MB_OK | MB_ICONINFORMATION);
    return true;
}

// The files are deleted only when the view carries the temporary mark and the path is one this run
// registered. Any other database stays on disk and the view is just closed.
void qvExit(HWND view)
{
    char path[MAX_PATH] = "";
    if (dvGetDbPath(view, path) && dvIsTemporary(view) && dvPathIsOwnTemporary(path)) {
        char layout[MAX_PATH];
        // The layout file shares the database's name with another extension; its path is built
        // before the database is closed.
        snprintf(layout, sizeof layout, "%s", path);
        flSetExt(layout, kDvLayoutExt);
        // The database is closed before the delete, since Windows refuses to delete a file that is
        // held open without delete sharing.
        dvCloseDb(view, false);
        flDelete(path);
        flDelete(layout);
    }
    // Posted, not sent, so the close command is handled after this function has returned and the
    // view is still valid here.
    PostMessageA(view, WM_COMMAND, 3008, 0);
}

// Works by exclusion: a copy of the directory has every valid entry that is not among the shown
// rows marked deleted, and olbCopyFile gets that copy as the selection. With 5 valid slots and
// rows 3 and 1, slots 0, 2 and 4 are dropped. The order of the rows plays no part.
bool dvWriteRowsTo(HWND view, const char* target)
{
    GmHandle lib = dvGetDb(view);
    GmHandle dir = dvGetLibHdr(view);
    const int32_t slots = olbHdrSlots(dir);
    if (!lib || slots <= 0 || !target || !target[0]) return false;
    int32_t count = 0;
    GmHandle rows = dvCopyRows(view, &count);
    if (!rows) return false;
    // The marks go into a duplicate, so the view's own directory keeps its entries.
    GmHandle selection = gmDup(dir);
    bool ok = selection != nullptr;
    if (ok) {
        std::string keep(static_cast<size_t>(slots), 0);
        {
            GmLock<int32_t> r(rows);
            // Row values outside the directory are passed over, which keeps the index inside the
            // vector.
            for (int32_t i = 0; i < count; ++i)
                if (r.get()[i] >= 0 && r.get()[i] < slots) keep[static_cast<size_t>(r.get()[i])] = 1;
        }
        // Only entries in use that are not shown leave the selection.
        std::vector<int32_t> drop;
        {
            GmLock<uint8_t> h(selection);
            const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
            for (int32_t i = 0; i < slots; ++i)
                if (!keep[static_cast<size_t>(i)] && olbEntryIsValid(&e[i])) drop.push_back(i);
        }
        for (int32_t slot : drop) olbMarkDeleted(selection, slot);
        ok = olbCopyFile(view, lib, target, selection) != 0;
    }
    gmFree(selection);
    gmFree(rows);
    return ok;
}

HWND dvSaveHitsAsQuery(HWND view)
{
    // Only a view narrowed to a subset of its rows has hits to save.
    if (!(dvGetFlags(view) & kDvRowSubset)) return nullptr;
    char folder[MAX_PATH] = "", path[MAX_PATH] = "";
    // With 0 as the number GetTempFileNameA creates the file to reserve the name, so a failed
    // write has to delete it.
    if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "qv", 0, path)) return nullptr;
    if (!dvWriteRowsTo(view, path)) {
        flDelete(path);
        return nullptr;
    }
    // Registered before the view opens, because qvOpen asks for exactly this to mark the view
    // temporary, and qvExit deletes the files only with that mark.
    dvAddTemporaryPath(path);
    HWND frame = mwGetFrame();
    // Sent, not posted: lParam points at a buffer on this stack, which must live until the frame
    // has handled the command.
    if (frame) SendMessageA(frame, WM_COMMAND, kQvOpenCommand, reinterpret_cast<LPARAM>(path));
    else qvOpen(nullptr, path);
    return dvFindByDbPath(path);
}
