// Outlines of objects for NOT-XOR feedback: the shape an object would leave
// where it would go, drawn with the context's pen and no fill, so that
// drawing it twice erases it.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

// True for the kinds whose outline is open (drawn as a polyline).
bool edIsOpenOutline(int16_t type);
// The outline of the object's shape (page units); a group or chain draws its
// members' outlines.
void edDrawGhost(HDC dc, GmHandle obj);
// The outlines of the object and of its following siblings with their members.
void edDrawGhostTree(HDC dc, GmHandle first);
// The outline drawn with the object moved so that its centre is at centre.
void edGhostAt(HDC dc, GmHandle obj, PagePoint centre);
// The outline moved by an offset (members included).
void edGhostBy(HDC dc, GmHandle obj, int32_t dx, int32_t dy);
