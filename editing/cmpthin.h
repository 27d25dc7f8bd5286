// Thin version: composites count as repeating alike in x and y, and the
// composite dialog answers Cancel in both of its modes, until composite
// objects land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "graphics/grgroup.h"

// True for a composite whose step scales x and y are equal.
bool cmpIsIsotropic(GmHandle obj);
// Makes a composite around the object (make 1) or edits the composite
// (make 0) through the dialog; the resulting object (none when refused) and
// the dialog's code in *result: 0 Cancel, 1 OK, 2 OK with the centre to
// edit, 4 Restore to Base.
GmHandle cmpEditCmd(HWND ws, GmHandle obj, int make, int* result);
// What follows the dialog: with result 2 the centre mode.
void cmpAfterDialog(HWND ws, GmHandle composite, int result);
// The dialog in clone mode: 1 on OK with the placement setup in *setup.
int cmpCloneDialog(HWND ws, CmpData* setup);
// The copies a setup asks for: for repeat kind 2 the copies across times
// the rows, else the copies across.
int32_t cmpTotalCopies(const CmpData& setup);
