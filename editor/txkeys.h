// The keys and the mouse of the open edit: whichever window hosts an edit
// hands it these messages while the edit is open.
#pragma once
#include <windows.h>

// WM_KEYDOWN, WM_KEYUP and WM_CHAR; always 0 (every key is taken).
LRESULT txOnKey(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// 1 when the key changed the text or the caret and was completed.
int txOnKeyDown(HWND window, WPARAM key, LPARAM lp);
int txOnChar(HWND window, WPARAM ch, LPARAM lp);
// 0 when the edit took the click, 1 when the host should handle it.
int txOnLButtonDown(HWND window, LPARAM lp);
// 1 when a word was selected.
int txOnDblClick(HWND window, LPARAM lp);
// The editor's popup when the point lies in the open text: 0 when the edit
// took the click, 1 when the host should handle it (a right click beside the
// text belongs to what lies under it).
int txOnRButtonUp(HWND window, LPARAM lp);
// The editor's popup at the client point; 1.
int txContextMenu(HWND window, LPARAM lp);
// 1 when the code scrolled the text by lines.
int txOnVScroll(HWND window, int code, LPARAM lp);
void txSetEditCursor(HWND window, LPARAM lp);
// 1 when the page point lies in the text area.
int txIsInTextArea(POINT pagePoint);
