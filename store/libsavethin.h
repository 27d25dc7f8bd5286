// Thin version: the library save dialog answers "not saved" until the object libraries' save dialog lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// False: nothing saved; the packed block stays the caller's.
bool libSaveDlg(HWND view, const char* title, GmHandle packed, char* name);
