// Reflow of the edited text: a text in a fixed frame is kept broken into
// lines that fit the frame's extent across the text (txGetFrameExtent), and
// after a change the paragraphs concerned are broken again by the rich-text
// line breaker. Lines that keep their place keep their records (and so
// their handles); surplus lines are freed, missing ones made.
//
// Every operation is all or nothing: the lines it needs are grown or made
// before any is written, so without memory the text stays as it was.
#pragma once
#include <cstdint>
#include "editor/txedit.h"
#include "foundation/gm.h"
#include "richtext/txstate.h"

// Re-breaks from para->line to the end of its paragraph for the width,
// starting with the format (none: the line's start format), which receives
// the format after the paragraph. Without force nothing changes when the
// first line keeps its byte count (none is answered). Answers the first line
// whose byte count changed (firstChange), else the line; none when nothing
// was reflowed. para comes back as the start of the next paragraph (its line
// none at the end of the text).
GmHandle txReflowPara(TxPos* para, int32_t width, TxFmtState* fmt, bool firstChange, bool force);
// The paragraph from the line, keeping the caret and the selection.
GmHandle txReflowAt(GmHandle line, bool force);
// Every paragraph from first through the one holding last, with force,
// keeping caret and selection; answers first.
GmHandle txReflowRange(GmHandle first, GmHandle last);
// The same without saving caret and selection; *last comes back as the line
// before the first paragraph left alone (the text's last line when none).
GmHandle txReflowRangeKeep(GmHandle first, GmHandle* last);
// Re-breaks the whole text into a new line list; 0 without memory (or for a
// frame of no width), the lines then as they were. A text that is not in a
// fixed frame breaks only at its hard returns: its lines are re-measured.
int txReflowAll();
// Breaks a text into new lines chained after *prev (none: a chain of their
// own; the list's ends are not touched) and answers the last new line, which
// *prev becomes; none without text or memory (nothing then made).
GmHandle txBreakIntoLines(GmHandle* prev, const char* text, int32_t width, TxFmtState* fmt, int tabCount,
                          const int32_t* tabs);

// Names the span, picture and line-fit code call.
// Fixes the byte counts of the lines from `from` to `to` (none: to the end)
// and measures them, each starting with the format the one before ends with.
void txRefreshLines(GmHandle from, GmHandle to);
// txReflowRange.
GmHandle txReflow(GmHandle from, GmHandle to);
// Whether the edit re-wraps its text into its frame (txIsFixedFrameEdit);
// the setter switches the edit's fixed-frame flags.
bool txEditWraps();
void txSetEditWraps(bool on);
// The width the open edit breaks its text at (txGetFrameExtent); the setter
// moves the frame's far edge (right; bottom for vertical text).
int32_t txEditWidth();
void txSetEditWidth(int32_t width);
