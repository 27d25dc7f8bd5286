// The context menus of the library tree, by mode and selected node type.
#include "store/navlibtree.h"
#include <commctrl.h>
#include "store/navtree.h"

namespace {
// Builds the context menu of the library tree as a list of entries. Fixed tables hold the rows,
// and navLibTreeMenu picks one by edit mode, then by selection, then by the type of the selected
// node. For groups and items it afterwards adjusts which rows are enabled.
struct Row {
    int id;
    const char* text;
};
// The same toggle command reads Enable Edit here and Disable Edit in kProject. In edit mode only a
// project's menu offers it.
const Row kView[] = {{kNavCmdEditMode, "Enable Edit"}, {0, ""}, {kNavCmdShow, "&Properties..."}, {0, ""},
                     {kNavCmdClose, "&Close"}};
const Row kEmpty[] = {{kNavCmdNewProject, "Create Project?"}, {kNavCmdClose, "Close"}};
const Row kNothing[] = {{kNavCmdClose, "Close"}};
const Row kProject[] = {{kNavCmdEditMode, "Disable Edit"}, {0, ""}, {kNavCmdAddGroup, "Add Group..."},
                        {kNavCmdAddFile, "Add File..."}, {0, ""}, {kNavCmdProperties, "Properties..."},
                        {0, ""}, {kNavCmdSave, "Save"}, {kNavCmdSaveAs, "Save As..."}, {kNavCmdClose, "Close"}};
const Row kGroup[] = {{kNavCmdAddGroup, "Add Group..."}, {kNavCmdAddFile, "Add File..."}, {0, ""},
                      {kNavCmdCut, "Cut to Move"}, {kNavCmdInsertBefore, "Insert Before"},
                      {kNavCmdInsertAfter, "Insert After"}, {kNavCmdMoveUp, "Move Up"},
                      {kNavCmdMoveDown, "Move Down"}, {0, ""}, {kNavCmdDelete, "Delete"},
                      {kNavCmdProperties, "Properties..."}, {0, ""}, {kNavCmdSave, "Save"},
                      {kNavCmdSaveAs, "Save As..."}, {kNavCmdClose, "Close"}};
const Row kItem[] = {{kNavCmdOpenFile, "Open File..."}, {0, ""}, {kNavCmdCut, "Cut to Move"},
                     {kNavCmdInsertBefore, "Insert Before"}, {kNavCmdInsertAfter, "Insert After"},
                     {kNavCmdMoveUp, "Move Up"}, {kNavCmdMoveDown, "Move Down"}, {0, ""},
                     {kNavCmdDelete, "Delete"}, {kNavCmdProperties, "Properties..."}, {0, ""},
                     {kNavCmdSave, "Save"}, {kNavCmdSaveAs, "Save As"}, {kNavCmdClose, "Close"}};

// Only pointers to the texts are copied; they stay valid because the texts are string literals.
template <size_t N>
std::vector<NavMenuEntry> entries(const Row (&rows)[N])
{
    std::vector<NavMenuEntry> out;
    for (const Row& r : rows) out.push_back({r.id, r.text, true});
    return out;
}
}  // namespace

std::vector<NavMenuEntry> navLibTreeMenu(HWND tree, bool editMode, bool cutHeld)
{
    if (!editMode) return entries(kView);
    HTREEITEM sel = tree ? TreeView_GetSelection(tree) : nullptr;
    // With nothing selected, a tree that has items offers just Close; an empty or missing tree
    // offers to create a project.
    if (!sel) return tree && TreeView_GetRoot(tree) ? entries(kNothing) : entries(kEmpty);
    std::vector<NavMenuEntry> out;
    switch (navGetType(navItemNode(tree, sel))) {
    case kNavProject: return entries(kProject);
    case kNavGroup: out = entries(kGroup); break;
    case kNavItem: out = entries(kItem); break;
    default: return entries(kNothing);
    }
    const bool hasPrev = TreeView_GetPrevSibling(tree, sel) != nullptr;
    const bool hasNext = TreeView_GetNextSibling(tree, sel) != nullptr;
    // Moving needs a neighbour and no held subtree, inserting needs a held one. For the first of
    // three items with nothing cut, only Move Down of these four is enabled; with a subtree held,
    // only the two inserts are.
    for (NavMenuEntry& e : out) {
        if (e.id == kNavCmdMoveUp) e.enabled = hasPrev && !cutHeld;
        if (e.id == kNavCmdMoveDown) e.enabled = hasNext && !cutHeld;
        if (e.id == kNavCmdInsertBefore || e.id == kNavCmdInsertAfter) e.enabled = cutHeld;
    }
    return out;
}
