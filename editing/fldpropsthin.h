// Thin version: the entry field property dialog of the field-properties mode shows nothing until it lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The property dialog of an entry field, list field, equation field or
// counter; non-zero when the field changed.
int edFieldPropsDlg(HWND view, GmHandle field);
