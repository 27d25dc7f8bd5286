// Thin version: the menu fillers of node editing (Edit popup) and the Fill
// context popup grey every item of their popup.
#pragma once
#include <windows.h>

void epMenuInitEdit(HWND view, HMENU popup);
void fillMenuInit(HWND view, HMENU popup);
