// Extent of text as its glyphs fall: the measuring twin of drawing laid-out
// text, used to size text fitted to curves and nodes.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "richtext/txstate.h"

// Walks the laid-out text in the state's text rectangle like txDrawLaidOut
// (alignment, indent, turn about the rectangle's centre) and answers the
// union of every run's box; the first run's box comes back too. False when
// no run had a box.
bool txMeasureFittedWalk(HDC dc, const char* text, TxFmtState* st, int32_t angle, int tabCount,
                         const int32_t* stops, RECT* extent, RECT* firstBox);
// Extent of a text object's glyphs and the point its text starts from (the
// left edge and top of its text rectangle, the right edge for vertical
// text). On the DC given, else on the desktop's. 1 when there was text.
int txMeasureFitted(HDC dc, ObjRec* r, RECT* extent, POINT* start);
