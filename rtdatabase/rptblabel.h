// Printing a report table's rows as labels: the table's "Print Labels..."
// hands its rows to the label printer the runtime installs.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// False when nothing was printed (no printer installed, or it failed).
bool rptbPrintLabels(HWND page, GmHandle table, GmHandle data);
