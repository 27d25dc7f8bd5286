// The design program's object-name dialogs: naming one object ("objname"),
// picking an object by name ("scanobjname") and the modeless list of the
// names of the current page ("shownames").
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Names *obj through "objname"; the handle may change and is written back.
// True when the name changed.
bool nmNameObjectDlg(HWND ws, GmHandle* obj, const POINT* pos);
// The dialog itself: *name in and out (none for empty), maximum -1 for no
// limit. True on OK.
bool nmObjNameDlg(HWND owner, const char* title, GmHandle* name, int16_t maximum, int16_t type,
                  const POINT* pos);
// The object of the chosen name; none after Cancel.
GmHandle nmPickObjectDlg(HWND ws);
// Opens "List Object Names" once; answers the open window.
HWND nmShowNames(HWND frame);
void nmShowNamesSelect(const char* name);
// Object types that are form controls and must be named.
bool nmIsFormControl(int16_t type);
// Whether an object passes option n of the list (0 all, 1 entry fields,
// 2 numeric entry fields, 3 buttons, 4 tables, 5 form controls, 6 list
// fields, 7 equation fields).
bool nmPassesOption(GmHandle obj, int16_t option);
