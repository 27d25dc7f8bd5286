// The project, group and item dialogs that create, edit and show the nodes
// of a tree: "nava_root", "nava_group", "nava_item" and their read-only
// forms "nava_rootprty", "nava_groupprty", "nava_itemprty".
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum {
    kNavIdRootName = 100, kNavIdRootDesc = 101, kNavIdRootPath = 102,
    kNavIdGroupName = 200, kNavIdGroupDesc = 201,
    kNavIdItemFile = 300, kNavIdItemBrowse = 301, kNavIdItemDisplay = 303, kNavIdItemDesc = 304,
    kNavIdItemRelative = 305, kNavIdItemHelp = 130,
};
enum { kNavLastFileMax = 260 };

GmHandle navNewProject(HWND owner);
GmHandle navNewGroup(HWND owner);
// lastFile (260 bytes, may be null): start folder and result of Browse.
GmHandle navNewItem(HWND owner, const char* treePath, char* lastFile);
// Edits the node of the view's selected item with the dialog of its type;
// non-zero on OK (the item's label refreshed).
int navEditNode(HWND view, const char* treePath);
void navShowNode(HWND owner, GmHandle node, const char* treePath);

// The edit dialogs on a given node (null: a new one of the dialog's type).
// On OK *node is the edited node (null when memory ran out) and 1 answered.
int navRunProjectDialog(HWND owner, GmHandle* node, const char* treePath);
int navRunGroupDialog(HWND owner, GmHandle* node);
int navRunItemDialog(HWND owner, GmHandle* node, const char* treePath, char* lastFile);

// The browse filter of the item dialog: title and default extension; null
// restores "Quillvane File (*.qz)" and "qz".
void navSetBrowseFilter(const char* title, const char* ext);

// The folder of a tree file path with its trailing separator ("" for none).
void navTreeFolder(const char* treePath, char* out);
