// Thin version: the runtime's opening and closing of forms from the frame,
// until the forms module lands. Files open through the shared document
// opening in a runtime page window; no record binding asks anything.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Opens the file (at the page index) in a new document window; none when not opened.
HWND rwsOpenNew(HWND frame, const char* path, int16_t page, int entry);
// The target block's file, or one the user chooses when none is given.
HWND rwsOpenCmd(HWND frame, GmHandle target);
// "path,page name" and the like: the file part opens at its first page.
HWND rwsOpenNamedPageNew(HWND frame, GmHandle target);
// A go-to record's file (its text) in a new window.
HWND rwsGoToNew(HWND frame, GmHandle goTo, int entry);
// The form's record may be left: always 1.
int rcdQuerySave(HWND view, LPARAM arg);
// The form goes with its window: answers 1.
int rwsCloseFile(HWND view, LPARAM arg);
