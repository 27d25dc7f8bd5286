// Bullets at the caret of the open edit.
#pragma once
#include <windows.h>

// The bullet dialog; 1 when a bullet was inserted.
int txInsertBullet(HWND window);
