// Starting a program that a box's command names, with the warning the
// runtime's "Safe Operation" option asks for.
#pragma once
#include <windows.h>

// Starts the command line, first asking "Warning!!  Are you sure you want
// to execute the command: ..." when the runtime confirms programs and the
// program is not the system's Notepad. False for an empty command line, a
// declined question or a program that did not start.
bool ibConfirmRun(HWND w, const char* commandLine);
// True when the command line's program is NOTEPAD.EXE of the Windows or
// system folder (a bare name resolved as a search would find it).
bool ibIsNotepad(const char* commandLine);
// Starts the command line (a second try with the program apart from its
// arguments); "Failed to execute: ..." when both fail.
bool ibRunProgram(HWND w, const char* commandLine);
