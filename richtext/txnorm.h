// Normalising code runs to the smallest codes with the same effect, tidying
// hyperlink codes, and the rich text of the clipboard format "QZ32Text".
#pragma once
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txstate.h"

// Rewrites the string in place (it never grows); the state ends as the
// state at the end of the string. Answers the new length.
int32_t txNormalizeCodes(char* s, TxFmtState* st);
// The same, done apart before and after the position, which moves to its
// place in the new string (none or <= 0: the whole string).
int32_t txNormalizeAt(char* s, TxFmtState* st, int32_t* pos);
int32_t txNormalizeSpan(char* s, TxFmtState* st, int32_t* start, int32_t* end);
int32_t txTidyLinks(char* s, bool* linkOpen);
// Tidies the text of the block; a link still open gets its hyperlink-off.
// Answers the block, or none when it could not grow (the block is then left
// as it was and stays the caller's).
GmHandle txTidyLinksBuf(GmHandle text);
// New blocks the caller frees; the caller keeps its own block.
GmHandle txMakeClipText(GmHandle text, const TxFmtState* st);
GmHandle txAppendStateCodes(GmHandle text, const TxFmtState* st);
