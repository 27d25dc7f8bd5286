// The caret moves of the navigation keys. Each takes the edit window and,
// where it applies, whether the selection is dropped first (Shift extension
// calls them with it off). 1 when the caret moved, 0 after a beep.
#pragma once
#include <windows.h>

int txCaretLeft(HWND window, int drop);
int txCaretRight(HWND window, int drop);
int txCaretUp(HWND window, int drop);
int txCaretDown(HWND window, int drop);
int txCaretLineEnd(HWND window, int drop);
int txCaretLineStart(HWND window, int drop);
int txCaretWordLeft(HWND window);
int txCaretWordRight(HWND window);
int txCaretTextStart(HWND window);
int txCaretTextEnd(HWND window);
// Page Up (VK_PRIOR) or Page Down (VK_NEXT): the text scrolls by lines and
// the caret keeps its point on the screen.
int txCaretPage(HWND window, int key, int drop);
