// The design frame's command dispatcher and the runtime launch.
#pragma once
#include <windows.h>
#include <cstddef>

// 0 when the command was handled; nonzero sends it on to default frame
// processing. Commands the frame does not own go to the active page view,
// whose answer comes back.
LRESULT mwCommand(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp);
// Switches to the report menu for a page view showing a report layout, and
// back; whether the menu changed.
bool mwSwitchReportMenu(HWND frame, HWND view);
// The runtime's program name for the level ("zolt.exe") and its path in the
// program folder (MAX_PATH bytes); false when it does not fit.
bool appGetRuntimeExe(int level, char* out, size_t size);
bool appJoinRuntimeExe(int level, char* out, size_t size);
// The runtime's command line: the quoted program, then the quoted form
// path joined to the home folder when one is given; false when it does not fit.
bool appRuntimeCommandLine(const char* exe, const char* form, char* out, size_t size);
// Starts the runtime on the form (or none) through the launcher; 1 when it
// started, 0 after "Could not start <program>".
int appRunRuntime(HWND frame, const char* form);
// The address command 799 opens (the setting "WebSite", empty by default).
bool mwGetWebSite(char* out, size_t size);
