// Objects arriving from a library view: a packed record to insert (command
// 150, double-click in the view) and an object already placed on the drop
// point (command 156, the drag from a cell onto the page).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kEdCmdInsertPacked = 150, kEdCmdInsertObject = 156, kEdCmdSaveToLibrary = 118 };

// Unpacks the block (which stays the caller's), puts the object on the
// current layer, centres it in the window, takes away a name the page
// already uses and adds it as a new object. False (a beep) when the block
// does not unpack.
bool edInsertPacked(HWND ws, GmHandle packed);
// Adds the object where it is (the view owns it from now on); the name rule
// as above. A missing object only beeps.
bool edInsertObject(HWND ws, GmHandle obj);
// The packed tree of the selected object for the library, with its name
// (32 bytes) as the proposal; none after a beep and string 995 when nothing
// is selected.
GmHandle edPackForLibrary(HWND ws, GmHandle sel, char* name);
