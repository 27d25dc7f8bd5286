// Saving the tree of a view to a tree file and loading one into a view.
#include <cstring>
#include "foundation/flfile.h"
#include "store/navfile.h"
#include "store/navtree.h"


int navSaveTree(HWND view, const char* path, bool confirm)
{
    // Collecting rebuilds the links only; the items keep owning the nodes.
    return navWriteTreeFile(path, navNodesFromView(view), confirm);
}

int navSaveTreeFile(HWND view, const char* path, bool confirm)
{
    if (!view || !path || !*path || !TreeView_GetRoot(view)) return 0;
    const int r = navSaveTree(view, path, confirm);
    if (r) navNotifySaved();
    return r;
}

int navLoadTree(HWND view, const char* path, bool report, bool expand)
{
    if (!view) return 0;
    GmHandle tree = navReadTreeFile(path, report);
    if (!tree) return 0;
    // Nodes that cannot be placed are freed rather than lost.
    return navInsertTreeOwned(view, tree, nullptr, expand) ? 1 : 0;
}
