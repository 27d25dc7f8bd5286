// Thin version: a text fitted to a curve or to nodes laid out straight
// again, until the fitting of text lands.
#pragma once
#include "foundation/gm.h"

// Clears both fitted flags, removes the placement codes (kinds 20, 21, 38,
// 39, 43), unturns the object, sets the fixed-width flag and lays the text
// out again; a horizontal text may be turned again. The handle; the object
// unchanged when it is not a fitted text.
GmHandle txUnfit(GmHandle h);
