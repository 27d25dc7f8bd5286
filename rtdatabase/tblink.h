// A table's database link on a page window: reading the link of the table's
// head box (and the column links of its first-row cells) again, and a
// record transfer packet put into a row of the table.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Reads the link data of the table object's head box again (the link
// record, key list, FormID and the file's stat mode), and so the column
// links of its first-row cells that have one; true when the head holds a
// link afterwards.
bool tbReloadLink(HWND w, GmHandle table);
// Puts the packet's record into the row of the table: each column link of
// the table's link record takes the record's value of its field into its
// cell of the row. The packet stays the caller's. True when a cell changed.
bool tbApplyXfer(HWND w, GmHandle table, int16_t row, GmHandle xfer);
