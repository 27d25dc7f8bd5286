// Thin version: the button definition and entry-reference dialogs answer OK with the object unchanged, until those dialogs land.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Each edits *obj (the handle may change and is written back); 1 on OK.
int btnDefineDlg(HWND ws, GmHandle* button, int commandList);
int entRefDlg(HWND ws, GmHandle* obj);
// The field alignment dialog on the word: the new word, 0 when cancelled
// (the thin version always cancels).
uint16_t fldAlignDlg(HWND owner, uint16_t align);
