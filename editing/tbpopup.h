// The right-click menu of table edit mode: the block commands over the
// selected cells of the edit table.
#pragma once
#include <windows.h>

// Positions of the block sub-menu (sub-menu 0 of the right-click menu).
enum {
    kTbBlockUndo = 0,
    kTbBlockCut = 2,
    kTbBlockCopy = 3,
    kTbBlockPaste = 4,
    kTbBlockFill = 6,
    kTbBlockClear = 7,
    kTbBlockJoin = 8,
    kTbBlockPositions = 9
};

// The menu resource for the menu language (2: Traditional Chinese).
const char* tbTableMenuName(int language);
// Enables the block sub-menu's items from the cell selection and the pending
// table undo step, and relabels Join when it is on.
void tbBlockMenuState(HMENU block);
// Loads the right-click menu in the menu language, takes the sub-menu,
// sets the state of sub-menu 0 and tracks it with the left button at the
// view's packed client point; its commands go to the frame window. The
// menu is destroyed afterwards.
void tbTableMenuPopup(HWND view, LPARAM packed, int subMenu);
