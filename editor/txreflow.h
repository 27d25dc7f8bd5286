// Re-wrapping the paragraphs of a text in a fixed frame.
#pragma once
#include "editor/txedit.h"

// Every paragraph from the first line to the one holding the last, the
// caret and the selection kept; the first line reflowed.
GmHandle txReflowRange(GmHandle first, GmHandle last);
