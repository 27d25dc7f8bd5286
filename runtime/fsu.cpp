// The form set-up tool: opening a form in set-up mode, finishing and
// ending it, the set-up menu's states and the text merge's tool commands.
#include "runtime/fsu.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/mnu.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "model/frm.h"
#include "rtcommands/mtxdlg.h"
#include "rtcommands/mtxmerge.h"
#include "runtime/bat.h"
#include "runtime/rmwframe.h"
#include "runtime/rws.h"
#include "runtime/rwsforms.h"
#include "workspace/doc.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const char kSetupTitle[] = "Setup Zolt Form";
const char kSetupMenu[] = "zoltformsetup";
const char kFormFilter[] = "Quillvane File (*.qz)|*.qz||";
// Holds the application title from before set-up until restoreTitle puts it back. It stays an
// empty string when the title could not be read.
char gSavedTitle[256] = "";
// The frame with a set-up under way. fsuOpenForm sets it only once a page to fill has been found,
// and fsuEnd clears it; while it is null, fsuEnd does nothing.
HWND gFrame = nullptr;

bool formLive(HWND w) { return w && IsWindow(w); }

// MDI documents are child windows of the frame's MDICLIENT window, so one child there is proof of
// an open form. A null frame, or a frame without a client window, counts as having none open.
bool anyFormOpen(HWND frame)
{
    HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
    return client && GetWindow(client, GW_CHILD) != nullptr;
}

// The menu the frame's class names ("Zolt" when the class gives none).
void restoreMenu(HWND frame)
{
    const char* name = reinterpret_cast<const char*>(GetClassLongPtrA(frame, GCLP_MENUNAME));
    // GCLP_MENUNAME may give an integer resource id in place of a string pointer. The
    // IS_INTRESOURCE test must come before name[0], which would otherwise read from an address
    // that is only a number.
    if (!name || IS_INTRESOURCE(name) || !name[0]) name = "Zolt";
    mnuReplaceMenu(frame, name);
    DrawMenuBar(frame);
}

void restoreTitle(HWND frame)
{
    // The application title goes back even when the frame is gone; only the window text needs a
    // live window.
    mwSetAppTitle(gSavedTitle);
    if (formLive(frame)) SetWindowTextA(frame, gSavedTitle);
}

// Writes *found only when it answers true; the object is the first one in page order.
bool holdsUserObject(GmHandle page, GmHandle* found)
{
    const std::vector<GmHandle> all = fsuUserObjects(page);
    if (all.empty()) return false;
    *found = all.front();
    return true;
}

// Declared ahead because gDialog starts out pointing to it; the body stands with its dialog
// procedure at the end.
bool realDialog(HWND owner, FsuFinishChoice* c);
FsuFinishDialogFn gDialog = realDialog;
}  // namespace

// Null puts realDialog back. The procedure used until now is returned, so a caller can set it
// again afterwards.
FsuFinishDialogFn fsuSetFinishDialog(FsuFinishDialogFn fn)
{
    FsuFinishDialogFn old = gDialog;
    gDialog = fn ? fn : realDialog;
    return old;
}

// A null page gives an empty list. The handles are borrowed: they belong to the page and are of no
// use once it is unloaded.
std::vector<GmHandle> fsuUserObjects(GmHandle page)
{
    std::vector<GmHandle> out;
    // The page list runs through `next`; a tree walk from an object covers
    // only that object's own members and attached objects.
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h))
        obWalkTree(h, true, [&](GmHandle o) {
            if (obGetType(o) == kObtUserObject) out.push_back(o);
            // False lets the walk go on, so that one tree can add several user objects.
            return false;
        });
    return out;
}

// Only choice 1 needs a name. The dialog checks before it closes and fsuFinish checks again,
// because a procedure set through fsuSetFinishDialog need not check at all.
const char* fsuCheckChoice(const FsuFinishChoice& c)
{
    if (c.choice == 1 && !c.path[0]) return "Please specify a file name to save to.";
    return nullptr;
}

