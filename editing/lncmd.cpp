// Close End Nodes and Connect All Nodes on the selected line.
#include "editing/lncmd.h"
#include "editing/lnconv.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Without an object it only beeps. For an object that may not be edited, the verb goes into the
// message.
bool editable(HWND ws, GmHandle obj, const char* verb)
{
    if (!obj) {
        msgBeep();
        return false;
    }
    if (!obIsEditable(ws, obj)) {
        selLockedMessage(ws, verb);
        return false;
    }
    return true;
}
}  // namespace

bool edCloseEndNodes(HWND ws, GmHandle obj)
{
    udClear(ws);
    if (!editable(ws, obj, "close")) return false;
    const int16_t k = obGetType(obj);
    if (k != kObtPolyline && k != kObtPolyHV && k != kObtBezier) {
        msgBeep();
        return false;
    }
    // Recorded before the conversion rewrites the record in place. If the conversion then fails,
    // udClear drops the step, so no undo remains for a change that did not happen.
    if (!udRecordDelete(ws, obj)) return false;
    selRedrawObj(ws, obj);
    // The converters return the handle whether or not they worked, so done is the only sign of
    // success.
    bool done = false;
    obj = k == kObtBezier ? lnCloseCurve(obj, &done) : lnCloseLine(obj, &done);
    if (!done) {
        udClear(ws);
        return false;
    }
    // Selected anew because the object now has another type.
    selSetCurrentEx(ws, obj, true);
    selRedrawObj(ws, obj);
    wsSetModified(ws);
    return true;
}

// Flips one flag and leaves type and points alone, so a second call restores the first state.
bool edToggleConnectAll(HWND ws, GmHandle obj)
{
    udClear(ws);
    if (!editable(ws, obj, "change")) return false;
    const int16_t k = obGetType(obj);
    if (k != kObtPolygon && k != kObtClosedCurve) return false;
    if (!udRecordDelete(ws, obj)) return false;
    obToggleFlags(obj, kObfJoinPairs);
    selRedrawObj(ws, obj);
    wsSetModified(ws);
    return true;
}

bool edConvertToCurve(HWND ws, GmHandle obj)
{
    udClear(ws);
    if (!editable(ws, obj, "convert")) return false;
    if (!udRecordDelete(ws, obj)) return false;
    // Stays null for kinds without a conversion, which then take the same failure path as a
    // conversion that returns none.
    GmHandle (*convert)(GmHandle) = nullptr;
    switch (obGetType(obj)) {
    case kObtCircle: case kObtEllipse: convert = ellToCurve; break;
    case kObtPie: convert = pieToCurve; break;
    case kObtArc: convert = arcToBezier; break;
    default: break;
    }
    selRedrawObj(ws, obj);
    if (!convert || !convert(obj)) {
        udClear(ws);
        return false;
    }
    // Works out the bounding rectangle of the new curve before it is selected and redrawn.
    bzCalcRect(nullptr, obj);
    selSetCurrentEx(ws, obj, true);
    selRedrawObj(ws, obj);
    wsSetModified(ws);
    return true;
}
