// Updating stored records from a form's values: for each listed field found
// by name in the target database's definition, the field's value in the
// form's record image replaces the stored one, or, for numeric fields, is
// added to it (mode 1) or subtracted from it (mode -1). A record that
// changed is stored again under its name and a DataView showing the
// database is told to reload.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum { kDbuReplace = 0, kDbuAdd = 1, kDbuSubtract = -1 };

// The named record of the database at the path, whose definition must fit
// the form's (formId); fields empty means every named field of the
// definition. A name with blanks at either end that updates nothing is
// tried once more trimmed. 1 when the record was stored.
int dbuUpdateRecord(HWND owner, GmHandle image, GmHandle formId, const char* path, const char* name,
                    const std::vector<std::string>& fields, int mode);
// The same on an open descriptor (the target's definition loaded).
int dbuUpdateInLib(HWND owner, GmHandle lib, GmHandle image, GmHandle formId, const char* name,
                   const std::vector<std::string>& fields, int mode);