int fsuFindSetupPage(HWND page, int current, GmHandle* obj)
{
    if (obj) *obj = nullptr;
    GmHandle form = wsGetForm(page);
    const int n = wsGetPageCount(page);
    // Without a form the loop never starts and the answer is -1.
    for (int i = 0; form && i < n; ++i) {
        bool loadedHere = false;
        // The page on show comes from the window, the others from the form's page table. Null
        // means that the page must be loaded first, and loadedHere remembers that this search did
        // it.
        GmHandle p = i == wsGetCurPageIndex(page) ? wsGetCurPage(page) : pgdGetPage(frmGetPgd(form), i);
        if (!p) {
            p = wsGetPage(page, static_cast<int16_t>(i));
            loadedHere = p != nullptr;
        }
        GmHandle found = nullptr;
        const bool has = p && holdsUserObject(p, &found);
        // The unloading has to wait until holdsUserObject has looked at the page, and has to come
        // before the return below, or a page loaded just for the search would stay in memory.
        if (loadedHere && i != current) frmUnloadPage(wsGetState(page), i);
        if (has) {
            // Only an object of the current page is handed out, since another page may just have
            // been unloaded. With current 0 and the first user object on page 2, the answer is 2
            // and *obj is null.
            if (obj) *obj = i == current ? found : nullptr;
            return i;
        }
    }
    return -1;
}

// Title and menu change before the form is opened. Each way out other than the successful return
// therefore runs down to restoreMenu and restoreTitle at the end.
HWND fsuOpenForm(HWND frame, const char* path)
{
    if (!mwGetAppTitle(gSavedTitle, sizeof gSavedTitle)) gSavedTitle[0] = 0;
    mwSetAppTitle(kSetupTitle);
    SetWindowTextA(frame, kSetupTitle);
    mnuReplaceMenu(frame, kSetupMenu);
    DrawMenuBar(frame);
    HWND doc = rwsOpenNew(frame, path, 0, 0);
    HWND page = formLive(doc) ? docGetView(doc) : nullptr;
    if (page) {
        const int cur = wsGetCurPageIndex(page);
        const int at = fsuFindSetupPage(page, cur, nullptr);
        if (at >= 0) {
            // The page is turned before fsuInstallProc changes the window's procedure, and only
            // when the objects are not on the page already showing.
            if (at != cur) rwsTurnPageTo(page, static_cast<int16_t>(at), false, false);
            fsuInstallProc(page);
            // Set together with the set-up state below: fsuEnd needs both, or it returns without
            // restoring anything.
            gFrame = frame;
            rmwSetSetupState(frame, 1);
            rmwSetToolMode(frame, page, kFsuMode);
            return page;
        }
        msgMessage(frame, "This form does not require user setup.  Will be closed.", MB_OK | MB_ICONINFORMATION);
        // The message box runs its own message loop, so the document may have been closed
        // meanwhile and is tested again.
        if (formLive(doc)) {
            // Clearing the mark first means that closing finds no changes to save.
            wsClearModified(page);
            docClose(doc);
        }
    }
    restoreMenu(frame);
    restoreTitle(frame);
    return nullptr;
}

int fsuOpen(HWND frame)
{
    if (anyFormOpen(frame)) {
        msgError(frame, "Please close all the opened forms first, then reselect the command to setup a form.");
        return 0;
    }
    char path[kFlPathMax] = "";
    char filter[sizeof kFormFilter];
    // flFilterFromBars works on a writable buffer, so it gets a copy and the constant keeps its
    // bars for the next call.
    memcpy(filter, kFormFilter, sizeof filter);
    flFilterFromBars(filter);
    if (!flOpenDialog(frame, "Open a Form to Set Up", path, "qz", filter)) return 0;
    // 1 means that set-up has started. A cancelled dialog and a form without user objects both
    // give 0.
    return fsuOpenForm(frame, path) ? 1 : 0;
}

void fsuEnd(HWND page, bool)
{
    HWND frame = gFrame;
    // Makes a repeated call harmless: once the set-up has ended, gFrame is null and a further
    // call, such as the one in the page window's close handling, stops here.
    if (!formLive(frame) || !rmwIsSetupState(frame)) return;
    restoreTitle(frame);
    rmwResetTools(frame);
    rmwSetSetupState(frame, 0);
    restoreMenu(frame);
    gFrame = nullptr;
    if (!formLive(page)) return;
    // Closing comes last, after the window has its own base procedure back and the modified mark
    // is gone. What should be kept must have been saved before fsuEnd is called.
    fsuRestoreBase(page);
    wsClearModified(page);
    if (HWND doc = wsGetDocWnd(page)) docClose(doc);
}

bool fsuFinish(HWND page)
{
    if (!formLive(page)) return false;
    // A mode still running is ended first, before the form is asked whether it was modified.
    SendMessageA(page, kWsMsgEndMode, 0, 0);
    if (!wsIsModified(page)) {
        msgMessage(page, "Nothing changed.  Setup is closing.", MB_OK | MB_ICONINFORMATION);
        fsuEnd(page, false);
        return true;
    }
    // Asks again after a missing name or a failed save, starting each round from the form's file
    // name. "Don't finish yet" returns false and set-up goes on. Choice 2 passes both save lines
    // and reaches the break, so fsuEnd then drops the changes.
    for (;;) {
        FsuFinishChoice c = {0, ""};
        wsGetFileName(page, c.path);
        if (!gDialog(page, &c) || c.choice < 0) return false;
        if (const char* problem = fsuCheckChoice(c)) {
            msgError(page, problem);
            continue;
        }
        if (c.choice == 0 && !mtxSaveForm(page, c.path, false)) continue;
        if (c.choice == 1 && !mtxSaveForm(page, c.path, true)) continue;
        break;
    }
    fsuEnd(page, false);
    return true;
}

