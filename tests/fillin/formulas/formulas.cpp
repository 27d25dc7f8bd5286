// A formula library for the fill-in tests: exports reached by ordinal only,
// in both 32-bit calling conventions, each giving a fixed number or one made
// from its two arguments (the window and the box index).
#include <windows.h>

extern "C" {
int __cdecl fiveCdecl(HWND, int) { return 5; }
int __stdcall boxStd(HWND w, int n) { return n * 10 + (w ? 1 : 0); }
int __cdecl wideCdecl(HWND, int) { return 0x12345; }
int __cdecl boxCdecl(HWND w, int n) { return n * 10 + (w ? 1 : 0); }
int __stdcall minusTwoStd(HWND, int) { return -2; }
}
