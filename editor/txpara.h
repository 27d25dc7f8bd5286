// Paragraphs of the edited text: a paragraph is a run of lines of the line
// list that ends with a line ending in a hard return (13), or with the last
// line.
#pragma once
#include <cstdint>
#include "editor/txedit.h"
#include "foundation/gm.h"

// 1 for the last line or a line whose text ends in 13.
int txIsParaEnd(GmHandle line);
// The neighbour line when it belongs to the same paragraph, else none.
GmHandle txPrevInPara(GmHandle line);
GmHandle txNextInPara(GmHandle line);
GmHandle txParaFirstLine(GmHandle line);
GmHandle txParaLastLine(GmHandle line);
// The first line after the line's paragraph, or none.
GmHandle txNextPara(GmHandle line);
// Both ends of the line's paragraph; answers the last.
GmHandle txParaLines(GmHandle line, GmHandle* first, GmHandle* last);
// start = (first line, 0); end = (first line of the next paragraph, 0) and
// 1, or, without a next paragraph, (last line, its byte count) and 0.
int txParaRange(GmHandle line, TxPos* start, TxPos* end);
// 1 when the position's line starts a paragraph and the offset is 0 or lies
// within the attribute codes that open the line.
int txIsParaStart(const TxPos* pos);
// Bytes from the line to the end of its paragraph.
int32_t txParaTextLen(GmHandle line);
// New block (the caller frees it) with those bytes and a NUL; none when
// there are none or without memory.
GmHandle txGetParaText(GmHandle line);
// The bytes from the position to the end of its paragraph, in the caller's
// block (grown as needed), and the line after the paragraph in *next.
// Answers the length; 0 with the block freed when the position stands at
// the paragraph's end, or without memory.
int32_t txParaTextFrom(const TxPos* pos, GmHandle* next, GmHandle* block);
