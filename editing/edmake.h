// The new-object factory of the design program: a kind and a rectangle or a
// point list become a complete object record ready to append to a page,
// with the defaults of the current page of the active page view (its own
// header for line and colours, the default fill, pattern, gradient, line
// ends, text format and field record). The design program installs it as
// the model's factory (model/obmake.h) at start.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Kind of a new vertical text: made as a text object (40).
enum { kEdKindVerticalText = -40 };
// More points than a record's int16 count holds with room to spare.
enum { kEdMaxPoints = 32000 };

// obj: a record to fill (it may be grown) or null for a new one; pts holds
// count points, two of them spanning a rectangle. Answers the record with
// its size set, or none: with fewer than two or more than 32,000 points,
// when memory runs out or a kind's completion fails (a record passed in then
// stays the caller's to free, the factory's own is freed), or when the
// vertical face choice of a vertical text is cancelled (the record, passed
// in or not, is then freed).
GmHandle edMakeObj(GmHandle obj, int16_t kind, const PagePoint* pts, int16_t count);
// The header of obj from the page header of the view's current page (the
// active view when ws is null): no name, the kind, the current layer, unit
// scales, fill kind 0 and no links. Without a page, built-in defaults.
void edInitObjHdr(HWND ws, GmHandle obj, int16_t kind);
void edInitObjHdrActive(GmHandle obj, int16_t kind);
// The page less its margins, shrunk by 120 page units (6 points) on every
// side: the frame of texts made without a drawn one.
void edDefaultTextRect(HWND ws, PageRect* rect);
// The far corner of a square drawn from the rectangle's first corner (left,
// top) towards the far point: both sides the shorter of the two distances,
// in the drag's directions. A zero distance either way gives the first
// corner.
void edSquareRect(const PageRect* rect, PagePoint farPoint, PagePoint* out);

// Object type 131: a record of 112 bytes, fill kind 1, whose 26 bytes of
// type data are zero but for their own length (26) in the first word.
const int16_t kEdObj131 = 131;
const int32_t kEdObj131DataSize = 26;
// The type-131 object for the rectangle (edMakeObj); none when memory ran out.
GmHandle obNew131(const PageRect* rect);
