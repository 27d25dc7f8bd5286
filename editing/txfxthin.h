// Thin version: Straighten, Flow to Curve and Flow to Nodes of the text
// special-effect commands, until the whole command set lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kTxfxStraighten = 2200, kTxfxFlowCurve = 2201, kTxfxFlowNodes = 2208 };

// Runs one of the three commands on the selection; other ids do nothing.
void txfxCommand(HWND ws, GmHandle sel, int id);
