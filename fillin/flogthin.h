// Thin version: the form log's block and file, until the form-log module lands: no log file is read or written.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// A new 68-byte form-log block {68, 311, 10, zeros} (the caller's).
GmHandle flogNew(HWND w);
// Stores the counter's count and increment and marks them set, only when
// they are not set yet.
void flogSetCounter(GmHandle block, int32_t count, int32_t increment);
// The form's log read from its file: none yet.
GmHandle fisReadFormLog(HWND w);
// Writes the block to the form's log file: not yet; false.
bool fisSaveLog(HWND w, GmHandle block);
