// The frame of the open edit growing with its text (up to 28800 page units)
// and the window scrolled by whole lines.
#pragma once
#include <windows.h>
#include <cstdint>

enum : int32_t { kTxExtentLimit = 28800 };
enum { kTxCmdFrameGrew = 702, kTxCmdFrameGrewV = 2221 };

// Makes the rectangle the frame (and the object's rectangle, borders
// added); 0 when the frame does not grow with the text, 1 otherwise.
int txApplyFrameRect(HWND window, const RECT* rect);
// Grows the frame to the needed height (0: all lines) or width, telling the
// window with WM_COMMAND 702 (2221 for the width) and the new rectangle;
// 1 when it grew.
int txGrowFrameHeight(HWND window, int32_t needed);
int txGrowFrameWidth(HWND window, int32_t needed);

// Scroll the window by a distance in page units (0: nothing, answers 0).
int txScrollV(HWND window, int32_t distance);
int txScrollH(HWND window, int32_t distance);
void txLineUp(HWND window);
void txLineDown(HWND window);
void txPageUp(HWND window);
void txPageDown(HWND window);
