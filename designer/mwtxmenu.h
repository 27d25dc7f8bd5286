// The Edit, Text and Paragraph menus while text is edited in place: filled
// from the text editor's answers.
#pragma once
#include <windows.h>
#include <cstdint>
#include "richtext/txstate.h"

// The character format the Text and Paragraph menus check, taken from the
// editor's format at the caret (txGetFmtState).
struct MenuTxFmt {
    int32_t weight;     // 700 bold
    int32_t italic, underline, strikeout, subscript, superscript, inverse;
    int32_t bkMode;     // 2 opaque
    uint16_t align;     // paragraph alignment bits (mask 0x103)
};
// The menus' view of a format state.
MenuTxFmt menuTxFmtOf(const TxFmtState& st);

// What the fillers read from the editor and the clipboard.
struct MenuTxState {
    bool canUndo, hasSelection, plainEdit, cellEdit, foreignEdit, clipboardText;
    MenuTxFmt fmt;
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
