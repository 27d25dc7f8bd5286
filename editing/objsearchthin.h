// Thin version: the object search dialog answers Cancel until object search lands.
#pragma once
#include <windows.h>
#include <cstdint>

// The page index and name of the object the author looked for; 1 on OK,
// 0 after Cancel.
int objSearchDlg(HWND ws, int16_t* page, char name[32]);
