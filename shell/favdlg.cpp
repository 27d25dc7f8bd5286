// The favourites chooser "selfavo" and the operations it shares with the
// page template chooser: adding, dropping, deleting and missing files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "workspace/docframe.h"
#include "shell/fav.h"
#include "shell/fdlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/qzfhdr.h"
#include "store/olb.h"
#include "store/olbsave.h"
#include "workspace/wspage.h"

// Runs the modal chooser over the library that favOpen holds and posts the picked path to the
// frame. Adding refills the list box from the library, deleting takes the entry out of both, and
// showName then brings the path line and the OK button up to date. The pick travels through
// g_chosen, which choose fills before it ends the dialog and favRun reads afterwards. The add,
// drop and missing-file functions take the library and the list's id as parameters.
int favGetCommand();

namespace {
enum { kIdList = 101, kIdPath = 102, kIdAddCurrent = 109, kIdAddFile = 110, kIdDelete = 111, kIdHelp = 130 };
const char kPrompt[] = "Give the file a short name";
// Empty means nothing was picked. It is static because it must outlive the dialog.
char g_chosen[kFlPathMax] = "";

// The selected entry's name; false without a selection.
bool selectedName(HWND dlg, int listId, char* name)
{
    HWND list = GetDlgItem(dlg, listId);
    LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    name[0] = 0;
    // LB_GETTEXT has no size limit of its own, so the length is checked first: callers pass 32
    // bytes, room for 31 characters and the NUL.
    if (sel == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, sel, 0) >= 32) return false;
    SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(name));
    return name[0] != 0;
}

// The record read for the selection belongs to this function and is freed on success and failure
// alike; path is empty when false is returned.
bool selectedPath(HWND dlg, GmHandle lib, char* path)
{
    path[0] = 0;
    GmHandle record = olbReadSelected(GetDlgItem(dlg, kIdList), lib);
    bool ok = record && favRecordPath(record, path);
    gmFree(record);
    return ok;
}

// Resetting the list also drops the selection, so callers select again or call showName
// afterwards.
void refill(HWND dlg, GmHandle lib, int listId)
{
    HWND list = GetDlgItem(dlg, listId);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    olbFillListBoxLib(list, lib);
}

// A damaged record shows an empty path, yet OK stays enabled: the button depends on the selection
// alone.
void showName(HWND dlg, GmHandle lib)
{
    char path[kFlPathMax];
    bool any = selectedPath(dlg, lib, path);
    SetDlgItemTextA(dlg, kIdPath, any ? path : "");
    EnableWindow(GetDlgItem(dlg, IDOK), SendDlgItemMessageA(dlg, kIdList, LB_GETCURSEL, 0, 0) != LB_ERR);
}

// The dialog ends with IDOK even when nothing is selected; the empty g_chosen then makes favRun
// return 0.
void choose(HWND dlg, GmHandle lib)
{
    g_chosen[0] = 0;
    if (SendDlgItemMessageA(dlg, kIdList, LB_GETCURSEL, 0, 0) == LB_ERR) {
        bool empty = SendDlgItemMessageA(dlg, kIdList, LB_GETCOUNT, 0, 0) <= 0;
        msgMessage(dlg, empty ? "Nothing to select." : "Nothing selected.", MB_OK | MB_ICONINFORMATION);
    } else {
        selectedPath(dlg, lib, g_chosen);
    }
    EndDialog(dlg, IDOK);
}

void addCurrent(HWND dlg, GmHandle lib)
{
    char path[kFlPathMax] = "";
    HWND view = mwGetActiveWs();
    if (!view || !wsGetFileName(view, path) || !path[0]) {
        msgWarning(dlg, "You must save the current form before you can store it as a favorite.");
        return;
    }
    favAddFile(dlg, lib, path, kPrompt, kIdList);
}

