// The tab-order dialog.
#include "designer/taborder.h"
#include <cstring>
#include <string>
#include <vector>
#include "foundation/msg.h"
#include "workspace/shuf.h"

namespace {
// Runs a modal dialog in which the user reorders the entries of a delimited list held in a global
// block. tabOrderDialog checks the list, puts the arguments on its stack and passes their address
// to the dialog procedure, which keeps it in DWLP_USER for the command handlers. The shuf helpers
// do the list work: an entry is first held, then inserted before or after the selection. The names
// block is rewritten only on OK; the use-default choice reports through its own flag.
struct TabArgs {
    const char* title;
    GmHandle names;
    char delim;
    const char* defaults;
    int* useDefault;
    int opened;   // entries when the dialog opened
};

TabArgs* argsOf(HWND dlg) { return reinterpret_cast<TabArgs*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

// The selection stays at its index; the last entry of the list as it was
// opened moves it to the new last entry.
bool onMove(HWND dlg)
{
    // The comparison is with the count taken at opening, not the current one. With 5 entries at
    // opening, index 4 passes the list's count, while index 2 passes 2.
    const TabArgs* a = argsOf(dlg);
    const int sel = shufSelected(dlg);
    const bool wasLast = a && sel == a->opened - 1;
    return shufHoldSelected(dlg, wasLast ? shufCount(dlg) : sel);
}

void onTabOk(HWND dlg, const TabArgs* a)
{
    // If the list cannot be stored the dialog stays open, so a result of 1 from OK means the block
    // was written.
    if (shufStoreList(dlg, a->names, a->delim)) EndDialog(dlg, 1);
}

void onTabInit(HWND dlg, TabArgs* a)
{
    // Stored before anything else, because the command handlers find the arguments only through
    // this slot; until then argsOf yields null.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(a));
    if (a->title) SetWindowTextA(dlg, a->title);
    {
        GmLock<char> p(a->names);
        if (p) shufFillList(dlg, p.get(), gmSize(a->names), a->delim);
    }
    // Counted after the fill, since onMove compares against it.
    a->opened = shufCount(dlg);
    EnableWindow(GetDlgItem(dlg, kTabLoadDefault), a->defaults != nullptr);
    shufUpdateButtons(dlg);
}

void onTabCommand(HWND dlg, int id, int code)
{
    TabArgs* a = argsOf(dlg);
    switch (id) {
    case kShufList:
        if (code == LBN_SELCHANGE) shufUpdateButtons(dlg);
        return;
    case kShufMove: onMove(dlg); break;
    case kShufInsertBefore: shufInsertHeld(dlg, false); break;
    case kShufInsertAfter: shufInsertHeld(dlg, true); break;
    case kShufMoveUp: {
        const int sel = shufSelected(dlg);
        // The first entry has nowhere to go, and a missing selection is below zero as well.
        if (sel <= 0) break;
        if (onMove(dlg)) {
            // From A B C with B (1) held, the list is A C; selecting 0 and inserting before it
            // gives B A C.
            SendMessageA(shufList(dlg), LB_SETCURSEL, sel - 1, 0);
            shufInsertHeld(dlg, false);
        }
        break;
    }
    case kShufMoveDown: {
        const int sel = shufSelected(dlg);
        if (sel < 0 || sel >= shufCount(dlg) - 1) break;
        if (onMove(dlg)) {
            // The entry below has slid into index sel. With B held out of A B C, index 1 is now C,
            // and inserting after it gives A C B.
            SendMessageA(shufList(dlg), LB_SETCURSEL, sel, 0);
            shufInsertHeld(dlg, true);
        }
        break;
    }
    case kTabLoadDefault:
        if (a && a->defaults) {
            shufFillList(dlg, a->defaults, strlen(a->defaults), a->delim);
            // The default order replaces the whole list, so a name still held from the old one is
            // dropped.
            SetDlgItemTextA(dlg, kShufHeld, "");
        }
        break;
    case kTabUseDefault:
        if (msgMessage(dlg, "Use default tab order (by position)?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            // The names block is left untouched here and the result is 1 as for OK, so a caller
            // must look at this flag to tell the two apart.
            if (a && a->useDefault) *a->useDefault = 1;
            EndDialog(dlg, 1);
            return;
        }
        break;
    case IDOK:
        // OK is ignored while an entry is held, as storing the list then would lose that name.
        if (a && !shufHolding(dlg)) onTabOk(dlg, a);
        return;
    case IDCANCEL: EndDialog(dlg, 0); return;
    default: return;
    }
    shufUpdateButtons(dlg);
}

INT_PTR CALLBACK tabDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onTabInit(dlg, reinterpret_cast<TabArgs*>(lp)); return TRUE;
    case WM_COMMAND: onTabCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int tabOrderDialog(HWND owner, const char* title, GmHandle names, char delim, const char* defaults,
                   int* useDefault)
{
    if (useDefault) *useDefault = 0;
    if (!names) return 0;
    {
        // The lock lasts only for this check; the dialog locks the same block again and rewrites
        // it on OK.
        GmLock<char> p(names);
        if (!p || shufSplit(p.get(), gmSize(names), delim).empty()) return 0;
    }
    // The structure can live on the stack because DialogBoxParamA returns only after the dialog
    // has ended.
    TabArgs a = {title, names, delim, defaults, useDefault, 0};
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                           : GetModuleHandleA(nullptr);
    const INT_PTR rc = DialogBoxParamA(inst, "shuffle_flds", owner, tabDlgProc, reinterpret_cast<LPARAM>(&a));
    return rc < 0 ? -1 : static_cast<int>(rc);
}
