// Remembered dialog rectangles kept in the settings as "%d, %d, %d, %d"
// (left, top, right, bottom), and the entry dialog's own one ("entrydlg").
#pragma once
#include <windows.h>
#include <cstddef>

// Exactly four whole numbers (separated by commas and/or blanks) of a
// non-empty rectangle, moved onto the work area; false, out empty, otherwise.
bool dlgRectParse(const char* text, RECT* out);
// The rectangle as text into out (size bytes); false, out empty, when it is
// empty or the text does not fit.
bool dlgRectFormat(const RECT& r, char* out, size_t size);

// The entry dialog's rectangle: loaded from the setting's text at start-up,
// saved back at shutdown when it is not empty.
void dlgRectLoad(const char* text);
bool dlgRectSave(char* out, size_t size);
// The entry dialog's rectangle as loaded or last remembered (empty when
// none), and remembering a new one (an empty one is not taken).
RECT dlgRectGet();
void dlgRectRemember(const RECT& r);
