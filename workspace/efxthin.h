// Thin version: the slide-show effect dialog answers Cancel until it lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The effect settings record of a page: 70 bytes, the int32 at 0 its
// length, the int32 at 22 the effect code (0: none).
enum { kEfxRecSize = 70, kEfxCodeOffset = 22 };
// A new record with the default settings (no effect); none when memory runs out.
GmHandle efxDefaults();
// Edits the record; non-zero on OK.
int efxDlg(HWND owner, GmHandle effect);
// The record's effect code; 0 for none or a short record.
int32_t efxGetCode(GmHandle effect);
