// Thin version: a table's database link re-read and a linked record put into a row, until the table links land.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Re-reads the link data of the table's linked column; false (nothing is
// read yet).
bool tbReloadLink(HWND w, GmHandle table);
// Puts a record transfer packet into the row of the table; nothing yet.
void tbApplyXfer(HWND w, GmHandle table, int16_t row, GmHandle xfer);
