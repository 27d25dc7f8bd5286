// What the page view reads of the set-up records.
#pragma once
#include <windows.h>
#include <cstdint>
// Zoom, scroll style and workspace colours come from the set-up records.
#include "model/envsetup.h"

// The default form record of views without a form lives in the set-up
// records: envGetDefFormHdr (model/envdefaults.h) reads it and
// envSetDefFormHdr (model/envsetup.h) stores it back. Auto save reaches the
// program through the page views' hook table (workspace/wshooks.h).
