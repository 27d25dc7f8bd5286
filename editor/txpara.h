// Paragraphs of the edited text: a run of lines ending with one whose text
// ends in a hard return, or with the last line.
#pragma once
#include "editor/txedit.h"

int txIsParaEnd(GmHandle line);
GmHandle txParaFirstLine(GmHandle line);
GmHandle txParaLastLine(GmHandle line);
// The first line after the line's paragraph; none at the end.
GmHandle txNextPara(GmHandle line);
// Start (first line, 0); end (next paragraph's first line, 0) and 1, or the
// paragraph's last line end and 0.
int txParaRange(GmHandle line, TxPos* start, TxPos* end);
