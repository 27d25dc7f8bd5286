// The insert-image command of the open text edit.
#pragma once
#include <windows.h>

// Asks for a picture file, builds its code no wider than the edit's text
// width and inserts it at the caret as one undo step. True when a code was
// inserted.
bool txInsertImage(HWND window);
