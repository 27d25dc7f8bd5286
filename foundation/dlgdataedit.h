// The multi-line data edit of property pages: typed lists of values, one
// item a line. It takes a tab character for TAB, cancels the property sheet
// on ESC, and loads the text of a file dropped on it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Creates the edit (both scroll bars, accepts dropped files) with the id
// over the client area of the placeholder control; the edit window, null
// when the placeholder is missing or the window could not be made.
HWND dlgDataEdit(HWND dlg, int16_t placeholderId, int16_t id);

// The text of a dropped file as the edit shows it: every line (ended by CR,
// LF or CR LF, the last one by the end) followed by CR LF, NUL bytes left
// out. A new block (the caller frees it); none for an empty input or no
// memory. At most kDlgDataEditMaxBytes bytes of the input are read.
enum : int32_t { kDlgDataEditMaxBytes = 1 << 20 };
GmHandle dlgDataEditText(const char* bytes, int32_t n);
// Loads a file into the edit through dlgDataEditText; false when the file
// cannot be read (the edit keeps its text).
bool dlgDataEditLoadFile(HWND edit, const char* path);
