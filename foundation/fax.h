// Fax set-up: the fax port is a printer device the user picks once in
// "Fax Setup"; it is kept in "~qzfax.dat" of the user home folder (a
// printer set-up file) and takes the stored printer's place while a fax
// job runs.
#pragma once
#include <windows.h>

enum { kFaxTextSetupFirst = 925, kFaxTextNotSetUp = 926 };

// The fax set-up file's path into out (MAX_PATH bytes).
bool faxFilePath(char* out);
// Reads the file (quietly when missing): the port is ready when both
// blocks were read.
void faxInit(HWND owner);
bool faxIsReady();
void faxSetReady(bool on);
// The set-up command: question 925 first while no port is set up, then the
// dialog; answers the ready flag.
bool faxSetup(HWND owner);
bool faxSetupDialog(HWND owner, const char* path, bool* setUp);
// The print set-up dialog with the program's set-up template, started from
// the file's set-up; OK writes the choice to the file (true when written).
bool prnSetupDialogToFile(HWND owner, const char* path, const char* setupTemplate, bool* setUp);
// On: reads the file and exchanges its device with the stored printer
// (false when the file cannot be read); off: exchanges them back. Either
// way a DC is made and deleted on the device now current, which refreshes
// its metrics and writes letter, portrait, 1 copy into its DEVMODE.
bool faxSwitchPort(HWND owner, const char* path, bool on);
bool faxPortSwitched();
