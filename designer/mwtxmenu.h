// The Edit, Text and Paragraph menus while text is edited in place: filled
// from the text editor's answers.
#pragma once
#include <windows.h>
#include "editor/txstatethin.h"

// What the fillers read from the editor and the clipboard.
struct MenuTxState {
    bool canUndo, hasSelection, plainEdit, cellEdit, foreignEdit, clipboardText;
    TxFmtState fmt;
    int langId;   // 2: the Traditional Chinese labels
};

void menuFillTxEditPopup(HMENU popup, const MenuTxState& s);
void menuFillTxStyle(HMENU popup, const MenuTxState& s);
void menuFillTxPara(HMENU popup, const MenuTxState& s);
// The editor's state now.
MenuTxState menuReadTxState();
void menuInitTxEditPopup(HWND window, HMENU popup);
void menuInitTxStyle(HWND window, HMENU popup);
void menuInitTxPara(HWND window, HMENU popup);
// Relabels item 206 of the Edit menu to "&Insert".
void menuSetInsertLabel();
