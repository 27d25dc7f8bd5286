// Inside the library views: what the manager and the view window share.
#pragma once
#include <windows.h>
#include "store/ogwset.h"

void olbViewAdd(HWND view);
void olbViewRemove(HWND view);
const char* olbMgrLogName();
HWND olbMgrOwner();   // the owner given to olbMgrInit
// Makes the view over the rectangle with a copy of the settings (its
// descriptor attached); a fresh view takes a new descriptor and the double-
// click command. Destroys what it made and answers none on failure.
HWND olbViewBuild(HWND owner, const char* title, DWORD style, const RECT* rect, const OgwSettings* settings,
                  HFONT font, bool fresh);
