// Tab stops of the edited text: the saved copy undo of the rulers restores.
#pragma once
#include <windows.h>

void txSaveTabs();
void txRestoreTabsH(HWND window);
void txRestoreTabsV(HWND window);
void txDropSavedTabs();
