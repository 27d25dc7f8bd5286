// The typed command window's parts shared among its files: the commands
// that run at once, the object commands and the four the frame runs.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Whether a number runs at once, with or without a selected object.
bool cmdWinIsImmediate(uint16_t number);
// The commands that run at once; 1 on success.
int cmdWinImmediate(HWND ws, GmHandle sel, uint16_t number, const char* args);
// The object commands on an editable selected object (the caller keeps the
// undo step); 1 on success, 0 on failure (a number without a command too).
int cmdWinObject(HWND ws, GmHandle sel, uint16_t number, const char* args);
// The verb of the locked-object refusal; none when the number shows none.
const char* cmdWinLockedVerb(uint16_t number);
// "selhome", "eval", "duckhome" and "syspw", owned by the frame's window;
// 1 on success. Other numbers answer 0 and do nothing.
int cmdWinFrameCommand(HWND frame, uint16_t number, const char* args);
