// The runtime frame's command dispatcher and the menu state of its popups.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 0 handled, 1 not handled, or the page window's answer for a forwarded command.
LRESULT rmwCommand(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp);
void rmwInitMenu(HWND frame, HMENU popup);
// The form in the page window takes records: a data page (no View Mode,
// report or display-only copy) whose form defines record fields.
bool rmwDbUsable(HWND view);
// True (after string 894) when more than 32 document windows are open.
bool rmwDocLimitReached(HWND client);
void rmwOpenSampleMenu(HWND frame);
// Command 98: the command-line hook takes nothing in this program; frees the block.
void rmwOnCmdLine(HWND frame, GmHandle text);
void rmwAfterDocClosed(HWND frame, HWND client);
void rmwRedrawTest(HWND frame);
void rmwPostClose(HWND frame);
// The line another instance handed over (790 and WM_COPYDATA): opens an existing file.
void rmwOpenHandedOver(HWND frame, HWND client, const char* line);
// Closes the page window's form and its document window when its record lets it go.
bool rmwCloseView(HWND frame, HWND view);
// Closes every document window; false when one stays.
bool rmwCloseAllDocs(HWND frame, HWND client);
// The frame's WM_COPYDATA: a line of another instance (data 790); TRUE when taken.
LRESULT rmwOnCopyData(HWND frame, const COPYDATASTRUCT* data);
