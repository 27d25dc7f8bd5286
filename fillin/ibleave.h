// Leaving input boxes: the checks of a box in their fixed order and the
// result that tells the caller whether the focus may move.
#pragma once
#include <windows.h>
#include <cstdint>

// Results of a leave.
enum : int {
    kIbLeft = 1,          // left: the focus may move
    kIbStay = -1,         // stay: the caller activates the box again
    kIbWindowChanged = 2, // the exit commands changed the page or the form
    kIbFocusMoved = 3,    // the exit commands moved the focus themselves
};

// The leave sequence of box n: ends its edit, validates it, checks a
// list-only entry, retrieves a linked record, runs its exit commands and
// recalculates a number box. An invalid n, and a leave of a box whose own
// leave is running on the window, answer 1 at once.
int ibLeaveEx(HWND w, int16_t n);
// The same with the command language's focus moves ignored meanwhile.
int ibLeave(HWND w, int16_t n);
// Leaves the current box and clears it; false when there is none or it
// refused.
bool ibLeaveCurrent(HWND w);
// True while the leave of box n of the window is running.
bool ibIsLeaving(HWND w, int16_t n);
