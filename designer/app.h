// The design program's start-up.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/app.h"
#include "shell/mwproc.h"

// Fills the shared frame procedure's table (and the page view's) with the
// design program's bodies; mwStartApp and mwRegisterClasses call it.
void mwInstallDesignHooks();
// The design program's start-up: the frame, or none when the program is to
// end at once (hand-over done, a class or the frame failed). *client gets
// the MDI client.
HWND mwStartApp(HINSTANCE inst, HINSTANCE prev, const char* title, const char* title2, const char* className,
                HWND* client, const char* commandLine, int show);
// Registers every window class of the design program; 0 at the first failure.
int mwRegisterClasses(HINSTANCE inst, const char* className);
// Runs the welcome dialog and posts its choice to the frame.
void mwShowWelcome(HWND frame, const char* title);
// The command the welcome dialog's result posts; 0 for none.
int mwWelcomeCommand(int choice);
// The design program's message loop with its keys and the field sheet.
int mwRunLoop(HWND frame, HWND client, HACCEL keys);
