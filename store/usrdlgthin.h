// Thin version: the edit dialog of image files answers OK with the object unchanged until that dialog lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Edits *obj (the handle may change and is written back); 1 on OK.
int usrImageFileDlg(HWND ws, GmHandle* obj);
