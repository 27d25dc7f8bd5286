// Text fitted to curves and nodes: straightening, the character boxes, the
// three placements (chord walk, arc length, nodes), the fitted text with its
// placement codes, and the fitting of a text object onto a Bezier curve, a
// polyline or a polygon; the straight guide shapes of the interactive flow.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "richtext/txglyph.h"

// One line of text, unturned, free width, placement codes gone, may not be
// turned; the handle.
GmHandle txStraighten(GmHandle h);
// Straight text again: fitted flags cleared, one line at a fixed width; a
// horizontal text may be turned again. The handle.
GmHandle txUnfit(GmHandle h);
void txSetCurveFit(GmHandle h, bool on);
void txSetNodeFit(GmHandle h, bool on);

// Boxes of the characters of the object's (straightened) text; none (count
// 0) for no character or without memory.
GmHandle txMeasureGlyphs(HDC dc, GmHandle h, int32_t* count);
// Where a character of the given length ends on a polyline, walking chords
// from the first point: the angle in degrees (0..360, page y downward) of
// the chord to the point found, *index its index. With cut the point found
// is moved onto its segment so that the chord is exactly that long.
double txChordWalk(PagePoint* pts, int32_t count, int32_t length, int32_t* index, bool cut, int* found);
// Chord placement: the number of characters placed.
int32_t txPlaceOnCurve(bool vertical, TxGlyph* g, int32_t n, PagePoint* pts, int32_t count, RECT* bound,
                       RECT* first);
// Arc-length stops (a new int array of n), none when the path or the text
// has no length.
GmHandle txArcStops(const PagePoint* pts, int32_t count, const TxGlyph* g, int32_t n, bool vertical);
// Arc-length placement: n, or 0 when the placement failed.
int32_t txPlaceAlongPath(bool vertical, TxGlyph* g, int32_t n, const PagePoint* pts, int32_t count, RECT* bound,
                         RECT* first);
void txLayGlyphsStraight(TxGlyph* g, int32_t n, const RECT* rect, bool vertical);
// Node placement: the number of characters centred on nodes.
int32_t txPlaceOnNodes(TxGlyph* g, int32_t n, const PagePoint* pts, int32_t count, RECT* bound, RECT* first);
// New NUL-ended text: the placement codes in front of each placed character.
GmHandle txBuildFittedText(const char* text, const TxGlyph* g, int32_t placed, bool withOffsets);

bool txAlignToPath(GmHandle text, GmHandle path);
GmHandle txPlaceFitted(GmHandle h, const RECT* bound, const RECT* first);
// Each 1 when the text was fitted (*text may then have moved), else 0.
int txFitToCurve(HWND window, GmHandle* text, GmHandle curve);
int txFitToCurveFull(HWND window, GmHandle* text, GmHandle curve);
int txFitToNodes(HWND window, GmHandle* text, GmHandle shape);
GmHandle txApplyNodeFit(HWND window, GmHandle h, const TxGlyph* g, int32_t placed, const RECT* bound,
                        const RECT* first);

// The guide shapes under a straight text (new, unlinked; none on failure).
GmHandle txMakeBaseCurve(HWND window, GmHandle h);
GmHandle txMakeBaseNodes(HWND window, GmHandle h);
void txRelayoutKeepCorner(GmHandle h);