void remove(HWND dlg, GmHandle lib)
{
    char name[32];
    if (!selectedName(dlg, kIdList, name)) return;
    char text[128];
    // The wording takes 58 characters and the name at most 31, so 89 and the NUL fit the 128
    // bytes.
    snprintf(text, sizeof text, "Are you sure you want to remove \r\n %s \r\nfrom the collection?", name);
    if (msgMessage(dlg, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    olbDeleteObj(dlg, lib, name);
    HWND list = GetDlgItem(dlg, kIdList);
    LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // The library entry is gone by now; taking out the one row saves a refill and keeps the list
    // in step.
    if (sel != LB_ERR) SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    showName(dlg, lib);
}

// The list's former window procedure. listProc passes on what it doesn't handle, and WM_DESTROY
// puts it back.
WNDPROC g_listBase = nullptr;

// The Delete key in the list deletes too.
LRESULT CALLBACK listProc(HWND list, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_KEYDOWN && wp == VK_DELETE) {
        // Posted, not sent, so that the question box and the removal run after the list has
        // finished with the key message.
        PostMessageA(GetParent(list), WM_COMMAND, kIdDelete, 0);
        return 0;
    }
    return CallWindowProcA(g_listBase, list, msg, wp, lp);
}

INT_PTR CALLBACK favProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    GmHandle lib = favGetLib();
    switch (msg) {
    case WM_INITDIALOG:
        g_listBase = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(GetDlgItem(dlg, kIdList), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc)));
        // The missing-file question comes before the list is filled. favCheckMissing refills only
        // when it found something, hence the refill that follows.
        favCheckMissing(dlg, lib, kIdList, "Favorite");
        refill(dlg, lib, kIdList);
        showName(dlg, lib);
        wndCenterOnScreen(dlg);
        return TRUE;
    case WM_DROPFILES: favDropFiles(dlg, lib, reinterpret_cast<HDROP>(wp), kIdList, kPrompt); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kIdList:
            if (HIWORD(wp) == LBN_SELCHANGE) showName(dlg, lib);
            if (HIWORD(wp) == LBN_DBLCLK) choose(dlg, lib);
            return TRUE;
        case IDOK: choose(dlg, lib); return TRUE;
        case kIdAddCurrent: addCurrent(dlg, lib); return TRUE;
        case kIdAddFile: favAddByDialog(dlg, lib, kIdList, "Select a file to add to favorite", kPrompt); return TRUE;
        case kIdDelete: remove(dlg, lib); return TRUE;
        case kIdHelp: hlpShowKeyword(dlg, "Favorite"); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY:
        // The dialog gets WM_DESTROY before its children are destroyed, so the list still exists
        // and can take its old procedure back.
        if (g_listBase)
            SetWindowLongPtrA(GetDlgItem(dlg, kIdList), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listBase));
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

// Returns 1 only when the command was posted; a closed library, a cancelled dialog, an empty pick
// or a failed allocation or post gives 0.
int favRun(HWND frame)
{
    if (!favGetLib()) return 0;
    g_chosen[0] = 0;
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "selfavo", frame, favProc, 0);
    if (r != IDOK || !g_chosen[0]) return 0;
    GmHandle block = gmFromStr(g_chosen);
    if (!block) return 0;
    // The frame handles the posted message later, so the path travels in its own block, which is
    // no longer freed here once the post succeeds. The command is the one given to favOpen.
    if (!PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(favGetCommand()), reinterpret_cast<LPARAM>(block))) {
        gmFree(block);
        return 0;
    }
    return 1;
}

bool favAddFile(HWND dlg, GmHandle lib, const char* path, const char* prompt, int listId)
{
    GmHandle record = gmPrefixFromStr(path);
    if (!record) return false;
    char name[kFlPathMax];
    char folder[kFlPathMax];
    flSplitDirName(path, folder, name);
    // The suggested name is the file name up to its last dot, at most 31 characters: "Letter.qz"
    // suggests "Letter".
    if (char* dot = strrchr(name, '.')) *dot = 0;
    name[31] = 0;
    int r = olbSaveObjAs(dlg, prompt, lib, record, name);
    gmFree(record);
    // Any result but 1 leaves the list and its selection as they were.
    if (r != 1) return false;
    refill(dlg, lib, listId);
    HWND list = GetDlgItem(dlg, listId);
    // -1 searches from the top; the refill dropped the selection, so the entry is found again by
    // its name.
    LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    if (at != LB_ERR) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    showName(dlg, lib);
    return true;
}

