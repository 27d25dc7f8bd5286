// Program-wide switches that shared code asks, and the shared frame window.
#pragma once
#include <windows.h>

void appSetRuntime(int on);
int appIsRuntime();

// Registers the frame class of either program (class "qzedit" or "Zolt").
ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className);
// Creates the frame with its MDI client; answers the frame, none on failure.
HWND mwCreateFrame(HINSTANCE inst, const char* className, const char* title, int show);
LRESULT CALLBACK mwWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
HWND mwGetFrame();
HWND mwGetMDIClient();
// Runs the message loop until the frame is gone; answers the exit code.
int mwMessageLoop();
// The whole start of either program until its loop ends.
int mwStartApp(HINSTANCE inst, const char* title, const char* className, int show);
