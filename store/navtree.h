// Trees of nodes shown in a tree-view control: each item holds its node's
// handle as item data and owns the node while the tree is shown. The links
// of shown nodes are rebuilt only when a tree or subtree is collected.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "foundation/gm.h"
#include "store/navnode.h"

// Images of the three node types, one record per program.
struct NavImages {
    HIMAGELIST list;
    int project, projectSel, group, groupSel, item, itemSel;
};

GmHandle navItemNode(HWND view, HTREEITEM item);
GmHandle navNodesFromView(HWND view);
GmHandle navNodesOfSubtree(HWND view, HTREEITEM item);
HTREEITEM navInsertTree(HWND view, GmHandle node, HTREEITEM parent, bool expand);
// The same, but the nodes it skips are freed with their subtrees.
HTREEITEM navInsertTreeOwned(HWND view, GmHandle node, HTREEITEM parent, bool expand);
HTREEITEM navInsertNear(HWND view, HTREEITEM item, GmHandle node, bool after);
int navDeleteSelected(HWND view);
void navDetachItems(HWND view, HTREEITEM item);
GmHandle navTakeTree(HWND view);
void navSetItemLabel(HWND view, HTREEITEM item);
void navApplyViewState(HWND view);
HTREEITEM navHitTest(HWND view, POINT point);
// TVN_DELETEITEM: frees the node of the deleted item; the control tells
// every item under it too, and detached items free nothing.
void navOnDeleteItem(const NMTREEVIEWA* info);

// Bitmaps in the order of the record's fields; white is transparent.
bool navLoadImages(HINSTANCE instance, const char* const names[6], NavImages* record);
void navFreeImages(NavImages* record);
void navPushImages(const NavImages* record);
void navPopImages();
const NavImages* navCurrentImages();
void navImagesOf(GmHandle node, int* image, int* selected);

int navSaveTree(HWND view, const char* path, bool confirm);
int navSaveTreeFile(HWND view, const char* path, bool confirm);
int navLoadTree(HWND view, const char* path, bool report, bool expand);

// The runtime's navigation pane is the one remembered tree window.
void navRememberTreeWin(HWND window);
HWND navTreeWin();
void navCloseTreeWin();
// Called after navSaveTreeFile saved: the runtime clears its modified flag.
typedef void (*NavSavedFn)();
void navSetSavedHook(NavSavedFn fn);
void navNotifySaved();
