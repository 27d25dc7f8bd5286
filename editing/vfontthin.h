// Thin version: the vertical-font step of new vertical texts is the vertical font chooser alone.
#pragma once
#include <windows.h>

// Lets the author choose a vertical face ("@" faces) for the font; false on
// Cancel (or with no vertical face installed), the font then unchanged.
bool edVerticalFontDlg(HWND owner, LOGFONTA* lf);
