// Binding of tree nodes to the items of a tree-view control.
#include "store/navtree.h"
#include <vector>

namespace {
// Walks the control's items and rewrites the links of the nodes they hold, so the links match the
// order and nesting shown. Nothing is copied: the handles answered are those the items still hold.
struct Collect {
    HWND view;
    // The item's chain of siblings (from item on) with their subtrees; the
    // first node, links rebuilt.
    GmHandle chain(HTREEITEM item, GmHandle parent, bool siblings)
    {
        GmHandle first = nullptr, prev = nullptr;
        // Siblings are looped over and children recursed into, so the recursion is only as deep as
        // the nesting. With siblings false the loop ends after one item, yet its children are
        // still taken as full chains.
        for (; item; item = siblings ? TreeView_GetNextSibling(view, item) : nullptr) {
            GmHandle node = navItemNode(view, item);
            // An item without a node is left out with everything under it; the next sibling that
            // has a node links to the last one kept.
            if (!node) continue;
            // Clearing comes first because the links may describe an earlier place in the tree;
            // done later, it would wipe the ones set below.
            navClearLinks(node);
            navSetParent(node, parent);
            if (prev) navLinkSiblings(prev, node);
            else first = node;
            prev = node;
            if (HTREEITEM c = TreeView_GetChild(view, item)) navSetFirstChild(node, chain(c, node, true));
        }
        return first;
    }
};

// The item's node, leaving its saved view state alone.
GmHandle nodeOf(HWND view, HTREEITEM item)
{
    // TVI_ROOT is a marker and not an item to query, so the top level has a null parent node.
    if (!view || !item || item == TVI_ROOT) return nullptr;
    TVITEMA it = {};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    if (!SendMessageA(view, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
    return reinterpret_cast<GmHandle>(it.lParam);
}

// A project goes only at the top level, a group or item only under a project or group. An item
// therefore never gets children, and a group at the top level is refused.
bool placeable(int16_t type, GmHandle parentNode, HTREEITEM parentItem)
{
    if (type == kNavProject) return parentItem == nullptr || parentItem == TVI_ROOT;
    if (type != kNavGroup && type != kNavItem) return false;
    if (!parentItem || parentItem == TVI_ROOT) return false;
    const int16_t pt = navGetType(parentNode);
    return pt == kNavProject || pt == kNavGroup;
}

// The item gets the bare handle as its data, so the node must outlive the item or be detached
// first. The label may sit in a local buffer because the control copies the text.
HTREEITEM insertOne(HWND view, GmHandle node, HTREEITEM parent, HTREEITEM after)
{
    char label[kNavNameMax + 1];
    navGetName(node, label, sizeof label);
    TVINSERTSTRUCTA ins = {};
    ins.hParent = parent ? parent : TVI_ROOT;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = label;
    ins.item.lParam = reinterpret_cast<LPARAM>(node);
    int image = 0, selected = 0;
    navImagesOf(node, &image, &selected);
    ins.item.iImage = image;
    ins.item.iSelectedImage = selected;
    return reinterpret_cast<HTREEITEM>(SendMessageA(view, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

// Places the chain under parent; skipped nodes with their subtrees are freed
// when freeSkipped is set. The item of the first node, or 0.
HTREEITEM place(HWND view, GmHandle node, HTREEITEM parent, bool expand, bool freeSkipped, int depth)
{
    HTREEITEM firstItem = nullptr;
    bool first = true;
    GmHandle parentNode = nodeOf(view, parent);
    while (node) {
        // Both links are read now because the node may be freed before the loop moves on.
        GmHandle next = navGetNextSibling(node);
        GmHandle child = navGetFirstChild(node);
        HTREEITEM item = nullptr;
        if (placeable(navGetType(node), parentNode, parent)) {
            item = insertOne(view, node, parent, TVI_LAST);
            // Expanding waits until a child is in, since the control does not expand an item that
            // has no children.
            if (item && expand && parent) TreeView_Expand(view, parent, TVE_EXPAND);
        }
        if (item) place(view, child, item, expand, freeSkipped, depth + 1);
        else if (freeSkipped) {
            navSetNextSibling(node, nullptr);
            navFreeSubtree(node);
        }
        // Only the first node decides the answer: for a stray item followed by a project it is
        // null, although the project is shown.
        if (first) firstItem = item;
        first = false;
        node = next;
    }
    return firstItem;
}

NavImages g_current = {};
NavImages g_saved = {};
HWND g_treeWin = nullptr;
NavSavedFn g_saved_hook = nullptr;
}  // namespace

// Reading the node also stores the item's current selected and expanded bits in it, so collecting
// a tree records the view state on the way. Use nodeOf where the saved state must survive.
GmHandle navItemNode(HWND view, HTREEITEM item)
{
    if (!view || !item) return nullptr;
    TVITEMA it = {};
    it.mask = TVIF_PARAM | TVIF_STATE | TVIF_HANDLE;
    it.hItem = item;
    it.stateMask = TVIS_SELECTED | TVIS_EXPANDED;
    if (!SendMessageA(view, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
    GmHandle node = reinterpret_cast<GmHandle>(it.lParam);
    navSetViewState(node, it.state & (kNavStateSelected | kNavStateExpanded));
    return node;
}

// The items go on owning the collected nodes, so the caller must not free the result while the
// tree is shown.
GmHandle navNodesFromView(HWND view)
{
    if (!view) return nullptr;
    Collect c{view};
    return c.chain(TreeView_GetRoot(view), nullptr, true);
}

GmHandle navNodesOfSubtree(HWND view, HTREEITEM item)
{
    if (!view || !item) return nullptr;
    Collect c{view};
    return c.chain(item, nullptr, false);
}

// Refused nodes, and the subtrees under them, are not freed here and stay with the caller.
HTREEITEM navInsertTree(HWND view, GmHandle node, HTREEITEM parent, bool expand)
{
    if (!view || !node) return nullptr;
    return place(view, node, parent, expand, false, 0);
}

HTREEITEM navInsertTreeOwned(HWND view, GmHandle node, HTREEITEM parent, bool expand)
{
    if (!view || !node) return nullptr;
    return place(view, node, parent, expand, true, 0);
}

HTREEITEM navInsertNear(HWND view, HTREEITEM item, GmHandle node, bool after)
{
    if (!view || !item || !node) return nullptr;
    HTREEITEM parent = TreeView_GetParent(view, item);
    HTREEITEM at = item;
    // The control can only insert after something, so "before" means after the previous sibling,
    // or TVI_FIRST when the item has none. With A and B shown, before B is after A.
    if (!after) {
        at = TreeView_GetPrevSibling(view, item);
        if (!at) at = TVI_FIRST;
    }
    HTREEITEM n = insertOne(view, node, parent, at);
    if (!n) return nullptr;
    // Only the children go through place, so the node's own following siblings are not inserted.
    place(view, navGetFirstChild(node), n, true, false, 1);
    TreeView_Expand(view, item, TVE_EXPAND);
    TreeView_SelectItem(view, n);
    InvalidateRect(view, nullptr, TRUE);
    return n;
}

int navDeleteSelected(HWND view)
{
    HTREEITEM sel = view ? TreeView_GetSelection(view) : nullptr;
    if (!sel) return 0;
    return TreeView_DeleteItem(view, sel) ? 1 : 0;
}

// Zeroes the item data of the item and all its descendants, but not of its siblings, so that
// deleting them later frees no node.
void navDetachItems(HWND view, HTREEITEM item)
{
    if (!view || !item) return;
    std::vector<HTREEITEM> todo{item};
    while (!todo.empty()) {
        HTREEITEM it = todo.back();
        todo.pop_back();
        TVITEMA t = {};
        t.mask = TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE;
        t.hItem = it;
        t.pszText = const_cast<char*>("");
        t.lParam = 0;
        SendMessageA(view, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&t));
        for (HTREEITEM c = TreeView_GetChild(view, it); c; c = TreeView_GetNextSibling(view, c)) todo.push_back(c);
    }
}

// Empties the view and hands its nodes to the caller. Collecting must precede detaching, which
// erases the handles, and detaching must precede deleting, whose notification would free the nodes
// being returned.
GmHandle navTakeTree(HWND view)
{
    if (!view) return nullptr;
    GmHandle tree = navNodesFromView(view);
    for (HTREEITEM r = TreeView_GetRoot(view); r; r = TreeView_GetRoot(view)) {
        navDetachItems(view, r);
        // The loop asks for the root again each time, so a failed delete would repeat forever
        // without this exit.
        if (!TreeView_DeleteItem(view, r)) break;
    }
    return tree;
}

void navSetItemLabel(HWND view, HTREEITEM item)
{
    if (!view || !item) return;
    char label[kNavNameMax + 1];
    navGetName(navItemNode(view, item), label, sizeof label);
    TVITEMA t = {};
    t.mask = TVIF_TEXT | TVIF_HANDLE;
    t.hItem = item;
    t.pszText = label;
    SendMessageA(view, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&t));
}

// Restores expansion and selection from the nodes, visiting each parent before its children.
void navApplyViewState(HWND view)
{
    if (!view) return;
    std::vector<HTREEITEM> todo;
    if (HTREEITEM r = TreeView_GetRoot(view)) todo.push_back(r);
    while (!todo.empty()) {
        HTREEITEM it = todo.back();
        todo.pop_back();
        // navItemNode would overwrite the saved state with the control's present one before it
        // could be applied.
        const int32_t state = navGetViewState(nodeOf(view, it));
        if (state & kNavStateExpanded) TreeView_Expand(view, it, TVE_EXPAND);
        if (state & kNavStateSelected) TreeView_SelectItem(view, it);
        // The sibling is pushed before the child, so the child is popped first and a subtree is
        // finished before the next sibling.
        if (HTREEITEM s = TreeView_GetNextSibling(view, it)) todo.push_back(s);
        if (HTREEITEM c = TreeView_GetChild(view, it)) todo.push_back(c);
    }
}

HTREEITEM navHitTest(HWND view, POINT point)
{
    if (!view) return nullptr;
    TVHITTESTINFO hit = {};
    hit.pt = point;
    HTREEITEM it = TreeView_HitTest(view, &hit);
    // The control also names an item for hits on its button, its indent or the space to its right;
    // those answer null here.
    return (hit.flags & TVHT_ONITEM) ? it : nullptr;
}

void navOnDeleteItem(const NMTREEVIEWA* info)
{
    // Every deleted item is told on its own, so each frees just its node;
    // detached items carry none.
    if (info) gmFree(reinterpret_cast<GmHandle>(info->itemOld.lParam));
}

// The record is reset without destroying a list it already holds, so free it beforehand. A bitmap
// that cannot be loaded or added gets index 0, and the answer is still true.
bool navLoadImages(HINSTANCE instance, const char* const names[6], NavImages* record)
{
    if (!record) return false;
    *record = {};
    record->list = ImageList_Create(20, 20, ILC_COLOR24 | ILC_MASK, 6, 10);
    if (!record->list) return false;
    int* slots[6] = {&record->project, &record->projectSel, &record->group,
                     &record->groupSel, &record->item, &record->itemSel};
    for (int i = 0; i < 6; ++i) {
        HBITMAP b = LoadBitmapA(instance, names[i]);
        *slots[i] = b ? ImageList_AddMasked(record->list, b, RGB(255, 255, 255)) : 0;
        if (*slots[i] < 0) *slots[i] = 0;
        // The image list keeps its own copy of the picture, so the bitmap can go at once.
        if (b) DeleteObject(b);
    }
    return true;
}

void navFreeImages(NavImages* record)
{
    if (!record) return;
    if (record->list) ImageList_Destroy(record->list);
    *record = {};
}

// Only one earlier record is kept, so a second push before a pop loses the first. The list handle
// is copied but not the list, so the record's images must stay alive until the pop.
void navPushImages(const NavImages* record)
{
    g_saved = g_current;
    g_current = record ? *record : NavImages{};
}

void navPopImages()
{
    g_current = g_saved;
    g_saved = {};
}

const NavImages* navCurrentImages() { return &g_current; }

// A node of another type gets 0 for both, and either output may be null.
void navImagesOf(GmHandle node, int* image, int* selected)
{
    int i = 0, s = 0;
    switch (navGetType(node)) {
    case kNavProject: i = g_current.project; s = g_current.projectSel; break;
    case kNavGroup: i = g_current.group; s = g_current.groupSel; break;
    case kNavItem: i = g_current.item; s = g_current.itemSel; break;
    default: break;
    }
    if (image) *image = i;
    if (selected) *selected = s;
}

void navRememberTreeWin(HWND window) { g_treeWin = window; }
HWND navTreeWin() { return g_treeWin; }

void navCloseTreeWin()
{
    if (!g_treeWin) return;
    // The window may already have been destroyed elsewhere, leaving a stale handle.
    if (IsWindow(g_treeWin)) DestroyWindow(g_treeWin);
    g_treeWin = nullptr;
}

void navSetSavedHook(NavSavedFn fn) { g_saved_hook = fn; }

void navNotifySaved()
{
    if (g_saved_hook) g_saved_hook();
}
