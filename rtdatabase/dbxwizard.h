// The "Database Export" wizard: which fields, which records, the text
// format and the output file of a database export.
#pragma once
#include <windows.h>
#include "rtdatabase/dbxwrite.h"

// True on "Finish", which copies the wizard's working record into o;
// "Cancel" leaves o unchanged. With hideShown the check box for only the
// displayed records is hidden (the view shows every record).
bool dbxWizard(HWND owner, DbTextOptions* o, bool hideShown);
