// The name dialog of libraries ("olbsave"): the names already used, the name
// rules, the replace question and a generated name when none is given.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 1 (OK; name holds the chosen name, 32 bytes) or 0. The caption replaces
// the template's when given.
int olbSaveNameDialog(HWND owner, const char* caption, GmHandle hdr, char* name);
// Reads the directory, asks for the name and on OK stores the record under
// it; the dialog's result whatever the store reports.
int olbSaveObjAs(HWND owner, const char* caption, GmHandle lib, GmHandle record, char* name);
