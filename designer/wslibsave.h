// The library view's "Add..." (118, posted to the frame with the view in
// lParam): the page view's selected object stored into that view's library.
#pragma once
#include <windows.h>
#include "designer/wsproc.h"
#include "foundation/gm.h"

// Packs the selected object and stores it into the view's working copy
// under a name from "olbsave" captioned "Save Object To Library As"; the
// grid then reloads and selects the new last object. True when stored.
bool edSaveToLibrary(HWND ws, GmHandle sel, HWND libView);
LRESULT wsSvcSaveToLibrary(const WsCmdCtx& c);
