// The life of an edit: opening it on a text object, writing the lines back
// into the object, closing it, and the exchange of its state with the edit
// window when the window loses and regains the focus.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTxCmdSelectAll = 215 };

// Once at program start: resets the state with no window; answers the id of
// the private rich-text clipboard format.
UINT txInitEditor();
// Opens the edit; 0 when no object is given (or not even one line could be
// made), else 1.
int txStartEdit(HWND window, GmHandle obj, int32_t maxChars, int32_t maxExtent);
int txStartEditNoLimit(HWND window, GmHandle obj, int32_t maxChars);
// Writes the lines back into the edited object and answers its handle; the
// edit stays open. None when no edit is open or the record could not grow
// (the object then as it was).
GmHandle txBuildEditObj(HWND window);
GmHandle txBuildEditObjEx(HWND window, int* hasText);
// Rebuilds, then closes; the caller owns what it does with the object.
GmHandle txEndEdit(HWND window, int flag);
// Closes without rebuilding.
void txCloseEdit(HWND window);
// The edit goes on with another object's text, its hooks kept.
int txReloadEdit(HWND window, GmHandle obj, int32_t maxChars);

// Focus exchange: every window that hosts an edit routes WM_SETFOCUS and
// WM_KILLFOCUS here.
void txOnSetFocus(HWND window);
void txOnKillFocus(HWND window);
void txActivateEdit(HWND window, bool on);
void txParkEditState(HWND window);
