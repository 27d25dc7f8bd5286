// Thin version: the report-table frame dialog answers Cancel until the report tables land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// "rptbf" on a header block and the frame colour; true on OK with both
// changed.
bool rptbFrameDlg(HWND owner, GmHandle header, COLORREF* frameColour);
