// The properties of one entry cell of a table selected on the page (not in
// table edit mode), as the field-properties mode opens them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The entry-cell dialog ("entrycell", or "rptbdatacell" for report tables)
// on the cell's alignment, font, edit options and extra block; OK stores
// them and a rebuilt extra block in the object and marks the form
// modified. A cell without an extra block, an unknown cell or Cancel leaves
// the object as it was. Answers the object.
GmHandle tbObjCellPropsDlg(HWND view, GmHandle obj, int16_t column, int16_t row);
