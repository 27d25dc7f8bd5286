// Alignment, frame style and packed corner of the kinds that carry them:
// entry, list, equation and type-51 fields, counters, entry references,
// labels (138) and notes (297). Other kinds answer 0 and ignore setters.
// Each has a form for a selection tree (formlogic/proptree.h): getters
// answer the first non-zero value, setters set every object.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

int16_t propGetAlign(GmHandle obj);
int16_t propGetAlignTree(GmHandle obj);
void propSetAlign(GmHandle obj, int16_t align);
void propSetAlignTree(GmHandle obj, int16_t align);

// False, outputs 0, for kinds without a frame. A counter's corner reads 0.
bool propGetFrame(GmHandle obj, int16_t* style, uint32_t* corner);
// The first object of the tree with a non-zero frame style.
bool propGetFrameTree(GmHandle obj, int16_t* style, uint32_t* corner);
// Fields do not take the corner given: theirs becomes 0 when the style
// changes or when style & 3 is 0, and is kept otherwise. The other kinds
// store both.
void propSetFrame(GmHandle obj, int16_t style, uint32_t corner);
void propSetFrameTree(GmHandle obj, int16_t style, uint32_t corner);
