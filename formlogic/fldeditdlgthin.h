// Thin version: the calendar dialog answers OK with the object unchanged, until that dialog lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The calendar's type data (308 bytes) and its paint-background flag.
int clndrEditDlg(HWND owner, void* data, int* paintBackground);
