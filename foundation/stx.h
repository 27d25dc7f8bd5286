// Status text windows ("stxwin"): a static-edged child showing one short
// text in its font and alignment, which tells its owner of a right click.
//
// Window data, 14 bytes: at 0 the font (the caller's), at 4 the text block
// (none when empty, owned by the window), at 8 the notify routine, at 12
// the int16 alignment (horizontal by AND 0x103: 1 centre, 2 right; vertical
// by AND 0x1C: 8 middle, 16 bottom). A close message empties the window and
// leaves it; its owner destroys it.
#pragma once
#include <windows.h>
#include <cstdint>

extern const char kStxClass[];   // "stxwin"
enum { kStxSlotFont = 0, kStxSlotText = 4, kStxSlotNotify = 8, kStxSlotAlign = 12 };

typedef void (*StxNotifyFn)(HWND window, WPARAM wp, LPARAM lp);

ATOM stxRegister(HINSTANCE instance);
// Creates, shows and updates a window of the class over the rectangle.
HWND stxCreate(HWND parent, DWORD style, const RECT* r, StxNotifyFn notify, HFONT font,
               int16_t align);
// Replaces the text (none for an empty one) and invalidates the window.
void stxSetText(HWND window, const char* text);
// DrawText format flags of an alignment word, single line.
UINT stxDrawFormat(int16_t align);
