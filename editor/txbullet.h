// Bullets at the caret of the open edit.
#pragma once
#include <windows.h>

// The bullet chooser (nothing preselected); on OK a symbol code of the
// chosen kind at the caret, as one typing undo step. 1 when inserted.
int txInsertBullet(HWND window);
