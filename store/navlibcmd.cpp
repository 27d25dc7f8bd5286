// The tree commands of the library tree dialog and its saving on close.
#include <cstdio>
#include <cstring>
#include <vector>
#include "foundation/dw.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "store/navdlg.h"
#include "store/navlibint.h"

namespace {
// Carries out the menu commands of the library tree dialog and saves the tree when the dialog
// closes. Cutting and moving turn tree items into nodes and back, and a cut subtree is held in
// LibTreeRun until it is inserted or put back. Whoever holds the nodes at a given moment must free
// them or pass them on, so the order of collecting, detaching and deleting matters.
HTREEITEM selection(LibTreeRun* t) { return TreeView_GetSelection(t->tree); }

// Places a new node as the last child of the selection (project or group).
void insertChild(LibTreeRun* t, GmHandle node)
{
    HTREEITEM sel = selection(t);
    HTREEITEM it = node ? navInsertTree(t->tree, node, sel, true) : nullptr;
    // A null item means the tree did not take the nodes, so they are freed here. A null node ends
    // up here as well, and navFreeTree ignores it.
    if (!it) {
        navFreeTree(node);
        return;
    }
    TreeView_SelectItem(t->tree, it);
}

// Compares handle values while walking the tree, so a handle whose item may be gone is never
// passed to the control.
bool itemExists(HWND tree, HTREEITEM wanted)
{
    std::vector<HTREEITEM> todo;
    if (HTREEITEM r = TreeView_GetRoot(tree)) todo.push_back(r);
    while (!todo.empty()) {
        HTREEITEM it = todo.back();
        todo.pop_back();
        if (it == wanted) return true;
        if (HTREEITEM s = TreeView_GetNextSibling(tree, it)) todo.push_back(s);
        if (HTREEITEM c = TreeView_GetChild(tree, it)) todo.push_back(c);
    }
    return false;
}

void cut(LibTreeRun* t)
{
    HTREEITEM sel = selection(t);
    if (!sel) return;
    // Only one subtree is held at a time; a new cut frees the one before.
    navFreeTree(t->cut);
    t->cut = navNodesOfSubtree(t->tree, sel);
    t->cutParent = TreeView_GetParent(t->tree, sel);
    // Deleting an item sends TVN_DELETEITEM, which the dialog passes to navOnDeleteItem. The nodes
    // now belong to t->cut, so they are detached from the items first.
    navDetachItems(t->tree, sel);
    TreeView_DeleteItem(t->tree, sel);
}

void insertCut(LibTreeRun* t, bool after)
{
    HTREEITEM sel = selection(t);
    if (!sel || !t->cut) return;
    // If the insert fails the subtree stays held and can be placed elsewhere.
    if (navInsertNear(t->tree, sel, t->cut, after)) t->cut = nullptr;
}

void move(LibTreeRun* t, bool up)
{
    HTREEITEM sel = selection(t);
    if (!sel) return;
    // The neighbour is found before the item is deleted. With A, B, C and B selected, moving up
    // picks A and inserts before it, giving B, A, C; moving down picks C and inserts after it.
    HTREEITEM other = up ? TreeView_GetPrevSibling(t->tree, sel) : TreeView_GetNextSibling(t->tree, sel);
    if (!other) return;
    GmHandle sub = navNodesOfSubtree(t->tree, sel);
    navDetachItems(t->tree, sel);
    TreeView_DeleteItem(t->tree, sel);
    if (!navInsertNear(t->tree, other, sub, !up)) navFreeTree(sub);
}

bool saveAs(LibTreeRun* t)
{
    char path[kFlPathMax] = "";
    if (t->path.size() < sizeof path) strcpy(path, t->path.c_str());
    char filter[] = "Project File (*.ppj)|*.ppj||";
    flFilterFromBars(filter);
    if (!flSaveDialog(t->dlg, "Save Project", path, "ppj", filter)) return false;
    if (!navSaveTree(t->tree, path, true)) {
        msgError(t->dlg, "Save tree failed.");
        return false;
    }
    // The new path is taken over only after a successful save. The file then holds this tree, so
    // closing need not ask about it.
    t->path = path;
    t->loadFailed = false;
    return true;
}

void save(LibTreeRun* t)
{
    if (t->path.empty()) {
        saveAs(t);
        return;
    }
    if (navSaveTree(t->tree, t->path.c_str(), false)) t->loadFailed = false;
    else if (flExists(t->path.c_str())) msgError(t->dlg, "Save tree failed.");
}

void openFile(LibTreeRun* t)
{
    char name[kNavNameMax + 1];
    if (navGetName(navItemNode(t->tree, selection(t)), name, sizeof name)) dwTrace("Open file in List View");
}
}  // namespace

