// Thin version: the three fitting commands of the text special effects.
#include "editing/txfxthin.h"
#include "editing/edtxflow.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obgroup.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txfit.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {

// Straightens a text or fits it to a path, for a selection that is either the text itself or a
// group or chain pairing it with a path. txfxCommand sends the command id to straighten or flow,
// and both find the two members through textAndPath. Straightening records its undo step before
// the change, while fitting inside a group packs a copy first and records it once the fit has
// worked.
int16_t typeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->type : 0;
}

void say(HWND ws, const char* text) { msgMessage(ws, text, MB_OK | MB_ICONINFORMATION); }

bool textAndPath(GmHandle sel, bool curve, GmHandle* text, GmHandle* path);

void straighten(HWND ws, GmHandle sel)
{
    GmHandle text = sel, path = nullptr;
    const bool grouped = typeOf(sel) != kObtText;
    if (grouped && !textAndPath(sel, true, &text, &path)) {
        say(ws, "Must select a text object in order to use this function");
        return;
    }
    // The step packs the whole selection as it stands now, so it has to be recorded before txUnfit
    // alters the text.
    udRecord(ws, sel, nullptr, kUdChange, 0);
    obInvalidate(ws, sel);
    txUnfit(text);
    if (grouped) obGetGroupRect(nullptr, sel);
    obInvalidate(ws, sel);
    wsSetModified(ws);
}

// A group or chain whose first two members are a text and a path of the
// kinds asked, in either order.
bool textAndPath(GmHandle sel, bool curve, GmHandle* text, GmHandle* path)
{
    const int16_t t = typeOf(sel);
    if (t != kObtGroup && t != kObtChain) return false;
    GmHandle a = obGetFirstChild(sel), b = a ? obGetNextSibling(a) : nullptr;
    auto isPath = [curve](GmHandle h) {
        const int16_t k = typeOf(h);
        return curve ? k == kObtBezier : (k == kObtPolyline || k == kObtPolygon);
    };
    // The outputs are written just on a match, so a caller's values survive a false answer;
    // members after the second are not looked at.
    if (typeOf(a) == kObtText && isPath(b)) *text = a, *path = b;
    else if (typeOf(b) == kObtText && isPath(a)) *text = b, *path = a;
    else return false;
    return true;
}

void flow(HWND ws, GmHandle sel, bool curve)
{
    if (typeOf(sel) == kObtText) {
        if (txIsCurved(sel)) {
            say(ws, "The object is already curved.  To recurve, you need to straighten it first.");
            return;
        }
        // A lone text drops the previous undo step, and this branch records no new one itself.
        udClear(ws);
        if (curve) txFlowOnCurve(ws, sel);
        else txFlowOnNodes(ws, sel);
        return;
    }
    GmHandle text = nullptr, path = nullptr;
    if (!textAndPath(sel, curve, &text, &path)) {
        say(ws, curve ? "Must select a text object, or group or chain object that contains a text and a curve."
                      : "Must select a text object, or group or chain object that contains a text and a node "
                        "(polyline or polygon) object.");
        return;
    }
    // Packed before the fit, since the step is recorded afterwards and must hold the earlier
    // state.
    GmHandle packed = obPackTree(typeOf(sel) == kObtGroup ? sel : text);
    if (!packed) return;
    obInvalidate(ws, sel);
    GmHandle fitted = text;
    const int ok = curve ? txFitToCurve(ws, &fitted, path) : txFitToNodes(ws, &fitted, path);
    obInvalidate(ws, sel);
    if (ok) {
        obGetGroupRect(nullptr, sel);
        obInvalidate(ws, sel);
        // The step takes packed over, and udRecord frees it itself if recording fails, so it is
        // not freed here.
        udRecord(ws, sel, packed, kUdObjMenu, 0);
        wsSetModified(ws);
    } else {
        // Nothing was recorded, so the copy is still owned here and the previous undo step stays
        // stored.
        gmFree(packed);
    }
}

} // namespace

void txfxCommand(HWND ws, GmHandle sel, int id)
{
    switch (id) {
    case kTxfxStraighten: straighten(ws, sel); break;
    case kTxfxFlowCurve: flow(ws, sel, true); break;
    case kTxfxFlowNodes: flow(ws, sel, false); break;
    default: break;
    }
}