// The buffer starts with the active document's path and comes back with the chosen one.
bool favAddByDialog(HWND dlg, GmHandle lib, int listId, const char* title, const char* prompt)
{
    char path[kFlPathMax] = "";
    if (HWND view = mwGetActiveWs()) wsGetFileName(view, path);
    if (!fdlgOpenForm(dlg, title, path)) return false;
    return favAddFile(dlg, lib, path, prompt, listId);
}

// Each file is handled by itself: a refused one gets a message and the loop goes on. DragFinish
// releases the drop handle after the last query, so the caller must not use it again.
void favDropFiles(HWND dlg, GmHandle lib, HDROP drop, int listId, const char* prompt)
{
    if (!drop) return;
    const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<char> name(kFavDropNameMax + 1);
    for (UINT i = 0; i < n; ++i) {
        // The length leaves out the NUL, so names up to 519 fit the 520 given to the query. One
        // that fits there but not in kFlPathMax is still fetched, so that the message can show it.
        const UINT len = DragQueryFileA(drop, i, nullptr, 0);
        if (len == 0) continue;
        if (len < kFavDropNameMax) DragQueryFileA(drop, i, name.data(), kFavDropNameMax);
        if (len < kFavDropNameMax && len < kFlPathMax && qzfIsForm(name.data())) {
            favAddFile(dlg, lib, name.data(), prompt, listId);
            continue;
        }
        // The name was not fetched, and the buffer may still hold the previous file's, so a fixed
        // text takes its place.
        if (len >= kFavDropNameMax) {
            name[0] = 0;
            strcpy(name.data(), "(name too long)");
        }
        std::string text = std::string("Can not add \r\n") + name.data() + " \r\nbecause it is not a Quillvane file.";
        msgError(dlg, text.c_str());
    }
    DragFinish(drop);
    showName(dlg, lib);
}

// Collects the names first and deletes after the cursor is closed, so the library doesn't change
// during the walk. The count of missing files is returned even if the user keeps them.
int favCheckMissing(HWND dlg, GmHandle lib, int listId, const char* word)
{
    std::vector<std::string> names, paths;
    GmHandle cursor = olbOpenCursor(dlg, lib);
    if (cursor) {
        int status = 0;
        char name[32];
        // The status ends the walk, not a null record; null and damaged records are passed over
        // and don't count as missing.
        for (GmHandle rec = olbCursorFirst(cursor, name, &status); !olbCursorAtEnd(status);
             rec = olbCursorNext(cursor, name, &status)) {
            char path[kFlPathMax];
            if (rec && favRecordPath(rec, path) && !flExists(path)) {
                names.push_back(name);
                paths.push_back(path);
            }
            gmFree(rec);
        }
        olbCloseCursor(dlg, &cursor);
    }
    const int missing = static_cast<int>(names.size());
    if (missing == 0) return 0;
    std::string text = std::string(word) + " file(s) not found: \r\n";
    // Nine missing files show seven paths and the "too many" line; all nine are deleted on OK.
    for (int i = 0; i < missing && i < 7; ++i) text += paths[i] + "\r\n";
    if (missing >= 8) text += ".... (too many to list)";
    text += "\r\nWant to removed them from the list?";
    if (msgMessage(dlg, text.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        for (const std::string& n : names) olbDeleteObj(dlg, lib, n.c_str());
        olbAppendObj(dlg, lib, nullptr, "");
    }
    refill(dlg, lib, listId);
    return missing;
}
