// The navigation pane's dialog: creation, layout messages, tree
// notifications, menus, commands, saving and closing.
#include "runtime/navpane.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/mnu.h"
#include "foundation/msg.h"
#include "store/navdlg.h"
#include "store/navlibtree.h"
#include "store/navnode.h"
#include "store/navtree.h"

// Runs a project tree in a child dialog and turns the tree's notifications and menu commands into
// requests to the frame, changes to the tree, and saves. The state sits in the single gPane, so
// one pane exists at a time. navPaneCreate fills gPane before it makes the dialog, because onInit
// runs inside that call, and onDestroy takes it down again. Commands reach onPaneCommand, whose
// edits mark the project as changed; a successful save clears the mark, and onDestroy asks about
// it when editing is on.
const int16_t kNavPaneFrameIds[4] = {111, 936, 937, 938};

namespace {
const char kProjectFilter[] = "Project File (*.ppj)|*.ppj||";

// The frame, the ids and lastWidth keep their values after closing; the path, the cut nodes and
// dlg are cleared by onDestroy.
struct Pane {
    HWND frame = nullptr;
    HWND dlg = nullptr;
    int16_t ids[4] = {0, 0, 0, 0};
    // Empty until a load or a save has succeeded, which makes save() ask for a file name.
    std::string path;
    bool edit = false;
    bool changed = false;
    bool alive = false;
    bool dragging = false;
    // While true, a selection change opens no file. Set during loading, during the pane's own
    // commands and while the tree is emptied.
    bool loading = false;
    // Nodes taken out of the tree and owned by the pane until insertCut puts them back; the next
    // cut or closing frees them.
    GmHandle cut = nullptr;
    NavImages images = {};
    HCURSOR before = nullptr;
    int lastWidth = 0;
};
Pane gPane;

bool paneLive(HWND w) { return w && IsWindow(w); }
HWND treeOf() { return GetDlgItem(gPane.dlg, kNavPaneTree); }
HTREEITEM selection() { return TreeView_GetSelection(treeOf()); }
GmHandle selectedNode() { return navItemNode(treeOf(), selection()); }

// A slot whose id is 0 sends nothing. The message is sent, not posted, so lp may point to a
// caller's local buffer and the frame's answer is in it on return.
void sendFrame(int slot, LPARAM lp)
{
    if (gPane.ids[slot] && paneLive(gPane.frame)) SendMessageA(gPane.frame, WM_COMMAND, static_cast<WPARAM>(gPane.ids[slot]), lp);
}

GmHandle textBlock(const std::string& s) { return gmFromBytes(s.c_str(), static_cast<int32_t>(s.size() + 1)); }

void openItem(GmHandle node)
{
    if (navGetType(node) != kNavItem) return;
    char file[kFlPathMax] = "";
    if (!navGetText(node, kNavKeyFile, file, sizeof file) || !file[0]) {
        msgMessage(gPane.dlg, "No link nor commands to process.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Item names may be relative to the project, so the full path is built before it goes to the
    // frame.
    const std::string path = navPaneItemPath(gPane.path.c_str(), file);
    // The message is posted and handled after this call has returned, so the text needs a block of
    // its own. The block goes with the message; when no message can be sent it is freed here.
    GmHandle block = textBlock(path);
    if (block && gPane.ids[kNavPaneIdOpen] && paneLive(gPane.frame))
        PostMessageA(gPane.frame, WM_COMMAND, static_cast<WPARAM>(gPane.ids[kNavPaneIdOpen]),
                     reinterpret_cast<LPARAM>(block));
    else
        gmFree(block);
}

void select(HTREEITEM it)
{
    // Selecting a null item would clear the tree's selection, so a failed insertion or a click
    // beside the items leaves it as it was.
    if (it) TreeView_SelectItem(treeOf(), it);
}

// Takes the node over: it ends up in the tree under the selected item or is freed.
void insertChild(GmHandle node)
{
    HTREEITEM sel = selection();
    HTREEITEM it = node ? navInsertTree(treeOf(), node, sel, true) : nullptr;
    if (!it) {
        navFreeTree(node);
        return;
    }
    gPane.changed = true;
    select(it);
}

void cutSelected()
{
    HTREEITEM sel = selection();
    if (!sel) return;
    // Only the latest cut is kept; an earlier one that was never inserted is freed here.
    navFreeTree(gPane.cut);
    gPane.cut = navNodesOfSubtree(treeOf(), sel);
    // Deleting an item sends TVN_DELETEITEMA at once, and navOnDeleteItem would then meet nodes
    // still attached to their items. The nodes are therefore gathered first, detached second, and
    // the items deleted last.
    navDetachItems(treeOf(), sel);
    TreeView_DeleteItem(treeOf(), sel);
    gPane.changed = true;
}

void insertCut(bool after)
{
    HTREEITEM sel = selection();
    if (!sel || !gPane.cut) return;
    // The cut is given up only once it is in the tree, so a failed insertion leaves it ready for
    // another try.
    if (HTREEITEM it = navInsertNear(treeOf(), sel, gPane.cut, after)) {
        gPane.cut = nullptr;
        gPane.changed = true;
        select(it);
    }
}

// Moves the selected subtree past one sibling by taking it out and inserting it again beside that
// neighbour. Nothing happens at the end of the row or while a cut is held.
void moveSelected(bool up)
{
    HTREEITEM sel = selection();
    if (!sel || gPane.cut) return;
    HTREEITEM other = up ? TreeView_GetPrevSibling(treeOf(), sel) : TreeView_GetNextSibling(treeOf(), sel);
    if (!other) return;
    GmHandle sub = navNodesOfSubtree(treeOf(), sel);
    navDetachItems(treeOf(), sel);
    TreeView_DeleteItem(treeOf(), sel);
    // Up inserts before the neighbour and down inserts after it: with A, B, C and B selected, up
    // gives B, A, C and down gives A, C, B.
    HTREEITEM it = navInsertNear(treeOf(), other, sub, !up);
    if (!it) navFreeTree(sub);
    gPane.changed = true;
    select(it);
}

bool saveTo(const char* path, bool confirm)
{
    if (navSaveTreeFile(treeOf(), path, confirm)) {
        // Cleared on success only, so after a failed save the question at closing still comes.
        gPane.changed = false;
        return true;
    }
    if (flExists(path)) msgError(gPane.dlg, "Save tree failed.");
    return false;
}

bool saveAs()
{
    char path[kFlPathMax] = "";
    // A path that would not fit with its terminator is left out, and the dialog starts with an
    // empty name.
    if (gPane.path.size() < sizeof path) strcpy(path, gPane.path.c_str());
    // flFilterFromBars gets a writable copy, as the constant must stay unchanged; sizeof takes in
    // the terminating null.
    char filter[sizeof kProjectFilter];
    memcpy(filter, kProjectFilter, sizeof filter);
    flFilterFromBars(filter);
    if (!flSaveDialog(gPane.dlg, "Save Project", path, "ppj", filter)) return false;
    if (!saveTo(path, true)) return false;
    // The pane moves to the new file only after the save, so Cancel or a failure keeps the old
    // path.
    gPane.path = path;
    return true;
}

void save()
{
    if (gPane.path.empty()) saveAs();
    else saveTo(gPane.path.c_str(), false);
}

void openMenu()
{
    const std::vector<NavMenuEntry> rows = navLibTreeMenu(treeOf(), gPane.edit, gPane.cut != nullptr);
    std::vector<MenuItemDef> defs(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        defs[i].id = static_cast<int16_t>(rows[i].id);
        strncpy(defs[i].text, rows[i].text, sizeof defs[i].text - 1);
        // strncpy writes no terminator when the text fills the buffer, so one is set here.
        defs[i].text[sizeof defs[i].text - 1] = 0;
    }
    HMENU menu = mnuCreatePopup(defs.data(), static_cast<int16_t>(defs.size()));
    if (!menu) return;
    // The menu is built from defs in the order of rows, so index i is also the menu position to
    // grey.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id && !rows[i].enabled) EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
    POINT p;
    GetCursorPos(&p);
    mnuTrackPopup(menu, gPane.dlg, p, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    DestroyMenu(menu);
}

void onRightClick()
{
    POINT p;
    GetCursorPos(&p);
    POINT c = p;
    ScreenToClient(treeOf(), &c);
    // The item under the pointer is selected first, because the menu's rows and commands work on
    // the selection. GetCursorPos gives screen coordinates while the hit test needs the tree's
    // own.
    select(navHitTest(treeOf(), c));
    // The high bit tells that Shift is down; then the click selects and no menu opens.
    if (GetKeyState(VK_SHIFT) & 0x8000) return;
    openMenu();
}

void onBeginDrag()
{
    if (!gPane.edit) return;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HCURSOR drag = LoadCursorA(inst, "dragfile");
    LoadCursorA(inst, "nodrop");
    gPane.before = SetCursor(drag ? drag : LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    // With the mouse captured, moves and the button's release reach paneProc even when the pointer
    // has left the pane.
    SetCapture(gPane.dlg);
    gPane.dragging = true;
}

// The result is the notification's answer, which paneProc hands on through answer().
LRESULT onNotify(NMHDR* h)
{
    if (h->idFrom != kNavPaneTree) return 0;
    switch (h->code) {
    case TVN_SELCHANGEDA:
        if (!gPane.loading) openItem(navItemNode(treeOf(), reinterpret_cast<NMTREEVIEWA*>(h)->itemNew.hItem));
        return 0;
    // A nonzero answer keeps the tree from its own double-click handling, which expands or
    // collapses the item.
    case NM_DBLCLK: return gPane.alive ? 1 : 0;
    case NM_RCLICK: onRightClick(); return 1;
    case TVN_BEGINDRAGA: onBeginDrag(); return 0;
    case TVN_ENDLABELEDITA: {
        NMTVDISPINFOA* d = reinterpret_cast<NMTVDISPINFOA*>(h);
        // The text is null when label editing was cancelled; the node then keeps its name and the
        // project counts as unchanged.
        if (d->item.pszText) {
            navSetText(navItemNode(treeOf(), d->item.hItem), kNavKeyName, d->item.pszText);
            gPane.changed = true;
        }
        return 1;
    }
    case TVN_DELETEITEMA: navOnDeleteItem(reinterpret_cast<NMTREEVIEWA*>(h)); return 0;
    default: return 0;
    }
}

void properties()
{
    if (navEditNode(treeOf(), gPane.path.c_str())) gPane.changed = true;
}

void addFile()
{
    // One buffer serves the whole exchange: the frame may fill it before the dialog, navNewItem
    // receives it, and the frame gets it once more afterwards. The closing message is sent even
    // when no file was added, so the two calls stay paired.
    char buffer[261];
    memset(buffer, 0, sizeof buffer);
    sendFrame(kNavPaneIdBeforeAdd, reinterpret_cast<LPARAM>(buffer));
    const int16_t type = navGetType(selectedNode());
    if (type == kNavProject || type == kNavGroup) insertChild(navNewItem(gPane.dlg, gPane.path.c_str(), buffer));
    sendFrame(kNavPaneIdAfterAdd, reinterpret_cast<LPARAM>(buffer));
}

// Selection changes made by the pane's own commands (moves, cuts,
// insertions) open nothing: only the user's choice of an item does.
class QuietSelection {
public:
    // The former value is kept and put back, so a command that runs inside another does not end
    // the quiet early.
    QuietSelection() : was_(gPane.loading) { gPane.loading = true; }
    ~QuietSelection() { gPane.loading = was_; }
    QuietSelection(const QuietSelection&) = delete;
    QuietSelection& operator=(const QuietSelection&) = delete;

private:
    bool was_;
};

void onPaneCommand(int id, LPARAM lp)
{
    // Covers the whole command, including selection changes the tree makes by itself when items
    // are deleted. kNavCmdOpenFile still works because it calls openItem directly.
    QuietSelection quiet;
    switch (id) {
    case kNavCmdNewProject: {
        GmHandle node = navNewProject(gPane.dlg);
        HTREEITEM it = node ? navInsertTree(treeOf(), node, nullptr, false) : nullptr;
        if (!it) {
            navFreeTree(node);
            return;
        }
        gPane.changed = true;
        select(it);
        return;
    }
    case kNavCmdAddGroup: {
        const int16_t type = navGetType(selectedNode());
        if (type == kNavProject || type == kNavGroup) insertChild(navNewGroup(gPane.dlg));
        return;
    }
    case kNavCmdAddFile: addFile(); return;
    case kNavCmdDelete:
        if (navDeleteSelected(treeOf())) gPane.changed = true;
        return;
    case kNavCmdCut: cutSelected(); return;
    case kNavCmdInsertBefore: insertCut(false); return;
    case kNavCmdInsertAfter: insertCut(true); return;
    // Opens the item's file as selecting it does.
    case kNavCmdOpenFile: openItem(selectedNode()); return;
    case 4032:
        // lp carries the node to insert. A menu choice arrives with lp 0 and does nothing here.
        if (lp && navInsertTree(treeOf(), reinterpret_cast<GmHandle>(lp), nullptr, true)) gPane.changed = true;
        return;
    case kNavCmdSave:
        if (gPane.edit) save();
        return;
    case kNavCmdSaveAs:
        if (gPane.edit) saveAs();
        return;
    case 4035:
        TreeView_DeleteAllItems(treeOf());
        gPane.changed = true;
        return;
    case kNavCmdProperties: properties(); return;
    case kNavCmdClose: navCloseTreeWin(); return;
    case kNavCmdShow: navShowNode(gPane.dlg, selectedNode(), gPane.path.c_str()); return;
    case kNavCmdEditMode: gPane.edit = !gPane.edit; return;
    case kNavCmdMoveUp: moveSelected(true); return;
    case kNavCmdMoveDown: moveSelected(false); return;
    default: return;
    }
}

void placeInFrame(HWND dlg)
{
    RECT want = {0, 0, 0, 0};
    sendFrame(kNavPaneIdRect, reinterpret_cast<LPARAM>(&want));
    // The client area of a minimized frame is no measure for the pane, so it is not moved then.
    if (!paneLive(gPane.frame) || IsIconic(gPane.frame)) return;
    if (IsRectEmpty(&want)) {
        RECT c, own;
        GetClientRect(gPane.frame, &c);
        GetWindowRect(dlg, &own);
        // Without a rectangle from the frame the pane takes the left edge at full height and its
        // own width, at most the client's: 200 wide in a client of 150 becomes 150.
        const int w = own.right - own.left < c.right ? own.right - own.left : c.right;
        MoveWindow(dlg, 0, 0, w, c.bottom, TRUE);
    } else {
        MoveWindow(dlg, want.left, want.top, want.right - want.left, want.bottom - want.top, TRUE);
    }
}

void onInit(HWND dlg, const char* path)
{
    // Must come first: treeOf() reads gPane.dlg, and CreateDialogParamA has not returned the
    // window yet.
    gPane.dlg = dlg;
    gPane.dragging = false;
    static const char* const kImages[6] = {"nav_prj", "nav_prj", "nav_group", "nav_group", "nav_item", "nav_item_exp"};
    if (navLoadImages(GetModuleHandleA(nullptr), kImages, &gPane.images))
        TreeView_SetImageList(treeOf(), gPane.images.list, TVSIL_NORMAL);
    navPushImages(&gPane.images);
    if (path && path[0]) {
        gPane.loading = true;
        const bool loaded = navLoadTree(treeOf(), path, false, false) != 0;
        gPane.loading = false;
        if (loaded) {
            if (HTREEITEM root = TreeView_GetRoot(treeOf())) TreeView_Expand(treeOf(), root, TVE_EXPAND);
            // Stored only after a successful load, so a project that failed to load leaves the
            // pane without a path.
            gPane.path = path;
        }
    }
    placeInFrame(dlg);
}

// WM_DESTROY reaches the dialog while its child windows still exist, so the tree can still be
// measured, saved and emptied. Saving must come before the items are deleted, since the file is
// written from the tree.
void onDestroy(HWND dlg)
{
    RECT r;
    GetWindowRect(dlg, &r);
    gPane.lastWidth = r.right - r.left;
    if (gPane.edit && gPane.changed &&
        msgMessage(dlg, "The project has been changed. Save it?", MB_YESNO | MB_ICONQUESTION) == IDYES)
        save();
    gPane.loading = true;
    TreeView_DeleteAllItems(treeOf());
    navFreeTree(gPane.cut);
    gPane.cut = nullptr;
    gPane.path.clear();
    navPopImages();
    navFreeImages(&gPane.images);
    gPane.alive = false;
    gPane.dlg = nullptr;
    // Posted, so the window is gone when the frame reads this; the handle serves to tell which
    // window closed, not for calls on it.
    if (paneLive(gPane.frame)) PostMessageA(gPane.frame, WM_COMMAND, kNavPaneClosed, reinterpret_cast<LPARAM>(dlg));
}

// Leaves only the right edge for sizing. The other edges and corners answer HTBORDER, which starts
// no sizing, so the pane stays at the frame's left side.
LRESULT hitTest(HWND dlg, LPARAM lp)
{
    const LRESULT hit = DefWindowProcA(dlg, WM_NCHITTEST, 0, lp);
    switch (hit) {
    case HTLEFT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT: return HTBORDER;
    default: return hit;
    }
}

// A dialog procedure's return value only says whether the message was handled; the result itself
// has to go into DWLP_MSGRESULT.
INT_PTR answer(HWND dlg, LRESULT r)
{
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, r);
    return TRUE;
}

INT_PTR CALLBACK paneProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onInit(dlg, reinterpret_cast<const char*>(lp)); return FALSE;
    case WM_SIZE: {
        MoveWindow(GetDlgItem(dlg, kNavPaneTree), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        if (paneLive(gPane.frame)) SendMessageA(gPane.frame, WM_COMMAND, kNavPaneSized, reinterpret_cast<LPARAM>(dlg));
        return TRUE;
    }
    case WM_GETMINMAXINFO: {
        MINMAXINFO* m = reinterpret_cast<MINMAXINFO*>(lp);
        RECT c = {0, 0, 0, 0};
        if (paneLive(gPane.frame)) GetClientRect(gPane.frame, &c);
        m->ptMinTrackSize.x = 40;
        // An empty client area, as without a live frame, would give a maximum size of zero, so the
        // default limit stays.
        if (c.right > 0) m->ptMaxTrackSize = POINT{c.right, c.bottom};
        m->ptMaxPosition = POINT{0, 0};
        return TRUE;
    }
    case WM_NCHITTEST: return answer(dlg, hitTest(dlg, lp));
    case WM_NOTIFY: return answer(dlg, onNotify(reinterpret_cast<NMHDR*>(lp)));
    case WM_COMMAND:
        // The dialog manager turns Enter and Escape into these ids; they end here and do not close
        // the pane.
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) return TRUE;
        onPaneCommand(LOWORD(wp), lp);
        return TRUE;
    case WM_MOUSEMOVE:
        if (gPane.dragging) {
            // The coordinates are signed: during capture the pointer may be left of or above the
            // pane, where a low word of 0xFFFB means -5 and not 65531.
            POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
            MapWindowPoints(dlg, treeOf(), &p, 1);
            TreeView_SelectDropTarget(treeOf(), navHitTest(treeOf(), p));
        }
        return FALSE;
    case WM_LBUTTONUP:
        if (gPane.dragging) {
            // Dragging shows where an item would go; nothing is moved.
            ReleaseCapture();
            SetCursor(gPane.before);
            TreeView_SelectDropTarget(treeOf(), nullptr);
            gPane.dragging = false;
        }
        return FALSE;
    case WM_DESTROY: onDestroy(dlg); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

std::string navPaneItemPath(const char* projectPath, const char* fileName)
{
    std::string file = fileName ? fileName : "";
    if (file.empty() || flIsAbsolutePath(file.c_str())) return file;
    char folder[kFlPathMax] = "";
    navTreeFolder(projectPath ? projectPath : "", folder);
    std::string joined = std::string(folder) + file;
    // A relative project path makes the join relative too. It is then resolved against the
    // process's current directory, and stays relative when that fails.
    if (!flIsAbsolutePath(joined.c_str())) {
        char full[kFlPathMax] = "";
        if (GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr) && full[0]) joined = full;
    }
    return joined;
}

// Already answers while onInit runs, because alive is set before the dialog is created.
HWND navPaneWindow() { return gPane.alive && paneLive(gPane.dlg) ? gPane.dlg : nullptr; }

int navPaneWidth()
{
    HWND w = navPaneWindow();
    if (!w) return 0;
    RECT r;
    GetWindowRect(w, &r);
    return r.right - r.left;
}

void navPaneSetRect(const RECT* r)
{
    HWND w = navPaneWindow();
    if (!w || !r || (paneLive(gPane.frame) && IsIconic(gPane.frame))) return;
    MoveWindow(w, r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
}

void navPaneStateText(char* out, size_t size)
{
    if (!out || !size) return;
    const int width = navPaneWindow() ? navPaneWidth() : gPane.lastWidth;
    snprintf(out, size, "%d %s", width, navPaneWindow() ? gPane.path.c_str() : "");
}

bool navPaneGetPath(char* out)
{
    // Emptied before the checks, so the caller finds an empty string whenever the answer is false.
    if (out) out[0] = 0;
    if (!navPaneWindow() || gPane.path.empty() || !out) return false;
    strncpy(out, gPane.path.c_str(), kFlPathMax - 1);
    out[kFlPathMax - 1] = 0;
    return true;
}

HWND navPaneCreate(HWND frame, const char* path, const int16_t* ids, int count, bool edit)
{
    // An open pane is returned as it is; the new path, ids and edit mode are then ignored.
    if (HWND w = navPaneWindow()) return w;
    gPane.frame = frame;
    // Slots beyond count become 0 and are switched off: a count of 2 leaves opening and the
    // rectangle, without the two messages around adding a file.
    for (int i = 0; i < 4; ++i) gPane.ids[i] = ids && i < count ? ids[i] : 0;
    gPane.path.clear();
    gPane.cut = nullptr;
    gPane.changed = false;
    gPane.edit = edit;
    gPane.alive = true;
    HWND w = CreateDialogParamA(GetModuleHandleA(nullptr), "nav_ctrl", frame, paneProc,
                                reinterpret_cast<LPARAM>(path ? path : ""));
    if (!w) {
        gPane.alive = false;
        return nullptr;
    }
    navRememberTreeWin(w);
    ShowWindow(w, SW_SHOW);
    return w;
}

HWND navPaneNewProject(HWND frame, const int16_t* ids, int count)
{
    // The old pane has to go first, or navPaneCreate would return it. It stays closed even if the
    // new project is then cancelled.
    navCloseTreeWin();
    GmHandle node = navNewProject(frame);
    if (!node) return nullptr;
    HWND w = navPaneCreate(frame, "", ids, count, true);
    if (!w) {
        navFreeTree(node);
        return nullptr;
    }
    HTREEITEM it = navInsertTree(treeOf(), node, nullptr, false);
    if (!it) {
        navFreeTree(node);
        return w;
    }
    gPane.changed = true;
    select(it);
    msgMessage(w, "You must save the new project into a file before continue.", MB_OK | MB_ICONINFORMATION);
    char name[33] = "";
    navGetName(node, name, sizeof name);
    char path[kFlPathMax];
    snprintf(path, sizeof path, "%s.ppj", name);
    char filter[sizeof kProjectFilter];
    memcpy(filter, kProjectFilter, sizeof filter);
    flFilterFromBars(filter);
    // The message box before this runs a message loop in which the pane may have been closed, so
    // the window is tested again. After Cancel the pane stays open with an unsaved project.
    if (paneLive(w) && flSaveDialog(w, "Save Project", path, "ppj", filter) && saveTo(path, true)) gPane.path = path;
    return w;
}
