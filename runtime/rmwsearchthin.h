// Thin version: the record search of the frame and its dialog, until the database tools land.
#pragma once
#include <windows.h>
// The "Search Database" dialog without a database; 0.
int rmwSearchNoDoc(HWND frame);
// The modeless search dialog "dbsrhMLDlg"; none while closed.
HWND dbsrhGetDialog();
