// Thin version: the in-place text editor's state as the menus read it,
// until the editor's editing session lands ("no edit": every answer 0).
#pragma once
#include <windows.h>
#include <cstdint>

// The character format of the selection or the caret, as the Text menu checks it.
struct TxFmtState {
    int32_t weight;     // 700 bold
    int32_t italic, underline, strikeout, subscript, superscript, inverse;
    int32_t bkMode;     // 2 opaque
    uint16_t align;     // paragraph alignment bits (mask 0x103)
};

bool txCanUndo();
bool txHasSelection();
bool txIsPlainEdit();
bool txIsCellEdit();
// The editor edits another window's text (not a page object).
bool txIsForeignEdit();
bool txGetFmtState(TxFmtState* out);
