// The design frame: its creation body, tool windows,
// shutdown and menu language.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstddef>
#include "shell/mwproc.h"

// The creation body of the design program; false when the frame cannot live.
bool mwOnCreateDesign(HWND frame);
// The closing work after every document closed; 1 when the program may end.
int mwShutdown(HWND frame);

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
