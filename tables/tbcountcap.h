// The refusal every table dialog gives a column or row count above what a
// table can hold (kTbMaxCount: cells keep their places in single bytes).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

// "A table can have at most 128 columns." (or rows); a room of 0 or more
// adds " Only <room> more can be inserted.".
void tbCountCapText(char* out, size_t n, bool column, int room);
// Warns with that text, then selects the field's text and focuses it.
void tbRefuseCount(HWND dlg, int16_t field, bool column, int room);
