// The two-line chain test.
#include "editing/edlinepair.h"
#include "model/objtree.h"
#include "model/objtypes.h"

namespace {
// The parts Merge Lines and Connect Lines can join: Lines, H-Lines, V-Lines,
// arcs, Polylines, Poly-HV and Beziers.
bool joinablePart(int16_t t)
{
    return t == kObtLine || t == kObtHLine || t == kObtVLine || t == kObtArc || t == kObtPolyline ||
           t == kObtPolyHV || t == kObtBezier;
}
}  // namespace

bool obIsLinePair(GmHandle obj)
{
    if (!obj || obGetType(obj) != kObtChain) return false;
    int n = 0;
    for (GmHandle m = obGetFirstChild(obj); m; m = obGetNextSibling(m)) {
        if (++n > 2 || !joinablePart(obGetType(m))) return false;
    }
    return n == 2;
}