// Answers true even when a command had nothing to do, because treeProc tries the id in its own
// switch only on false.
bool navLibTreeCommand(LibTreeRun* t, int id)
{
    switch (id) {
    case kNavCmdNewProject: {
        GmHandle node = navNewProject(t->dlg);
        HTREEITEM it = node ? navInsertTree(t->tree, node, nullptr, false) : nullptr;
        if (it) TreeView_SelectItem(t->tree, it);
        else navFreeTree(node);
        return true;
    }
    case kNavCmdAddGroup:
    case kNavCmdAddFile: {
        const int16_t type = navGetType(navItemNode(t->tree, selection(t)));
        if (type != kNavProject && type != kNavGroup) return true;
        insertChild(t, id == kNavCmdAddGroup ? navNewGroup(t->dlg) : navNewItem(t->dlg, t->path.c_str(), t->lastFile));
        return true;
    }
    case kNavCmdDelete: navDeleteSelected(t->tree); return true;
    case kNavCmdCut: cut(t); return true;
    case kNavCmdInsertBefore: insertCut(t, false); return true;
    case kNavCmdInsertAfter: insertCut(t, true); return true;
    case kNavCmdOpenFile: openFile(t); return true;
    case kNavCmdSave: save(t); return true;
    case kNavCmdSaveAs: saveAs(t); return true;
    case kNavCmdProperties: navEditNode(t->tree, t->path.c_str()); return true;
    case kNavCmdShow:
        navShowNode(t->dlg, navItemNode(t->tree, selection(t)), t->path.c_str());
        return true;
    case kNavCmdEditMode: t->editMode = !t->editMode; return true;
    case kNavCmdMoveUp: move(t, true); return true;
    case kNavCmdMoveDown: move(t, false); return true;
    case kNavCmdClose:
        // Closing the remembered tree window never closes this dialog; here
        // Close ends the dialog as Cancel does.
        navCloseTreeWin();
        // Posted, so this command returns before the dialog is closed and its state released.
        PostMessageA(t->dlg, WM_COMMAND, IDCANCEL, 0);
        return true;
    default: return false;
    }
}

void navLibPutBackCut(LibTreeRun* t)
{
    if (!t->cut) return;
    // The parent may have been deleted since the cut, so it is searched for before use.
    HTREEITEM parent = t->cutParent && itemExists(t->tree, t->cutParent) ? t->cutParent : nullptr;
    // A group or an item whose parent is gone goes under the first project.
    if (!parent && navGetType(t->cut) != kNavProject) parent = TreeView_GetRoot(t->tree);
    // In an empty tree the parent is null and the subtree goes to the top level. The cut is then
    // cleared, or navLibClose would free nodes the tree now has.
    navInsertTreeOwned(t->tree, t->cut, parent, false);
    t->cut = nullptr;
}

void navLibSaveOnClose(LibTreeRun* t)
{
    if (t->path.empty()) return;
    if (t->loadFailed && TreeView_GetRoot(t->tree)) {
        char text[kFlPathMax + 80];
        snprintf(text, sizeof text, "%s could not be read. Overwrite it with the tree shown?", t->path.c_str());
        // Any answer but Yes leads to saveAs; cancelling there closes the dialog with the tree
        // unsaved.
        if (msgMessage(t->dlg, text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            saveAs(t);
            return;
        }
    }
    if (!navSaveTreeFile(t->tree, t->path.c_str(), false) && flExists(t->path.c_str()))
        msgError(t->dlg, "Save tree failed.");
}
