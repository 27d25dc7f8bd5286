// The dialogs over list-source files: the list source file editor, the
// label source editor, the single-list editor and the item picker.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

int lsEditFile(HWND owner, const char* title, const char* helpKeyword);
int lsEditLabelSource(HWND owner, const char* title, const char* helpKeyword, const char* path);
// 0 at once for an empty section name; 1 after OK.
int lsEditList(HWND owner, const char* title, const char* path, const char* section,
               const char* helpKeyword);
// The chosen text as a new block, none when nothing was chosen. The list
// password only locks editing here: it is compared, never shown or kept.
GmHandle lsPickItem(HWND owner, const char* title, const char* path, const char* section, bool sorted,
                    bool editAllowed, const char* password, bool pairMode, const char* editTitle);
