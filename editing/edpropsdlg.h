// The property dialogs of newly drawn counters, entry references and user
// objects, each around the object's own dialog.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The counter's property sheet (modeless) on the object; 1 when there is one.
int edCounterPropsDlg(HWND ws, GmHandle obj);
// The entry reference's dialog under an undo step: on OK the old and new
// areas redrawn and the form modified; on Cancel the step dropped.
bool edEntryRefPropsDlg(HWND ws, GmHandle* obj);
// The same around the user object's "usrobj" dialog (type 210 only); the
// slot takes the possibly moved record.
bool edUserObjPropsDlg(HWND ws, GmHandle* obj);
