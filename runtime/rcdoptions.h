// Record options (File > Option...): "File Option" on the page window's
// form log; a default database that changed takes effect at the next
// opening of the form, and the user is told so.
#pragma once
#include <windows.h>

// 1 when the dialog was confirmed.
int rcdRecordOptions(HWND view, LPARAM arg);
