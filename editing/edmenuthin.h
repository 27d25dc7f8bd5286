// Thin version: the menu filler of node editing (Edit popup) greys every
// item of its popup.
#pragma once
#include <windows.h>

void epMenuInitEdit(HWND view, HMENU popup);
