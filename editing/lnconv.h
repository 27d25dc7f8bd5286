// Conversions between the line kinds: polylines (14), polygons (15),
// Poly-HV (17), Bezier curves (18) and closed curves (19). Each takes the
// object and answers it (handles are stable). A conversion that cannot be
// made (another kind, a damaged record, a failed allocation) leaves the
// object as it was; one whose point list would pass 32,000 points says so
// and leaves it too. *done, when given, tells whether it changed.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The refusal of a point list that would grow past 32,000 points.
extern const char kLnTooManyPoints[];

// 15 -> 14: the fill removed.
GmHandle lnPolygonToPolyline(GmHandle obj, bool* done = nullptr);
// 14 or 17 -> 15: no fill, the line ends (flags 0x30000) gone.
GmHandle lnCloseLine(GmHandle obj, bool* done = nullptr);
// 14 or 17 -> 18: fitted within tol (page units) when fit, else with
// straight segments that draw the same line.
GmHandle lnPolylineToCurve(GmHandle obj, bool fit, int32_t tol, bool* done = nullptr);
// 18 -> 14: the anchors kept.
GmHandle lnCurveToPolyline(GmHandle obj, bool* done = nullptr);
// 15 -> 19: the first point appended, then as lnPolylineToCurve.
GmHandle lnPolygonToCurve(GmHandle obj, bool fit, int32_t tol, bool* done = nullptr);
// 19 -> 15: the anchors without the closing copy.
GmHandle lnClosedCurveToPolygon(GmHandle obj, bool* done = nullptr);
// 18 -> 19: a straight closing segment added; no fill, no line ends.
GmHandle lnCloseCurve(GmHandle obj, bool* done = nullptr);
// 19 -> 18: the closing segment dropped; no fill.
GmHandle lnOpenCurve(GmHandle obj, bool* done = nullptr);
// Equal neighbours merged, then runs closer than tol averaged (14, 15, 17).
GmHandle lnSimplify(GmHandle obj, int32_t tol, bool* done = nullptr);

// The object's point list replaced by count page points under type, with
// the fill kind given (-1 keeps it) and the flags cleared. The data behind
// the list (line ends of open kinds, the fill record of closed kinds) is
// kept when the new kind carries the same. Centre and size become the
// points' bounds (the curve's for 18 and 19). False, the record untouched,
// when it is damaged or cannot grow.
bool lnReplacePoints(GmHandle obj, int16_t type, const PagePoint* pts, int16_t count, int fillKind,
                     uint32_t clearFlags);
