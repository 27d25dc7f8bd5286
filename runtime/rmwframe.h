// Thin version: the runtime frame's tool-window flags and the customisation
// steps of its creation, until the runtime frame lands.
#pragma once
#include <windows.h>
#include <cstdint>

// Tool-window flags: 1 message line shown, 2 tool bar shown, 256 command window.
enum { kRmwFlagMsgLine = 0x1, kRmwFlagToolBar = 0x2, kRmwFlagCmdWin = 0x100 };

// A frame without a record reads as 0 and ignores writes.
int16_t rmwGetToolFlags(HWND frame);
void rmwSetToolFlags(HWND frame, int16_t flags);
void rmwSetToolFlag(HWND frame, int16_t bit, bool on);
bool rmwHasToolFlag(HWND frame, int16_t bit);
// The customisation steps of the frame's creation: the tool-window flags
// from the set-up record and "~comain", and the menu bar removed when the
// customisation file asks for it. Answers 1.
int rmwOnCreate(HWND frame);
// Drops the frame's record (at close).
void rmwFreeRecord(HWND frame);
