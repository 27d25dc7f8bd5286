// The text import's run dialog "itx_exec": a configuration, a data file
// indexed into records, and one record at a time shown in the page window
// that opened it.
#pragma once
#include <windows.h>
#include <cstdint>

enum {
    kItxIdConf = 100, kItxIdData = 101, kItxIdConfPath = 102, kItxIdDataPath = 103, kItxIdCount = 120,
    kItxIdIndex = 121, kItxIdGoTo = 130, kItxIdNext = 132, kItxIdPrevious = 133, kItxIdHelp = 199,
};
enum : int32_t { kItxProgressBytes = 1 << 20 };

// The dialog for the page window (an open one is answered unchanged); a
// configuration path given is loaded at once.
HWND itxShowRunDlg(HWND page, const char* confPath);
// The dialog while it exists; the message loop gives it the first look.
HWND itxGetRunDlg();
// The dialog's place across runs of the program: the setting
// "Extend_Tx_Import" ("%d, %d, %d, %d") read at start (a rectangle that is
// not empty, fitted into the work area) and written at the end when one is
// kept; the dialog opens there and leaves its place when it closes.
void itxLoadSavedRect();
void itxStoreSavedRect();
bool itxGetSavedRect(RECT* out);
// The four numbers of the setting as a rectangle; false unless four
// integers make a rectangle that is not empty.
bool itxParseSavedRect(const char* text, RECT* out);
void itxCloseRunDlg();
// A page window that closes takes its run dialog with it.
void itxPageClosing(HWND page);
// What its buttons do after their file choices.
bool itxRunLoadConf(const char* path);
bool itxRunOpenData(const char* path);
// Shows record i (0-based) in the page window; false when it could not be.
bool itxShowRecord(int32_t i);
int32_t itxRunCount();
int32_t itxRunCurrent();
