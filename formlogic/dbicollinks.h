// Storing a table's column links (graphics/collinks.h) as the tag-8 entry of
// its database-interface record (formlogic/tagrec.h).
#pragma once
#include "foundation/gm.h"
#include "graphics/collinks.h"

// Sets the record's tag-8 entry to the list's total length of bytes (the
// block may be longer), or removes the entry when there is no list; a
// replaced entry goes behind the remaining ones. No record makes a new one
// (54 bytes, no entries) first. Answers the record (the caller's handle
// when one was given), none when the list's head is damaged, holds more
// than kColLinksMax records or does not fit the record's 16-bit fields,
// when the record is unsound, or without memory: the caller's record is
// then as it was and still the caller's.
GmHandle dbiSetColLinks(GmHandle rec, GmHandle list);
