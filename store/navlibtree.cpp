// The library tree dialog: start, grid pane, tree notifications, OK, Cancel
// and closing. The tree commands are in navlibcmd.cpp.
#include "store/navlibtree.h"
#include <commctrl.h>
#include <cstring>
#include "foundation/flpath.h"
#include "foundation/mnu.h"
#include "foundation/msg.h"
#include "store/navdlg.h"
#include "store/navlibint.h"
#include "store/navtree.h"

namespace {
// Runs the modal library tree dialog, with g_tree pointing at the state of the current run.
// Loading the tree or selecting an item leads to navLibOpenSelected, which has the client open the
// library and set the object count from which setupGrid makes the rows. Drawing and choosing also
// go through the client, by way of one shared call record. OK and Cancel both end in finish, which
// saves the tree and releases everything before the window goes.
LibTreeRun* g_tree = nullptr;

const char* const kImageNames[6] = {"nav_prj", "nav_prj", "nav_group", "nav_group", "nav_item", "nav_item_exp"};

int cellWidth(HWND list, int columns)
{
    RECT rc;
    if (!list || columns <= 0 || !GetClientRect(list, &rc)) return 32;
    // Room for the scroll bar is set aside from the start, so its appearing does not cover the
    // last column. A width of 417 with a 17 pixel bar and 4 columns gives 100.
    const int w = (rc.right - rc.left - GetSystemMetrics(SM_CXVSCROLL)) / columns;
    return w > 0 ? w : 1;
}

// Callers fill in the shared record first and read the client's answers from it afterwards.
// Without a client nothing happens.
void callClient(int code)
{
    if (g_tree->client) g_tree->client(g_tree->dlg, code, 0, &g_tree->call);
}

// Columns of equal width and ceil(objects / columns) empty rows.
void setupGrid()
{
    HWND list = g_tree->call.list;
    const int columns = g_tree->columns;
    const int w = cellWidth(list, columns);
    for (int c = 0; c < columns; ++c) {
        LVCOLUMNA col = {};
        col.mask = LVCF_WIDTH;
        col.cx = w;
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&col));
    }
    // Rounds up: 10 objects in 4 columns give 13 / 4 = 3 rows, and no objects give none.
    const int rows = columns > 0 ? (g_tree->call.objects + columns - 1) / columns : 0;
    for (int r = 0; r < rows; ++r) {
        LVITEMA it = {};
        it.mask = LVIF_TEXT;
        it.iItem = r;
        it.pszText = const_cast<char*>("");
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    }
    // Makes the list ask for the row height again.
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void emptyGrid()
{
    HWND list = g_tree->call.list;
    ListView_DeleteAllItems(list);
    while (ListView_DeleteColumn(list, 0)) {}
    // Cleared so that setupGrid makes no rows if the client sets no count for the next library.
    g_tree->call.objects = 0;
}

void onMeasure(HWND dlg, MEASUREITEMSTRUCT* mis)
{
    if (mis->CtlID != kNavIdGrid) return;
    // Asked while the dialog is still being made, too.
    HWND list = GetDlgItem(dlg, kNavIdGrid);
    // The row height equals the column width, which makes the cells square. The list is looked up
    // by id because call.list is not set until onInit; until the list can be found the height is
    // 32.
    mis->itemHeight = cellWidth(list, g_tree ? g_tree->columns : 0);
}

void onDraw(const DRAWITEMSTRUCT* dis)
{
    // The whole row is painted each time. Requests for a mere change of focus or selection are
    // passed over, since the selected cell is kept in selCol and selRow, not in the list.
    if (dis->CtlID != kNavIdGrid || !(dis->itemAction & ODA_DRAWENTIRE)) return;
    const int row = static_cast<int>(dis->itemID);
    int left = dis->rcItem.left;
    FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int c = 0; c < g_tree->columns; ++c) {
        const int w = ListView_GetColumnWidth(g_tree->call.list, c);
        RECT rc = {left, dis->rcItem.top, left + w, dis->rcItem.bottom};
        left += w;
        // Row 2, column 1 of 4 is cell 9. The last row is drawn in full, so with 10 objects the
        // client is also asked for cells 10 and 11 and must check the index.
        g_tree->call.cell = row * g_tree->columns + c;
        g_tree->call.dc = dis->hDC;
        g_tree->call.rect = rc;
        g_tree->call.selected = (c == g_tree->selCol && row == g_tree->selRow) ? 1 : 0;
        callClient(kNavClientDraw);
    }
    // The device context is good only during this message.
    g_tree->call.dc = nullptr;
}

// The cell under a point of the list's client area: false when none.
bool cellAt(POINT pt, int* col, int* row)
{
    LVHITTESTINFO hit = {};
    hit.pt = pt;
    SendMessageA(g_tree->call.list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.iItem < 0 || hit.iSubItem < 0 || hit.iSubItem >= g_tree->columns) return false;
    *col = hit.iSubItem;
    *row = hit.iItem;
    return true;
}