// A popup is recognised by the command id of its first item. With 200 first, only that item is
// grayed. With 460 first and five items, items 0 to 3 are grayed and item 4 is enabled; with 464
// first, all are grayed.
void fsuInitMenu(HWND frame, HMENU popup)
{
    if (!popup || !rmwIsSetupState(frame)) return;
    const UINT first = GetMenuItemID(popup, 0);
    const int n = GetMenuItemCount(popup);
    switch (first) {
    case 200:
        for (int i = 0; i < n; ++i) EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (i == 0 ? MF_GRAYED : MF_ENABLED));
        break;
    case 460:
    case 464:
        for (int i = 0; i < n; ++i) {
            const bool last = first == 460 && i == n - 1;
            EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (last ? MF_ENABLED : MF_GRAYED));
        }
        break;
    default: break;
    }
}

int fsuToolCommand(HWND frame, int command)
{
    switch (command) {
    case 9321: msgMessage(frame, "Not implemented yet.", MB_OK | MB_ICONINFORMATION); return 0;
    case 9322:
    case 9323:
        if (anyFormOpen(frame)) {
            msgError(frame, "Please close all the opened forms first, then reselect the command to setup text merge.");
            return 0;
        }
        return (command == 9322 ? mtxShowSetupDlg(frame) : mtxShowRunDlg(frame)) ? 1 : 0;
    case 9324: {
        // Static, so the path chosen last is still in the buffer when the command is used again.
        static char path[MAX_PATH] = "";
        // batRunFile reports success as 0, which becomes 1 here. It is not called when no file was
        // chosen.
        return mtxAskBatchFile(frame, path) && batRunFile(frame, path) == 0 ? 1 : 0;
    }
    default: return 0;
    }
}

namespace {
INT_PTR CALLBACK finishProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, which is why that case takes the choice
    // from lp.
    FsuFinishChoice* c = reinterpret_cast<FsuFinishChoice*>(GetWindowLongPtrA(dlg, DWLP_USER));
    auto showName = [dlg](bool on) {
        for (int id : {110, 111, 112}) ShowWindow(GetDlgItem(dlg, id), on ? SW_SHOW : SW_HIDE);
    };
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        CheckRadioButton(dlg, 100, 102, 100);
        SetDlgItemTextA(dlg, 110, reinterpret_cast<FsuFinishChoice*>(lp)->path);
        showName(false);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 100:
        case 101:
        // The three radio buttons share this case: the name controls 110 to 112 show only while
        // 101 is checked.
        case 102: showName(IsDlgButtonChecked(dlg, 101) == BST_CHECKED); return TRUE;
        case 111: {
            char path[kFlPathMax] = "";
            GetDlgItemTextA(dlg, 110, path, sizeof path);
            char filter[sizeof kFormFilter];
            memcpy(filter, kFormFilter, sizeof filter);
            flFilterFromBars(filter);
            if (flSaveDialog(dlg, "Save to", path, "qz", filter)) SetDlgItemTextA(dlg, 110, path);
            return TRUE;
        }
        case IDOK:
            c->choice = IsDlgButtonChecked(dlg, 101) == BST_CHECKED ? 1 : IsDlgButtonChecked(dlg, 102) == BST_CHECKED ? 2 : 0;
            // The path is overwritten for choice 1 only; otherwise it remains the form's file name
            // that fsuFinish put in.
            if (c->choice == 1) GetDlgItemTextA(dlg, 110, c->path, sizeof c->path);
            if (const char* problem = fsuCheckChoice(*c)) {
                msgError(dlg, problem);
                // Returning without EndDialog keeps the dialog open, so the name can be corrected.
                return TRUE;
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            c->choice = -1;
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

bool realDialog(HWND owner, FsuFinishChoice* c)
{
    // DialogBoxParamA gives -1 when the dialog cannot be made. That counts as false, like Cancel,
    // so the set-up stays open.
    return DialogBoxParamA(GetModuleHandleA(nullptr), "fs_finish", owner, finishProc, reinterpret_cast<LPARAM>(c)) ==
           IDOK;
}
}  // namespace
