// Finding text in the open edit.
#pragma once
#include <windows.h>

// The find window over the edit; 1 when it changed the text.
int txFindOpen(HWND window);
int txFindNext(HWND window);
void txFindClose();
