// The field property sheet commands: All Properties (527) on an entry, list
// or equation field, the sheet on any object, and the toggle (759) that the
// sheet's own button and the typed commands post.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kEdCmdPropSheet = 759 };

// The modeless property sheet on an entry (41), list (42) or equation (124)
// field; 1 when it is open on it, 0 for another type. edFieldPropsDlg
// without an object runs "Default Entry Properties" on a copy of the page's
// defaults for new entry fields and stores it on OK (1; Cancel 0).
int edFieldPropsDlg(HWND ws, GmHandle obj);
int edListPropsDlg(HWND ws, GmHandle obj);
int edEqPropsDlg(HWND ws, GmHandle obj);
// The sheet on whatever object it takes (fields and counters); 0 for others.
int edAnyPropsDlg(HWND ws, GmHandle obj);
// Closes the open sheet (1), or opens it on the selection when none is
// open (1 when it opened). The undo step is discarded first.
int edTogglePropSheet(HWND ws, GmHandle sel);
