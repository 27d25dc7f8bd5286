// East Asian input through the input method while an edit is open.
#pragma once
#include <windows.h>
#include "editor/txedit.h"

// Called before anything else by the windows that host an edit; 1 when the
// message was taken.
int txImeProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// Completes any composition (end of an edit, a mouse click).
void txImeComplete(HWND window);
// Completes a composition unless the position lies inside it (none: always);
// 0 when it was left.
int txImeCompleteOutside(HWND window, const TxPos* pos);
