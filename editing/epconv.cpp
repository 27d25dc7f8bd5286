// The node commands that convert the edited object: Close, Open, To Bezier,
// To Polyline, Smooth Fit, Thin and Connect All Nodes.
#include <vector>
#include "editing/epcmd.h"
#include "editing/epmode.h"
#include "editing/epnodes.h"
#include "editing/eppoints.h"
#include "editing/epprefs.h"
#include "editing/epstate.h"
#include "editing/lnconv.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Converts the object under node edit from one line kind to another. The entry points read the
// object's type and pass a matching ln function to epConvConvert, which commits the pending node
// edit, runs the conversion and restarts the edit on the handle that comes back. A type without a
// conversion is returned unchanged. Thin instead works on a copy of the node array, and Connect
// All flips a flag on the object before it closes an open line. Callers have to go on with the
// returned handle, as the one passed in may have been replaced.
bool isOpenLine(int16_t k) { return k == kObtPolyline || k == kObtPolyHV; }

// One pixel of the page view in page units.
int32_t pixel(HWND ws)
{
    wsSelectMapping(ws);
    return epOnePixel();
}

// Fn takes the committed handle and a bool pointer, sets the bool when it converted, and returns
// the handle to go on with.
template <typename Fn>
GmHandle epConvConvert(HWND ws, GmHandle obj, Fn fn)
{
    obj = epCommit(ws, obj, false);
    // Without its undo step (memory ran out) the conversion is not made.
    if (!obj || !wsHasUndo(ws)) return obj;
    // The old outline and marks are invalidated before fn runs, because afterwards the object has
    // its new shape.
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, obj);
    bool done = false;
    obj = fn(obj, &done);
    // Leaving here keeps the running node edit as it is: no restart and no modified mark.
    if (!done) return obj;
    epRestart(ws, obj);
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, obj);
    wsSetModified(ws);
    return obj;
}

GmHandle close(HWND ws, GmHandle obj)
{
    const int16_t k = obGetType(obj);
    if (isOpenLine(k)) return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnCloseLine(o, d); });
    if (k == kObtBezier) return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnCloseCurve(o, d); });
    return obj;
}
}  // namespace

GmHandle epCloseShape(HWND ws, GmHandle obj) { return close(ws, obj); }

GmHandle epOpenShape(HWND ws, GmHandle obj)
{
    const int16_t k = obGetType(obj);
    if (k == kObtPolygon) return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnPolygonToPolyline(o, d); });
    if (k == kObtClosedCurve) return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnOpenCurve(o, d); });
    return obj;
}

GmHandle epToBezier(HWND ws, GmHandle obj)
{
    const int16_t k = obGetType(obj);
    if (isOpenLine(k))
        return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnPolylineToCurve(o, false, 0, d); });
    if (k == kObtPolygon)
        return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnPolygonToCurve(o, false, 0, d); });
    return obj;
}

GmHandle epToPolyline(HWND ws, GmHandle obj)
{
    const int16_t k = obGetType(obj);
    if (k == kObtBezier) return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnCurveToPolyline(o, d); });
    if (k == kObtClosedCurve)
        return epConvConvert(ws, obj, [](GmHandle o, bool* d) { return lnClosedCurveToPolygon(o, d); });
    return obj;
}

GmHandle epSmoothFit(HWND ws, GmHandle obj)
{
    const int16_t k = obGetType(obj);
    // A pixel count turned into page units: a resolution of 4 with a pixel of 15 units gives 60.
    const int32_t tol = epCurveResolution() * pixel(ws);
    if (isOpenLine(k))
        return epConvConvert(ws, obj, [tol](GmHandle o, bool* d) { return lnPolylineToCurve(o, true, tol, d); });
    if (k == kObtPolygon)
        return epConvConvert(ws, obj, [tol](GmHandle o, bool* d) { return lnPolygonToCurve(o, true, tol, d); });
    return obj;
}

GmHandle epThin(HWND ws, GmHandle obj)
{
    const int16_t k = obGetType(obj);
    if (!isOpenLine(k) && k != kObtPolygon) return obj;
    const int32_t tol = epMinSpacing() * 10 * pixel(ws);
    std::vector<PagePoint> v(static_cast<size_t>(epNodeCount()));
    for (size_t i = 0; i < v.size(); ++i) epGetNode(static_cast<int>(i), &v[i]);
    if (v.empty()) return obj;
    // n is the count still in use at the front of v. If it equals v.size() after thinning, nothing
    // has been touched yet and the command simply returns.
    int16_t n = epDropDuplicates(v.data(), static_cast<int16_t>(v.size()));
    n = epThinByAverage(v.data(), n, tol);
    if (static_cast<size_t>(n) == v.size()) return obj;
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, obj);
    // Selected indexes refer to the old node array and would point at other nodes in the shorter
    // one.
    epClearSelection();
    if (!epSetNodes(v.data(), n)) return obj;
    obj = epCommit(ws, obj, false);
    epRestart(ws, obj);
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, obj);
    wsSetModified(ws);
    return obj;
}

GmHandle epToggleConnectAll(HWND ws, GmHandle obj)
{
    obj = epCommit(ws, obj, false);
    if (!obj) return obj;
    wsInvalidateObj(ws, obj);
    obToggleFlags(obj, kObfJoinPairs);
    bool set = false;
    {
        // The flag is read back in its own block so that the lock is released before the handle
        // goes to a conversion. A failed lock counts as not set.
        GmLock<ObjRec> r(obj);
        set = r && (r->flags & kObfJoinPairs);
    }
    const int16_t k = obGetType(obj);
    // Switching the flag on also closes an open shape; switching it off does not open it again.
    if (set && (isOpenLine(k) || k == kObtBezier)) {
        epInvalidateNodes(ws);
        bool done = false;
        obj = isOpenLine(k) ? lnCloseLine(obj, &done) : lnCloseCurve(obj, &done);
        if (done) epRestart(ws, obj);
        epInvalidateNodes(ws);
    }
    wsInvalidateObj(ws, obj);
    wsSetModified(ws);
    return obj;
}
