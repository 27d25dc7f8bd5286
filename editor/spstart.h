// Both frames' spelling start and end: spInitDictionaries with the program
// folder, the user home folder and the set-up file's language, and the
// dialog rectangle "SplChk_Dlg" read and stored.
#pragma once
#include <windows.h>

void spStartUp(HWND frame);
void spShutDown();
