// Anchors (type 199): small named markers an author places on a page.
//
//   offset            size   field
//   0                 86     object header (its length field: the whole record)
//   86                n      object name (nameLen bytes, usually none)
//   86 + n            m + 1  anchor name with its NUL; absent without a name
//
// Record length = 86 + n + (m + 1), the last term 0 without a name. The
// rectangle is 160 x 160 page units from the point it was placed at.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

const int32_t kAncSide = 160;
const int32_t kAncNameMax = 255;
// Edit control of the "anchor" dialog.
const int kAncIdName = 200;

// New 86-byte anchor record whose top-left corner is *at, the header taken
// from defaults (colours, flags, scales; none: zeros with unit scales) with
// type 199, the layer, no name and no links; none without a point or memory.
GmHandle ancCreate(const ObjRec* defaults, uint8_t layer, const PagePoint* at);
// The record length by the rule above, also stored in the length field.
int32_t ancRecordLength(ObjRec* r);
// New text block (the caller frees it) with the anchor name; none without one.
GmHandle ancGetName(GmHandle anc);
bool ancHasName(GmHandle anc);
// Stores the name with its NUL after the object name (an empty or null text
// leaves the anchor without one). Answers the anchor's handle, none when
// memory ran out (the record is then as it was).
GmHandle ancSetName(GmHandle anc, const char* text);
// The "anchor" dialog on the name of *slot; true on OK, the result stored
// with ancSetName and its handle put back into *slot (none when memory ran
// out). Cancel changes nothing.
bool ancEditName(HWND owner, GmHandle* slot);
// The model's draw operation: nothing in the runtime, the bitmap "anchor"
// at the top-left corner in the design program.
void ancDraw(HDC dc, ObjRec* r);
