// The design frame's place in the clipboard-viewer chain: the Paste button
// follows what the active page view could paste.
#pragma once
#include <windows.h>

// Whether the page view's mode can paste what the clipboard holds now
// (never a message box): text for the vertical text edit (mode 20), cells
// for the table edit (mode 21), one of the object formats otherwise; false
// without a page view.
bool clipWatchCanPaste(HWND view);
// WM_DRAWCLIPBOARD of the frame: the standard bar's Paste button (203) set
// for the active page view, then the message sent on to the next viewer of
// the frame's chain. Answers 0.
LRESULT clipWatchDrawClipboard(HWND frame, UINT msg, WPARAM wp, LPARAM lp);
