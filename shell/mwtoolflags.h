// The frame's tool-window flags (kept in its FrameData record), which the
// set-up file keeps.
// Bits: 0x1 status row, 0x2 top strip, 0x8 left strip, 0x20 right strip,
// 0x100 command line, 0x400 standard tool bar.
#pragma once
#include <windows.h>
#include <cstdint>

// A frame whose flags were never set reads as 0.
uint16_t mwGetToolFlags(HWND frame);
void mwSetToolFlags(HWND frame, uint16_t flags);
bool mwIsToolShown(HWND frame, uint16_t bit);
// Changes the bit only when its state differs.
void mwSetToolShown(HWND frame, uint16_t bit, bool on);
void mwFreeToolFlags(HWND frame);