void onGridClick(const NMITEMACTIVATE* n)
{
    int col = -1, row = -1;
    // A click beside the cells clears the selection, and OK then returns no object.
    if (!cellAt(n->ptAction, &col, &row)) col = row = -1;
    g_tree->selCol = col;
    g_tree->selRow = row;
    // No erasing is needed, as onDraw fills the row itself.
    InvalidateRect(g_tree->call.list, nullptr, FALSE);
}

void onTreeRightClick()
{
    HWND tree = g_tree->tree;
    POINT screen;
    GetCursorPos(&screen);
    POINT pt = screen;
    ScreenToClient(tree, &pt);
    // The menu and its commands go by the selection, so it moves to the item under the pointer
    // first. With Shift down that is all that happens.
    if (HTREEITEM it = navHitTest(tree, pt)) TreeView_SelectItem(tree, it);
    if (GetKeyState(VK_SHIFT) < 0) return;
    const std::vector<NavMenuEntry> menu = navLibTreeMenu(tree, g_tree->editMode != 0, g_tree->cut != nullptr);
    std::vector<MenuItemDef> defs(menu.size());
    std::vector<int16_t> flags(menu.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        defs[i].id = static_cast<int16_t>(menu[i].id);
        strncpy(defs[i].text, menu[i].text, sizeof defs[i].text - 1);
        defs[i].text[sizeof defs[i].text - 1] = 0;
        flags[i] = menu[i].enabled ? 1 : 0;
    }
    HMENU popup = mnuCreatePopup(defs.data(), static_cast<int16_t>(defs.size()));
    if (!popup) return;
    // Enabled by position because separators share id 0; flags has one element for each entry of
    // defs, in the same order.
    mnuEnableByPos(popup, flags.data(), static_cast<int16_t>(flags.size()));
    // The choice arrives at the dialog as WM_COMMAND.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, g_tree->dlg, nullptr);
    DestroyMenu(popup);
}

LRESULT onNotify(const NMHDR* h)
{
    if (h->idFrom == kNavIdTree) {
        switch (h->code) {
        case TVN_SELCHANGEDA:
        case TVN_SELCHANGEDW:
            if (!g_tree->starting) navLibOpenSelected(g_tree);
            break;
        case NM_RCLICK: onTreeRightClick(); return TRUE;
        case TVN_DELETEITEMA:
        case TVN_DELETEITEMW: navOnDeleteItem(reinterpret_cast<const NMTREEVIEWA*>(h)); break;
        default: break;
        }
    } else if (h->idFrom == kNavIdGrid) {
        switch (h->code) {
        case NM_CLICK: onGridClick(reinterpret_cast<const NMITEMACTIVATE*>(h)); break;
        case NM_DBLCLK:
            onGridClick(reinterpret_cast<const NMITEMACTIVATE*>(h));
            // Posted, so the dialog does not end inside the list's own notification.
            PostMessageA(g_tree->dlg, WM_COMMAND, IDOK, 0);
            break;
        default: break;
        }
    }
    return 0;
}

BOOL onInit(HWND dlg)
{
    LibTreeRun* t = g_tree;
    t->dlg = dlg;
    t->tree = GetDlgItem(dlg, kNavIdTree);
    t->call = {};
    t->selCol = t->selRow = -1;
    if (navLoadImages(GetModuleHandleA(nullptr), kImageNames, &t->images))
        TreeView_SetImageList(t->tree, t->images.list, TVSIL_NORMAL);
    // Done even when loading the images failed, to match the navPopImages call in navLibClose.
    navPushImages(&t->images);
    navSetBrowseFilter("Quillvane Object Lib (*.olb)", "olb");
    // A selection made during the load would open a library before call.list is set. The flag
    // holds this back until the one call at the end.
    t->starting = true;
    // A file that does not exist yet is no failure: the dialog starts with an empty tree and
    // loadFailed stays false.
    if (!t->path.empty() && flExists(t->path.c_str())) {
        if (navLoadTree(t->tree, t->path.c_str(), false, false)) {
            TreeView_Expand(t->tree, TreeView_GetRoot(t->tree), TVE_EXPAND);
            navApplyViewState(t->tree);
        } else {
            // Closing will not overwrite this file without asking.
            t->loadFailed = true;
        }
    }
    t->starting = false;
    t->call.list = GetDlgItem(dlg, kNavIdGrid);
    t->call.columns = t->columns;
    setupGrid();
    navLibOpenSelected(t);
    return TRUE;
}

void finish(int result)
{
    // Must come before EndDialog, since it reads the tree control and may still ask the user
    // something.
    navLibClose(g_tree);
    EndDialog(g_tree->dlg, result);
}

