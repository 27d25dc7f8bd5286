// Thin version: the preferences sheet, the welcome and About dialogs and the
// view-scale dialog, until their own modules land. Each does nothing and
// answers 0.
#pragma once
#include <windows.h>

int prefEnvironment(HWND frame);
// The welcome dialog's choice (0: New); *dontShow set when the user asked
// not to see it again.
int welcomeShow(HWND owner, int templateDlgOn, int* dontShow);
int aboutShow(HWND owner, int autoCloseMs);
// The view-scale dialog.
int wsViewScaleDlg(HWND view);
// Spelling, the list-source and token editors, the object library manager,
// typed commands and tool-button drop-downs.
int lsEditSource(HWND frame, const char* title);
int dbTokenEditor(HWND frame);
int olbOpenManager(HWND frame);
int cmdTypedLine(HWND frame, const char* text);
int tbtnDropDown(HWND frame, int id, LPARAM button);
int objNameDialog(HWND frame);
