// The form's special options ("formspecial", "Special Option"): the check
// boxes "Flush Clipboard" (emptying the clipboard when the form's page view
// closes or reloads) and "Encode Objects" (stored with the form; nothing
// reads it), kept in the form's special options block (model/frmsafe.h).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kFrmSpecialFlushBox = 100, kFrmSpecialEncodeBox = 101 };

// The dialog on a copy of *special (a new 32-byte block when it is none;
// *special stays the caller's). OK answers 1 with *special the edited copy,
// or none when both options are off (the form then loses the resource);
// Cancel answers 0 and leaves *special.
int frmSpecialDialog(HWND ws, GmHandle* special);
// The page view's form through that dialog: its block read, edited and on
// OK stored (or removed). True when OK was pressed and stored.
bool edFormSpecialOptions(HWND ws);
// The safe setting of the page view's form (frmMakeSafe), marked modified.
bool edFormMakeSafe(HWND ws);
