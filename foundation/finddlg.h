// The Find dialogs: the modal "txfind" and the modeless "nonmodalfind",
// which stays open and sends its requests to its owner.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kFindFirstCmd = 232, kFindClosedCmd = 234 };

// *text in and out (a new block, none for an empty text), *caseFlag and
// *mode (1 all, 2 find next; 0 shows as 1) in and out. True on Find Next/OK.
bool findDialog(HWND owner, GmHandle* text, int32_t* caseFlag, int16_t* mode);
// Opens "nonmodalfind" unless it is open; answers the window.
HWND findOpenModeless(HWND owner, int16_t findNextCmd);
// The open window's text as a new block (none when empty or closed) and
// case flag.
GmHandle findDlgGetText();
bool findDlgGetCase();
void findCloseDlg();
// Closes the window and forgets the saved text and case flag.
void findFreeDlgState();
