// The library tree dialog "navc2": a tree of libraries on the left (a tree
// file, loaded on opening and saved on closing) and a grid of square
// owner-drawn cells on the right, which a client callback fills with the
// objects of the library named by the selected item.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

// The record the dialog shares with its client.
struct NavGridCall {
    HWND list;           // the grid's list view
    GmHandle libPath;    // absolute path of the open library (text block)
    int32_t cell;        // cell index: row x columns + column
    HDC dc;
    RECT rect;           // the cell's rectangle
    int32_t columns;
    int32_t selected;    // the cell drawn is the selected one
    int32_t objects;     // object count, set by the client on code 1
    int32_t unused;
    GmHandle chosen;     // code 4: the chosen object, a block the caller owns
};
static_assert(sizeof(NavGridCall) == 52, "grid call record is 52 bytes");
static_assert(offsetof(NavGridCall, rect) == 16, "cell rectangle at 16");
static_assert(offsetof(NavGridCall, chosen) == 48, "chosen object at 48");

// Client codes: 1 library opened, 2 library replaced, 3 draw a cell,
// 4 hand over the chosen object.
enum { kNavClientOpen = 1, kNavClientClose = 2, kNavClientDraw = 3, kNavClientGet = 4 };
typedef int (*NavClientFn)(HWND dlg, int code, int unused, NavGridCall* call);

enum { kNavIdTree = 100, kNavIdGrid = 199, kNavIdOpenLib = 998, kNavIdHelp = 999 };
// The tree commands of the context menus.
enum {
    kNavCmdNewProject = 4000, kNavCmdAddGroup = 4001, kNavCmdAddFile = 4002, kNavCmdDelete = 4011,
    kNavCmdCut = 4012, kNavCmdInsertBefore = 4013, kNavCmdInsertAfter = 4014, kNavCmdOpenFile = 4020,
    kNavCmdSave = 4033, kNavCmdSaveAs = 4034, kNavCmdProperties = 4036, kNavCmdClose = 4200,
    kNavCmdShow = 4211, kNavCmdEditMode = 4212, kNavCmdMoveUp = 4220, kNavCmdMoveDown = 4221,
};

// Runs the dialog; the chosen object (the caller's), or null when cancelled,
// OK without a selected cell, or the dialog did not open. lastFile: 260 bytes.
GmHandle navLibTreeDialog(HWND owner, const char* treePath, char* lastFile, const char* helpKeyword,
                          int editMode, int columns, NavClientFn client);

// One entry of a context menu as shown: id 0 is a separator.
struct NavMenuEntry {
    int id;
    const char* text;
    bool enabled;
};
// The context menu of the tree in its present state.
std::vector<NavMenuEntry> navLibTreeMenu(HWND tree, bool editMode, bool cutHeld);
// The dialog running now (null when none), for its callers' tests.
HWND navLibTreeWindow();
