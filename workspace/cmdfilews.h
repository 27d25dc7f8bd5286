// The command file of the form a page view shows: its name, writing it,
// opening it in Notepad, reading it back, and stripping the runtime commands
// of the current page and the form. The typed commands "lallcmnds",
// "openqzc", "mergeqzc" and "stripallcmnds" call these.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The form's path with the extension "qzc" (out holds MAX_PATH bytes); false
// when the form has no file name.
bool cmdFilePath(HWND view, char* out);
// Writes every command of the form to the path, beside it first and renamed
// into place; an existing file is asked about and left whole when nothing is
// to be written. True when at least one object section was written.
bool cmdFileWrite(HWND view, const char* path);
bool cmdFileSaveAs(HWND view);     // "lallcmnds"
bool cmdFileEdit(HWND view);       // "openqzc"
bool cmdFileExists(HWND view);     // "mergeqzc"
// Reads the first line of the open file; true when it names the form shown.
bool cmdFileCheckHeader(HWND view, HANDLE file);
// The sections of a command file (cmdFileFreeSections frees them); none when
// it cannot be read or does not name the form.
GmHandle cmdFileRead(HWND view, const char* path, int16_t* count);
GmHandle cmdFileReadForm(HWND view, int16_t* count);
bool cmdStripAll(HWND view);       // "stripallcmnds"

// The form object index: one line "name\t%5d\n" per named top-level object
// of every page. Stored in the form record (the previous one freed); none
// without pages or named objects.
GmHandle frmBuildObjIndex(HWND view);
void frmFreeObjIndex(HWND view);
// Copies the first line whose name matches (case-blind) into out (256 bytes).
bool frmFindInObjIndex(GmHandle index, const char* name, char* out);
