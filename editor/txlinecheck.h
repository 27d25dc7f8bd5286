// The open edit's lines checked and dumped (richtext/txdump.h renders them).
#pragma once
#include "foundation/gm.h"

// The dump of the editor's current line with its caret, or none.
GmHandle txCaretLineDump();
// Writes the current line's dump to the trace output.
void txTraceCaretLine();

// Checks an editor line's text and stores its byte count in its line-info
// code, normalising the text after the code when asked; false when the text
// is not well formed (the count is then left as it was).
bool txCheckLine(GmHandle line, bool normalize);
bool txCheckLines();
