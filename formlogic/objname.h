// Object names: the characters a name may hold and the checks the property
// dialogs make before they accept one.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// No blank and none of , . + - * / = ! | anywhere, and no digit first; an
// empty name is not valid.
bool objNameIsValid(const char* name);
// A name for a new object: an empty one is refused silently; an invalid one
// asks whether to show the naming help; one already used on the current page
// of the view says so.
bool objNameCheckNew(HWND view, HWND dlg, const char* name);
// A name for an existing object, which may keep its own name; an invalid
// name only says so.
bool objNameCheck(HWND view, HWND dlg, GmHandle obj, const char* name);
// The object of the view's current page (or its groups) with the name; none.
GmHandle objFindOnCurPage(HWND view, const char* name);
