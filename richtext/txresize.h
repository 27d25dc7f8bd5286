// Text objects taking a new rectangle: fixed-frame text re-wraps, free text
// scales its fonts, tab stops and size codes; and the tab-stop array kept in
// step with the text width through a split of the record into its parts.
// Text fitted to nodes moves its glyph offsets; text fitted to a curve
// scales like free text.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The four parts of a text object held apart: head (header, name, laid-out
// size), a copy of the format block, the tab stops (none for none) and the
// text (none for none).
#pragma pack(push, 1)
struct TxParts {
    GmHandle head;
    GmHandle format;
    GmHandle stops;
    GmHandle text;
};
#pragma pack(pop)
static_assert(sizeof(TxParts) == 16, "four handles");

enum { kTxMaxStops = 255 };

// Each answers the object's handle, none when its block could not be
// resized (the object then as it was).
GmHandle txResize(GmHandle h, const PageRect* rect);
GmHandle txResizeEx(GmHandle h, const PageRect* rect, bool force);
GmHandle txResizeFixed(GmHandle h, const PageRect* rect, bool force);
GmHandle txResizeScale(GmHandle h, const PageRect* rect, bool force);
GmHandle txResizeFitted(GmHandle h, const PageRect* rect, bool force);
GmHandle txAdjustTabs(GmHandle h);

// 1 with the four new blocks in parts, 0 without memory (nothing made).
int txSplitRec(GmHandle h, TxParts* parts);
// Writes the parts back (and frees them); none when the object's block
// could not be resized, the parts then kept for the caller to free.
GmHandle txJoinRec(GmHandle h, TxParts* parts);
void txFreeParts(TxParts* parts);

// A pasted one-line text at its natural width, its rectangle widened on the
// right by extraPts points; a fixed frame stays fixed and, with extra room,
// is resized into the widened rectangle. Answers the object's handle.
GmHandle txFitWidth(GmHandle h, int16_t extraPts);
