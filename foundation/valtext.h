// Value blocks: the typed block every value of a field travels in (a box's
// value, a counter's number, a text handed to a script), and the small
// operations on text values.
//
// Value block (ValueBlock), a typed block, little-endian:
//   0  int32  length of the block, head included; the length word alone
//             counts: the allocation may be longer and is never read past it
//   4  int16  kind
//   6  ...    the data by kind:
//             300       the text and its NUL (6 + text length + 1)
//             91, 95    int16 (8)       92  int32 (10)
//             93        float (10)      94  double (14)
//             553, 554  int16 1, then a decimal text and its NUL
//             0         nothing: the empty block {6, 0}, only in page records
//             others    a whole object record of that type
// An empty text is normally no block at all; only valSetText of an empty
// string makes the 7-byte block.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t {
    kValEmpty = 0,
    kValShort = 91,
    kValLong = 92,
    kValFloat = 93,
    kValDouble = 94,
    kValState = 95,
    kValText = 300,
    kValDecimal = 553,
    kValDecimal2 = 554,
};
const int32_t kValHeadSize = 6;

// New text value block (the caller's) of the n bytes, the last forced to
// NUL, its length word trimmed to the text as far as its first NUL; none for
// n below 1 or when memory runs out.
GmHandle valNewText(const void* text, int32_t n);
// Sizes the block (or a new one) to the text and stores length, kind 300 and
// the text; answers the block, none on failure (a given block then stays as
// it was and remains the caller's).
GmHandle valSetText(GmHandle h, const char* text);
// Appends the text to the value's text, overwriting its old NUL, and
// refreshes the length word. With no block it is valNewText of the text;
// none when the block cannot grow (the block then stays as it was).
GmHandle valAppendText(GmHandle h, const char* text);
// Appends the second value's text; with no first block a copy of the second
// value, with no second the first unchanged.
GmHandle valAppendValue(GmHandle h, GmHandle second);
// A text value longer than its head: the length word set to 7 plus the text
// length; answers the text length. 0 for anything else.
int32_t valTrimText(GmHandle h);
// Cuts a text value to its first n characters (0 <= n < text length) and
// trims it; false for another kind or n out of range.
bool valTruncText(GmHandle h, int32_t n);
// The data after the head, the block left locked (the caller unlocks it
// with gmUnlock); null for no block or one shorter than its head.
char* valText(GmHandle h);
// A new number value of the kind (91 to 94) read from the text after its
// first "@" (the whole text when there is none); none for an empty text, a
// block that is no text or another kind.
GmHandle valNumberFromText(GmHandle text, int16_t kind);

// Writes the empty block {6, 0} at place (6 bytes).
void valInitEmpty(void* place);
// The kind of a block whose length word fits it (6 or more, within the
// allocation); -1 for none or a damaged head.
int16_t valKind(GmHandle h);
// The length word of such a block; 0 for none or a damaged head.
int32_t valLength(GmHandle h);
// The text of a text value as far as its length word allows, into out
// (size bytes, cut); false (out empty) for another kind or no block.
bool valCopyText(GmHandle h, char* out, int32_t size);
