// Thin version: printing labels from report data answers "not run" until the runtime's label printing lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// False: nothing printed.
bool rptbPrintLabels(HWND page, GmHandle table, GmHandle data);
