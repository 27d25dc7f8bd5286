// The one-line text dialog (an anchor's name): edit 200, OK and Cancel.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kTextDlgEdit = 200 };
// Runs the template modally with the owner as parent (the owner's instance,
// the program's without an owner). *text is a block holding the text, or
// none for an empty one; after OK it is replaced by the edited text (none
// when emptied). Answers 1 after OK, 0 after Cancel, -1 when the template
// cannot be loaded or another such dialog is open (*text untouched).
int textShowDialog(HWND owner, const char* templateName, GmHandle* text);
