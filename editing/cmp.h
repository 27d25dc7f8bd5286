// Composite objects (type 500): one object, the composite's attached
// object, repeated by the rule of the composite's setup (graphics/grgroup.h
// draws and measures them). Here: making a composite round an object in its
// place on the page, changing its setup, and dissolving it again.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "graphics/grgroup.h"

// Bytes of a composite record made here: the header, no name, and the
// setup as composites store it (the setup read, then 8 bytes kept as zero).
const int32_t kCmpRecordSize = 144;

// One copy across and down, no rotation, offsets or colour steps, scales 1.
void cmpSetupDefault(CmpData* setup);
// A new composite holding obj as its attached object, with the setup; it
// takes obj's place in the current page's list. None (and nothing changed)
// when the record cannot be made.
GmHandle cmpMakeAround(HWND ws, GmHandle obj, const CmpData& setup);
// Stores the setup (the record's size word stays), brings the record's
// length up to date and measures it again.
void cmpApplySetup(GmHandle composite, const CmpData& setup);
// The attached object takes the composite's place in the page list again
// and the composite is freed; answers the object (none without one, when
// nothing changes).
GmHandle cmpDissolve(HWND ws, GmHandle composite);
// The composite's setup when its size word fits the record; a scale that
// holds no finite number reads as 1.
bool cmpReadSetup(GmHandle composite, CmpData* out);
// The copies a setup asks for: for repeat kind 2 the copies across times
// the rows, else the copies across.
int32_t cmpTotalCopies(const CmpData& setup);
// True for a composite whose step scales x and y are equal (and for any
// other object).
bool cmpIsIsotropic(GmHandle obj);
