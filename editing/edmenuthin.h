// Thin version: the menu filler of the Fill context popup greys every item
// of its popup.
#pragma once
#include <windows.h>

void fillMenuInit(HWND view, HMENU popup);
