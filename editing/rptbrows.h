// The rows object attached to a report table (the data rows the runtime
// drew into it), dropped from the design page.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 2052: records the object undo step, frees the attached object and clears
// the link, marks the form modified and repaints. False for anything but a
// report table with an attached object.
bool rptbDropRows(HWND view, GmHandle obj);
