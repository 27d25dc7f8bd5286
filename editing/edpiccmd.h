// The design page view's picture commands: import, export, scanning,
// picture properties and the image link manager, by command id.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Runs command `id` for the view and its selected object (or none); `lp`
// carries the command's argument (a file name for 132 and dropped files).
// 0 when the command did nothing.
LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp);

// Files dropped on the view: lp points to an ImpDrop (editing/edimport.h).
// Never a menu command; it reaches imgCommand only from the drop handler.
enum { kCmdImportDropped = 0x8132 };