void onOk()
{
    int index = -1;
    // Column 2 of row 1 with 4 columns is cell 6. Without a selected cell the index stays -1, the
    // same result as Cancel.
    if (g_tree->selCol >= 0 && g_tree->selRow >= 0) index = g_tree->selCol + g_tree->selRow * g_tree->columns;
    if (g_tree->client && index >= 0) {
        g_tree->call.cell = index;
        g_tree->call.chosen = nullptr;
        callClient(kNavClientGet);
        // Moved out of the call record now, because navLibClose clears that record.
        g_tree->result = g_tree->call.chosen;
        g_tree->call.chosen = nullptr;
    }
    finish(index);
}

INT_PTR CALLBACK treeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: return onInit(dlg);
    case WM_MEASUREITEM: onMeasure(dlg, reinterpret_cast<MEASUREITEMSTRUCT*>(lp)); return TRUE;
    case WM_DRAWITEM: if (g_tree) onDraw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_NOTIFY:
        // Until onInit has set dlg, messages from controls still being created are ignored.
        if (!g_tree || !g_tree->dlg) return FALSE;
        // A dialog procedure's return value only says the message was handled; the answer for the
        // control goes in here.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, onNotify(reinterpret_cast<const NMHDR*>(lp)));
        return TRUE;
    case WM_COMMAND:
        if (!g_tree || !g_tree->dlg) return FALSE;
        if (navLibTreeCommand(g_tree, LOWORD(wp))) return TRUE;
        switch (LOWORD(wp)) {
        case IDOK: onOk(); break;
        case IDCANCEL: finish(-1); break;
        case kNavIdOpenLib: navLibOpenSelected(g_tree); break;
        case kNavIdHelp: hlpShowKeyword(dlg, g_tree->help.c_str()); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

void navLibOpenSelected(LibTreeRun* t)
{
    HWND tree = t->tree;
    GmHandle node = navItemNode(tree, TreeView_GetSelection(tree));
    // Selecting a project or group changes nothing, so the library already open stays in the grid.
    if (navGetType(node) != kNavItem) return;
    char file[kFlPathMax] = "";
    if (!navGetText(node, kNavKeyFile, file, sizeof file)) {
        msgMessage(t->dlg, "No link file.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A relative name is taken from the tree file's folder. If joining fails, the name is used as
    // it stands.
    if (!flIsAbsolutePath(file)) {
        char folder[kFlPathMax], full[kFlPathMax];
        navTreeFolder(t->path.c_str(), folder);
        if (flJoinPath(full, folder, file)) strcpy(file, full);
    }
    // The client is told while libPath still names the old library; only then is the block freed.
    if (t->call.libPath) {
        callClient(kNavClientClose);
        gmFree(t->call.libPath);
        t->call.libPath = nullptr;
    }
    emptyGrid();
    t->selCol = t->selRow = -1;
    t->call.libPath = gmFromStr(file);
    // The client sets call.objects during this call, so setupGrid has to follow it.
    callClient(kNavClientOpen);
    setupGrid();
    InvalidateRect(t->call.list, nullptr, TRUE);
}

void navLibClose(LibTreeRun* t)
{
    // The order matters: the cut subtree goes back first so that it is saved too, and the nodes
    // are freed only after saving.
    navLibPutBackCut(t);
    navLibSaveOnClose(t);
    navFreeTree(navTakeTree(t->tree));
    navFreeTree(t->cut);
    t->cut = nullptr;
    t->path.clear();
    TreeView_SetImageList(t->tree, nullptr, TVSIL_NORMAL);
    navPopImages();
    navFreeImages(&t->images);
    navSetBrowseFilter(nullptr, nullptr);
    gmFree(t->call.libPath);
    t->call = {};
}

HWND navLibTreeWindow() { return g_tree ? g_tree->dlg : nullptr; }

GmHandle navLibTreeDialog(HWND owner, const char* treePath, char* lastFile, const char* helpKeyword, int editMode,
                          int columns, NavClientFn client)
{
    LibTreeRun run;
    run.path = treePath ? treePath : "";
    run.lastFile = lastFile;
    run.help = helpKeyword ? helpKeyword : "";
    run.editMode = editMode;
    // At least one column, as cell numbers are worked out from this count.
    run.columns = columns > 0 ? columns : 1;
    run.client = client;
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // Kept and restored, so a dialog started while another one runs gives the outer one its state
    // back.
    LibTreeRun* outer = g_tree;
    g_tree = &run;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "navc2", owner, treeProc, 0);
    g_tree = outer;
    // Covers Cancel, OK without a selected cell, and a dialog that could not be created.
    if (r < 0) {
        gmFree(run.result);
        return nullptr;
    }
    return run.result;
}
