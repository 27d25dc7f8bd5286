// The one pattern by which a chart record changes: copy the fixed part with
// its tagged texts and the series list out, change the copies, then size the
// record to header + name + fixed part + series list and copy both back.
#pragma once
#include "graphics/grfdata.h"

struct GrfCopy {
    int16_t type;
    GmHandle fixed;   // fixed part and tagged texts; its first field is its length
    GmHandle list;    // series list, none when the chart has none
};

// Copies a checked chart record out; false (nothing to free) for a damaged
// record, another type or no memory.
bool grfCopyOut(GmHandle h, GrfCopy* c);
// Sets (removes, for an empty text) the tagged text in the copy. length -1
// takes the text up to its NUL. False, copy unchanged, when the text would
// pass the 16-bit length of its entry or of the tagged list, or on no memory.
bool grfCopySetText(GrfCopy* c, uint32_t tag, const char* text, int32_t length);
// Replaces the copy's series list (the copy takes the list; none removes it).
void grfCopySetList(GrfCopy* c, GmHandle list);
// Writes the copy back and frees it. Answers the handle, or none when the
// record could not grow: the record is then as it was (the copy is freed).
GmHandle grfCopyBack(GmHandle h, GrfCopy* c);
void grfCopyFree(GrfCopy* c);
