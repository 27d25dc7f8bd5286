// The selection of the open edit.
#pragma once

// Rewrite both ends of the selection as offsets from the start of the text,
// and back, around a rebuilding of the lines.
void txSelToOffsets();
void txSelFromOffsets();
