// The Indexing command of table editing: the selected cells take numbered
// labels ("No.001", "No.002", ...) in the table's tab order.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Asks for the label format and fills the selection; true when the cells
// were filled. One table undo step is recorded and the form marked
// modified. Without a selection the user is told and nothing changes.
bool tbIndexCells(HWND view);
// Labels the normalised range of the selection from the format's current
// value on, in the table's tab order, skipping entry cells and cells a join
// covers; the format's current value advances past the last label. False
// (the cells as they were) when a label could not be made or stored.
bool tbIndexRange(GmHandle format);
