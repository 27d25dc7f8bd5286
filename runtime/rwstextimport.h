// The page window's text imports: a multi-line text file as one record
// (9128), the multi-record import dialog (9129) and the configurations' set-up
// (9124).
#pragma once
#include <windows.h>

// A path block in arg (freed here), else the open dialog "Select a Text File".
int rwsImportMultiLine(HWND view, LPARAM arg);
int rwsImportMultiRecord(HWND view, LPARAM arg);
// 9124: the set-up dialog of text-import configurations.
int rwsTextImportSetup(HWND view, LPARAM arg);
