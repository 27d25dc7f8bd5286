// Turning an entry field into a list field and back. Both work on the
// record alone; the caller records any undo step, repaints and marks the
// form modified.
#pragma once
#include "foundation/gm.h"

// Type 42 with the drop-down style on; the database link and its map go.
// Answers the field's handle (none for none or another type).
GmHandle fldToListField(GmHandle field);
// Type 41; the items, the list-source reference and the source-3 data
// source go, the other list settings stay in the record.
GmHandle fldToEntryField(GmHandle field);
