// The message line's text as the fill-in engine sets and reads it, and
// committing the open edit. Also the one include for the engine's box
// entering, leaving, in-place edit, pointer and link services.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibaccess.h"
#include "fillin/ibrec.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibleave.h"
#include "fillin/fispoint.h"
#include "fillin/iblink.h"

// Writes the text into the message line (none or empty clears it): the
// frame's "kz_kzmsg" window keeps it as its window text. The engine's
// callers show status texts with fisSetStatusText.
void fisShowMsgText(HWND w, const char* text);
// The text the message line shows now (size bytes).
void fisGetMsgText(char* out, size_t size);
// Ends the open in-place edit into its box and refreshes the counter
// boxes; true.
bool fisCommitValues(HWND w);
