// The report table's label printer: the runtime installs the label print
// entry here, and the table's "Print Labels..." calls it with the rows.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

typedef bool (*RptbLabelFn)(HWND page, GmHandle data);
// Installs the printer (none: no label printing); answers the previous one.
RptbLabelFn rptbSetLabelPrinter(RptbLabelFn fn);
// False when none is installed.
bool rptbCallLabelPrinter(HWND page, GmHandle data);
