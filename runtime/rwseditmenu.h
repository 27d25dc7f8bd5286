// The runtime's Edit and Text menus and its Cut, Copy and Paste tools while
// text is edited in place: filled from the text editor's answers.
#pragma once
#include <windows.h>
#include <cstdint>

// What the fillers read from the editor and the clipboard.
struct RwsTxMenuState {
    bool canUndo, hasSelection, plainEdit, cellEdit, clipboardText;
    // The format of the selection, or of the caret without one.
    int32_t weight;   // 700 bold
    bool italic, underline, strikeout, subscript, superscript, inverse;
    int32_t bkMode;   // 2 opaque
};
// The editor's state now.
RwsTxMenuState rwsReadTxMenuState();

enum { kRwsEditStates = 5 };
// Undo, -, Cut, Copy, Paste of the state (1 enabled, 0 greyed).
void rwsEditStatesOf(const RwsTxMenuState& s, int16_t flags[kRwsEditStates]);
// The same from the editor; the menu's first five positions (when a menu is
// given) take them.
void rwsEditMenuStates(HWND w, HMENU menu, int16_t flags[kRwsEditStates]);
// The table editor's text popup: eleven positions greyed, then the edit
// states, Select All (9) and, for rich text, Insert Image (7, item 206
// relabelled "&Insert Image...").
void rwsFillInsertMenu(HMENU menu, const RwsTxMenuState& s);
void rwsSetInsertMenu(HWND w, HMENU menu);
// The "&Text" menu by position: a plain edit enables only Date and Time (16)
// and Spell (19); otherwise all, Bullet (15) only without a selection, Tab
// (17) only outside a table cell and Case (18) only with a selection; the
// style items checked by the format.
void rwsFillFormatMenu(HMENU menu, const RwsTxMenuState& s);
void rwsInitFormatMenu(HWND w, HMENU menu);
// Item 206 of the frame's Edit menu reads "&Insert" again.
void rwsResetInsertMenu(HWND w);
