// The child edit window "qz_txedit": one text object edited in a child
// window of its own, its text area at the window's origin. Closing it hands
// the object back to the parent with an end record.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Extra window bytes: the window's state block, then the object's inner
// corner (page units, x then y) at creation.
enum { kTxwLongState = 4, kTxwLongCornerX = 8, kTxwLongCornerY = 12, kTxwExtra = 16 };
// The end notification the design page view handles.
enum { kTxwEndNotify = 701 };

// Registers the class once; later calls answer 1. 0 when it failed.
ATOM txwRegister(HINSTANCE instance);
// Opens the window over the object's inner rectangle; none when it could
// not be created (the object then as it was).
HWND txwCreate(HWND parent, DWORD style, GmHandle obj, int16_t endNotify);
// The window's menu and accelerator commands: 702 (frame growth), 2101 and
// 2102 (the rulers) answer 0, handled, and do nothing; every other goes to
// the editor's command map and its answer (0 handled) is returned.
int txEditWndCommand(HWND window, int id, HWND control);
LRESULT CALLBACK txwProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
void txwPaint(HWND window);
// The edited text on a context in page units; the update rectangle in page
// units (none: everything).
void txwDraw(HWND window, HDC dc, const RECT* update);
// Ends the edit, moves the object back to its corner, posts the end record
// to the parent and destroys the window. Answers the object, which the
// parent owns.
GmHandle txwClose(HWND window);
// The window's edited object (none for another window).
GmHandle txwGetObj(HWND window);
