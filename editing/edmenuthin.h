// Thin version: the menu fillers of node editing (Edit popup), the Fill
// context popup and note editing grey every item of their popup.
#pragma once
#include <windows.h>

void epMenuInitEdit(HWND view, HMENU popup);
void fillMenuInit(HWND view, HMENU popup);
void noteMenuInit(HWND view, HMENU popup);
