// The merge dialog: the source chosen and checked, its facts shown, the
// merge run and its outcome reported.
#include "rtdatabase/dbmergedlg.h"
#include <cstdio>
#include "foundation/dt.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dbcopy.h"
#include "rtdatabase/dbpath.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/reclistdlg.h"
#include "store/olb.h"

namespace {
// Runs a modal dialog that takes a path, checks it and merges that database into the target. The
// state of a run lives in a MergeRun on the stack of dbMergeDlg and is reached through g_merge.
// Leaving the path box, the check command, Browse and OK all go through checkPath, which replaces
// the source held; OK merges only when one is held. The source outlives the dialog window and is
// freed by dbMergeDlg.
enum { kPath = 200, kBrowse = 201, kVersion = 101, kCreated = 102, kUpdated = 103, kRecords = 104, kHelp = 250,
       kCheck = 2000, kStampStyle = 11 };

struct MergeRun {
    GmHandle target;
    GmHandle source = nullptr;   // the usable source chosen, owned
    int merged = 0;
};
// Set only while dbMergeDlg runs; the helpers here use it without a null test.
MergeRun* g_merge = nullptr;

void clearFacts(HWND dlg)
{
    for (int id : {kVersion, kCreated, kUpdated, kRecords}) SetDlgItemTextA(dlg, id, "");
}

void dropSource()
{
    olbFreeLib(g_merge->source);
    // Cleared so that the next check or the end of the dialog does not free the same handle again.
    g_merge->source = nullptr;
}

// Checks the typed path; true when it is empty or a usable source.
bool checkPath(HWND dlg)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kPath, path, sizeof path);
    // The former source goes before anything is tested, so a refused path leaves none held and OK
    // cannot merge the earlier choice.
    dropSource();
    clearFacts(dlg);
    // An empty path passes without a source, so callers that need one must test g_merge->source as
    // well.
    if (!path[0]) return true;
    char own[MAX_PATH] = "";
    olbCopyPath(g_merge->target, own);
    // Puts the user back in the path box with the text selected, so typing replaces it. A null
    // text means that no message is shown from here.
    auto refuse = [&](const char* text) {
        if (text) msgError(dlg, text);
        HWND edit = GetDlgItem(dlg, kPath);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        return false;
    };
    if (dbSamePath(path, own)) return refuse("You can not merge a file into itself.");
    // The source handle starts as a duplicate of the target's and is given the new path. It must
    // be freed on every refusal below; once accepted it belongs to g_merge.
    GmHandle src = olbDupLib(g_merge->target);
    if (!src) return false;
    olbSetPath(src, path);
    if (!flExists(path) || !olbLoadIdBlock(dlg, src)) {
        olbFreeLib(src);
        return refuse(nullptr);
    }
    if (!dbDescCompatible(g_merge->target, src, olbGetCompare(g_merge->target))) {
        olbFreeLib(src);
        return refuse("The selected database is not compatible to the current one.");
    }
    g_merge->source = src;
    char type[12] = "", version[8] = "";
    olbGetTypeVersion(src, type, version);
    SetDlgItemTextA(dlg, kVersion, version);
    LibHdr head;
    // A head that cannot be read leaves the dates and the count blank, but the source stays
    // accepted.
    if (olbReadLibHead(dlg, src, &head)) {
        char text[kDtTextMax];
        dtFormatStamp(text, static_cast<time_t>(head.created), kStampStyle);
        SetDlgItemTextA(dlg, kCreated, text);
        dtFormatStamp(text, static_cast<time_t>(head.updated), kStampStyle);
        SetDlgItemTextA(dlg, kUpdated, text);
        SetDlgItemInt(dlg, kRecords, static_cast<UINT>(head.used), TRUE);
    }
    return true;
}

void browse(HWND dlg)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kPath, path, sizeof path);
    // A refused choice opens the file dialog again with the last path; only cancelling it or an
    // accepted source ends the loop.
    for (;;) {
        if (!flOpenDialog(dlg, "Select a Database", path, "xdb", "KZ Database (*.xdb)\0*.xdb\0")) return;
        SetDlgItemTextA(dlg, kPath, path);
        if (checkPath(dlg) && g_merge->source) return;
    }
}

void onOk(HWND dlg)
{
    // Checked anew because the focus handler skips its check when the focus moves to OK.
    if (!checkPath(dlg)) return;
    if (!g_merge->source) {
        msgMessage(dlg, "Please select the database to be merged.", MB_OK | MB_ICONINFORMATION);
        SetFocus(GetDlgItem(dlg, kPath));
        return;
    }
    GmHandle dups = nullptr;
    int32_t n = 0;
    const int code = dbMergeDb(dlg, g_merge->target, g_merge->source, olbGetCompare(g_merge->target), &dups, &n, 1);
    if (code == kDbMergeCancelled) {
        // The user's own answer: nothing to report, nothing merged.
        EndDialog(dlg, IDCANCEL);
        return;
    }
    if (code != kDbMergeOk) {
        msgError(dlg, "Failed to merge the databases.");
        gmFree(dups);
        return;
    }
    // Set before the report, since dbMergeDlg returns this flag and not the dialog's result.
    g_merge->merged = 1;
    if (!n) {
        msgMessage(dlg, "All the records were merged successfullly.", MB_OK | MB_ICONINFORMATION);
    } else {
        char text[120];
        snprintf(text, sizeof text, "The following %ld records were not copied because the names duplicate.",
                 static_cast<long>(n));
        // The list dialog reads the slots through this lock, so it must last until that returns;
        // the block's end releases it before dups is freed. The slots are resolved in the source,
        // which must still be held.
        GmLock<int32_t> slots(dups);
        recListDialog(dlg, "Duplicated Records", text, nullptr, g_merge->source, slots.get(), n, true);
    }
    gmFree(dups);
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK mergeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kPath:
            if (HIWORD(wp) == EN_KILLFOCUS) {
                // During EN_KILLFOCUS this is the window receiving the focus. It is null or
                // outside the dialog when the user switches elsewhere, and no check runs then.
                const HWND to = GetFocus();
                // OK checks for itself; a box the check shows takes the focus too.
                if (to && IsChild(dlg, to) && to != GetDlgItem(dlg, IDCANCEL) && to != GetDlgItem(dlg, kBrowse) &&
                    to != GetDlgItem(dlg, IDOK))
                    checkPath(dlg);
            }
            return TRUE;
        case kCheck: checkPath(dlg); return TRUE;
        case kBrowse: browse(dlg); return TRUE;
        case kHelp: hlpShowKeyword(dlg, "Merge Databases"); return TRUE;
        case IDOK: onOk(dlg); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: (void)lp; return FALSE;
    }
}
}  // namespace

int dbMergeDlg(HWND owner, GmHandle target)
{
    if (!target) return 0;
    MergeRun run{target};
    MergeRun* outer = g_merge;
    g_merge = &run;
    DialogBoxParamA(GetModuleHandleA(nullptr), "dbmerge", owner, mergeProc, 0);
    // Must come before g_merge is restored, because it frees the source of the run g_merge points
    // to.
    dropSource();
    g_merge = outer;
    return run.merged;
}
