// The Composite command (404) and the edit command on a composite (401):
// making or changing a composite through its dialog, and what follows.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Makes a composite around the object (make 1) or edits the composite
// (make 0) through the dialog; the resulting object (none when refused) and
// the dialog's code in *result: 0 Cancel, 1 OK, 2 OK with the centre to
// edit, 4 Restore to Base. Cancel leaves the page as it was: a new
// composite is dissolved again (its object selected), an edited one gets
// its record back.
GmHandle cmpEditCmd(HWND ws, GmHandle obj, int make, int* result);
// What follows the dialog: with result 2 the centre mode.
void cmpAfterDialog(HWND ws, GmHandle composite, int result);
