// Thin version: the preferences sheet, the welcome and About dialogs, the
// menu state, the status window and the frame's view commands, until their
// own modules land. Each does nothing and answers 0.
#pragma once
#include <windows.h>

int prefEnvironment(HWND frame);
// The welcome dialog's choice (0: New); *dontShow set when the user asked
// not to see it again.
int welcomeShow(HWND owner, int templateDlgOn, int* dontShow);
int aboutShow(HWND owner, int autoCloseMs);
// The File popup gets the recent files appended; every other popup stays.
void menuOnInitPopup(HMENU popup);
// The status window: class "qz_msg" (bare), created in the frame's area 1.
// Its procedure serves the drag-zoom class "qz_util" as well.
LRESULT CALLBACK sbarWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
ATOM sbarRegisterClass(HINSTANCE inst);
HWND sbarCreate(HWND frame, const RECT* rect);
void sbarSetText(HWND status, const char* text);
void sbarClear(HWND status);
// View commands of the frame.
int cmdToggleStatus(HWND frame);
int cmdToggleSnap(HWND frame);
int cmdLabelSource(HWND frame);
int cmdScrollStyle(HWND frame, int id);
int cmdToggleGuides(HWND frame);
int cmdViewCommand(HWND frame, int id);
// Zoom commands and the view-scale dialog without a page view: they set the
// default zoom of new documents.
int wsCmdZoom(HWND view, int id);
int wsViewScaleDlg(HWND view);
// Spelling, the list-source and token editors, the object library manager,
// typed commands and tool-button drop-downs.
int lsEditSource(HWND frame, const char* title);
int dbTokenEditor(HWND frame);
int olbOpenManager(HWND frame);
int cmdTypedLine(HWND frame, const char* text);
int tbtnDropDown(HWND frame, int id, LPARAM button);
int objNameDialog(HWND frame);
int twainSelectSource(HWND frame);
int calPopupAtCursor(HWND frame);
