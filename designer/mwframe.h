// The design frame: its window procedure, creation body, tool windows,
// shutdown and menu language.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstddef>

LRESULT CALLBACK mwWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The creation body of the design program; false when the frame cannot live.
bool mwOnCreateDesign(HWND frame);
// The closing work after every document closed; 1 when the program may end.
int mwShutdown(HWND frame);
// Creates the frame: maximised at 0, 0 when asked, else at x, y.
HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* caption, int maximized, int x, int y,
                   int width, int height, int show);

void mwToggleRightStrip(HWND frame);
void mwToggleCommandLine(HWND frame);
void mwFocusCommandLine(HWND frame);
void mwForgetToolWnd(HWND frame, HWND window);
void mwClearToolSel(HWND frame, int commandId);
void mwClearMoreObjectsSel();
// Enabled state of tool buttons (nothing without the palette).
void mwEnableToolBoxBtn(int id, bool on);
void mwEnableStdBar(bool on);
void mwEnableStdBtn(int id, bool on);
void mwEnableCutCopy(bool cut, bool copy);
void mwEnableCutCopyPaste(bool cut, bool copy, bool paste);
void mwEnableUndoBtn(bool on);
void mwEnableZoomBtns(bool on);
void mwEnableCutCopyBtns(bool on);

// Menu language: 1919 ... 1924. 1 when the menu was replaced.
int mwSetMenuLanguage(HWND frame, int commandId);
// The menu name of a language command and its id; none for an unknown command.
const char* mwMenuNameOf(int commandId, const char* className, int* langId);
int mwGetMenuLanguage(char* out);
int mwGetMenuLangId();

// Dropped page files in area 512 (mwOpenDroppedFiles without the area test).
void mwOnDropFiles(HWND frame, HDROP drop);
void mwOpenDroppedFiles(HWND window, HDROP drop);
// The wheel: Ctrl zooms the active page view wherever the pointer is;
// otherwise it scrolls only while the point is over the page view.
void mwOnWheel(HWND frame, int delta, POINT screen);
