// The open edit's text gathered from its lines: laid-out rich text for the
// rebuilt object and the whole-text undo snapshot, plain text for texts
// that keep no codes.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// Tidies the hyperlink codes of every line first, then answers the sum of
// (byte count + 13) over the lines; 0 when the first line is empty.
int32_t txGetRichLength();
// Every line's line-info code and text, joined, with a NUL: the buffer holds
// txGetRichLength() + 1 bytes.
void txGetRichText(char* buffer);
// The same in a new block; none for an empty text or without memory.
GmHandle txGetRichBlock();
// Characters of every line, codes dropped, an object code counting one, the
// indent marks 5 and 6 dropped.
int32_t txGetPlainLength();
// The plain text with a line feed between consecutive lines: a hard return
// becomes CR LF, a wrap LF. The buffer holds txGetPlainLengthLF() + 1 bytes.
int32_t txGetPlainLengthLF();
void txGetPlainTextLF(char* buffer);
