// The small auto-repeat scroll button (class "zv_scrollbtn"): a raised
// button with a bitmap face that sends WM_COMMAND (its id, lParam 0) to its
// parent at the press and then every 100 ms while it is held.
//
// Window extra data (20 bytes): index 2 word = length of the face name (at
// most 8); index 4 and 8 longs = the name's characters, four per long, not
// terminated.
#pragma once
#include <windows.h>

enum { kSbExtraBytes = 20, kSbFaceMax = 8, kSbRepeatMs = 100 };
extern const char kSbClass[];   // "zv_scrollbtn"

ATOM sbRegisterClass(HINSTANCE inst);
HWND sbCreate(HWND parent, const RECT* rect, int id, const char* faceName);
// The stored face name into out (9 bytes).
void sbGetFace(HWND button, char* out);
