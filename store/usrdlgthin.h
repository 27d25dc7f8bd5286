// Thin version: the edit dialogs of user objects and image files answer OK with the object unchanged, and no user object holds an inserted object, until those dialogs land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Each edits *obj (the handle may change and is written back); 1 on OK.
int usrEditDlg(HWND ws, GmHandle* obj);
int usrImageFileDlg(HWND ws, GmHandle* obj);
// Whether a user object (210) holds an inserted object; its removal.
bool usrHasInserted(GmHandle obj);
void usrRemoveInserted(GmHandle obj);
