// The two-list selection dialog: items move from the available list (100)
// to the ordered selected list (101). The handlers also serve other dialogs
// and wizard pages that host the same controls.
#include "foundation/sel.h"
#include <string>
#include "foundation/dlist.h"
#include "foundation/wnd.h"

namespace {
// Moves strings between two list boxes and returns the chosen ones, in order, as one delimited
// block. msPick runs the whole dialog: it fills g_ms, and the dialog procedure passes its messages
// to msInit and msOnCommand. Other hosts call those two directly and may use msPreset and msReset
// around them. g_ms is the single shared state, so only one selection can be in progress at a
// time, and its delimiter must still be the right one when msGetSelected joins the items.
enum { kAvail = 100, kSel = 101, kRemove = 103, kSelAll = 104, kRemoveAll = 105, kUp = 200, kDown = 201,
       kSortUp = 210, kSortDown = 211 };

// The pointers are borrowed from the caller. selected is the address of the caller's handle, whose
// block is replaced on OK.
struct MsState {
    const char* title = nullptr;
    GmHandle source = nullptr;
    GmHandle* selected = nullptr;
    char delim = '\n';
};
MsState g_ms;

void enableButtons(HWND dlg, bool on)
{
    for (int16_t id : {kRemove, kRemoveAll, kUp, kDown}) dlgEnableItem(dlg, id, on);
}

std::string selText(HWND list)
{
    GmHandle h = lbGetSelText(list);
    GmLock<char> p(h);
    std::string s = p ? p.get() : "";
    gmFree(h);
    return s;
}

// One click moves the item across. Text already in the selected list stays where it is, so that
// list gains no duplicates. Setting the selection by message sends no LBN_SELCHANGE, so this does
// not trigger itself.
void onAvailChange(HWND dlg)
{
    HWND avail = GetDlgItem(dlg, kAvail);
    HWND sel = GetDlgItem(dlg, kSel);
    std::string text = selText(avail);
    if (text.empty() || lbHasString(dlg, kSel, text.c_str())) return;
    int32_t at = lbAddString(sel, text.c_str());
    SendMessageA(sel, LB_SETCURSEL, at, 0);
    enableButtons(dlg, true);
    lbDeleteSel(avail);
}

void onRemove(HWND dlg)
{
    HWND avail = GetDlgItem(dlg, kAvail);
    HWND sel = GetDlgItem(dlg, kSel);
    int32_t i = lbGetSelIndex(sel);
    if (i < 0) return;
    std::string text = selText(sel);
    // An item the available list already shows is not added again; it only leaves the selected
    // list.
    if (!text.empty() && !lbHasString(dlg, kAvail, text.c_str())) {
        int32_t at = lbAddString(avail, text.c_str());
        SendMessageA(avail, LB_SETCURSEL, at, 0);
    }
    lbDeleteSelEx(sel, true);
    if (lbGetCount(sel) == 0) enableButtons(dlg, false);
}

void fillFromSource(HWND list)
{
    lbReset(list);
    lbFill(list, g_ms.source, g_ms.delim);
}
}  // namespace

void msPreset(char delim, GmHandle* selected)
{
    g_ms.delim = delim;
    g_ms.selected = selected;
}

// The delimiter is kept, so msGetSelected still joins with it after a reset.
void msReset()
{
    g_ms.source = nullptr;
    g_ms.selected = nullptr;
}

void msInit(HWND dlg, const char* title, GmHandle source, GmHandle selected, char delim)
{
    g_ms.source = source;
    g_ms.delim = delim;
    if (title && *title) SetWindowTextA(dlg, title);
    HWND avail = GetDlgItem(dlg, kAvail);
    HWND sel = GetDlgItem(dlg, kSel);
    lbReset(avail);
    lbReset(sel);
    lbFill(avail, source, delim);
    lbFill(sel, selected, delim);
    // What is already selected is taken out of the available side: source a, b, c with b selected
    // leaves a, c.
    lbRemoveListed(avail, selected, delim);
    // These buttons act on the selected list, so they stay off until an item there is clicked or
    // one is moved in.
    enableButtons(dlg, false);
}

void msOnCommand(HWND dlg, WPARAM command, GmHandle source, GmHandle* selected)
{
    // Stored first because the select-all and remove-all cases refill from g_ms.source.
    g_ms.source = source;
    HWND avail = GetDlgItem(dlg, kAvail);
    HWND sel = GetDlgItem(dlg, kSel);
    switch (LOWORD(command)) {
    case kAvail:
        if (HIWORD(command) == LBN_SELCHANGE) onAvailChange(dlg);
        break;
    case kSel:
        if (HIWORD(command) == LBN_SELCHANGE) enableButtons(dlg, true);
        break;
    case kRemove:
        onRemove(dlg);
        break;
    case kSelAll:
        // The selected list becomes the source in source order, so an order the user had arranged
        // is lost.
        fillFromSource(sel);
        SendMessageA(sel, LB_SETCURSEL, 0, 0);
        enableButtons(dlg, true);
        lbReset(avail);
        break;
    case kRemoveAll:
        lbReset(sel);
        enableButtons(dlg, false);
        fillFromSource(avail);
        SendMessageA(avail, LB_SETCURSEL, 0, 0);
        break;
    case kUp:
        lbMoveSelUp(sel);
        break;
    case kDown:
        lbMoveSelDown(sel);
        break;
    case kSortUp:
        lbSortItems(sel, true);
        break;
    case kSortDown:
        lbSortItems(sel, false);
        break;
    case IDOK:
        // The old block is freed before its handle is replaced, so the caller must hold no other
        // copy of it. A host passing null collects the result itself with msGetSelected.
        if (selected) {
            gmFree(*selected);
            *selected = msGetSelected(dlg);
        }
        break;
    }
}

GmHandle msGetSelected(HWND dlg)
{
    return lbGetAllItems(dlg, kSel, g_ms.delim);
}

namespace {
INT_PTR CALLBACK msDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        msInit(dlg, g_ms.title, g_ms.source, g_ms.selected ? *g_ms.selected : nullptr, g_ms.delim);
        return TRUE;
    case WM_COMMAND:
        // Cancel leaves before msOnCommand, so the caller's handle keeps its old block.
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        msOnCommand(dlg, wp, g_ms.source, g_ms.selected);
        if (LOWORD(wp) == IDOK) EndDialog(dlg, 1);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int msPick(HWND owner, const char* title, GmHandle source, char delim, bool sorted, GmHandle* selected)
{
    g_ms = MsState();
    g_ms.title = title;
    g_ms.source = source;
    g_ms.selected = selected;
    g_ms.delim = delim;
    HINSTANCE inst = owner ? wndGetInstance(owner) : nullptr;
    if (!inst) inst = GetModuleHandleA(nullptr);
    // The sorted flag picks the dialog template. A dialog that cannot be created does not return
    // 1, so it counts as cancelled.
    INT_PTR r = DialogBoxParamA(inst, sorted ? "multiselsort" : "multisel", owner, msDlgProc, 0);
    // Drops the pointers to the caller's variables, which may not outlive this call.
    g_ms = MsState();
    return r == 1 ? 1 : 0;
}
