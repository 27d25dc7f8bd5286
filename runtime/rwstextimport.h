// The page window's text imports: a multi-line text file as one record
// (9128) and the multi-record import dialog (9129).
#pragma once
#include <windows.h>

// A path block in arg (freed here), else the open dialog "Select a Text File".
int rwsImportMultiLine(HWND view, LPARAM arg);
int rwsImportMultiRecord(HWND view, LPARAM arg);
