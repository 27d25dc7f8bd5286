// Helpers of the tree tests: a window with a tree-view control, small trees
// built from nodes, and the texts of a node's keys.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "store/navnode.h"
#include "store/navtree.h"
#include "tests/store/olbtest_util.h"

// Owns a top window that is never shown and the tree view inside it. The nodes attached to the
// view are freed with it, so a test must not free them again.
class TreeWindow {
public:
    TreeWindow()
    {
        // The tree-view class has to be registered before CreateWindowExA can make a control of
        // it. For a child window the menu argument is the control's id, here 100.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        top_ = CreateWindowExA(0, "STATIC", "trees", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        view_ = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 0, 0,
                                280, 280, top_, reinterpret_cast<HMENU>(100), GetModuleHandleA(nullptr), nullptr);
    }
    ~TreeWindow()
    {
        // The nodes are taken out while the view still exists. Destroying the top window
        // afterwards destroys the view as well.
        navFreeTree(navTakeTree(view_));
        DestroyWindow(top_);
    }
    HWND view() const { return view_; }

private:
    HWND top_ = nullptr;
    HWND view_ = nullptr;
};

inline GmHandle namedNode(int16_t type, const char* name)
{
    // The answer is navSetText's, which on success is the node itself. The caller owns it.
    GmHandle n = navNewNode(type);
    return navSetText(n, kNavKeyName, name);
}

// Project "P" with groups "G1" and "G2", an item "I" (file "x.olb") in G2.
inline GmHandle sampleTree()
{
    GmHandle p = namedNode(kNavProject, "P"), g1 = namedNode(kNavGroup, "G1"), g2 = namedNode(kNavGroup, "G2");
    GmHandle it = namedNode(kNavItem, "I");
    navSetText(it, kNavKeyFile, "x.olb");
    // Each direction is set by its own call: a first child does not learn its parent from
    // navSetFirstChild. G2 is not a first child and is reached through G1. One navFreeTree on the
    // project frees all four nodes.
    navSetFirstChild(p, g1);
    navSetParent(g1, p);
    navSetParent(g2, p);
    navLinkSiblings(g1, g2);
    navSetFirstChild(g2, it);
    navSetParent(it, g2);
    return p;
}

inline std::string nodeText(GmHandle node, int key)
{
    // Texts over 511 characters are cut. An absent key reads as "", the same as an empty text.
    char buf[512];
    navGetText(node, key, buf, sizeof buf);
    return buf;
}

inline std::string itemLabel(HWND view, HTREEITEM item)
{
    // The buffer starts empty, so an item the control cannot answer for gives "".
    char buf[128] = "";
    TVITEMA t = {};
    t.mask = TVIF_TEXT | TVIF_HANDLE;
    t.hItem = item;
    t.pszText = buf;
    t.cchTextMax = sizeof buf;
    SendMessageA(view, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&t));
    return buf;
}

// The labels in pre-order, children indented by two blanks per level.
inline std::string treeOutline(HWND view)
{
    std::string out;
    struct Walk {
        HWND v;
        std::string* out;
        // Siblings are walked by the loop and children by recursion, so only the depth of the tree
        // uses stack. A null item ends a level, and an empty tree gives "". Collapsed children are
        // listed too: a root "P" with a child "G1" gives "P", then "  G1".
        void run(HTREEITEM it, int depth)
        {
            for (; it; it = TreeView_GetNextSibling(v, it)) {
                *out += std::string(depth * 2, ' ') + itemLabel(v, it) + "\n";
                run(TreeView_GetChild(v, it), depth + 1);
            }
        }
    } w{view, &out};
    w.run(TreeView_GetRoot(view), 0);
    return out;
}
