/*
 * Fits a text onto a guide curve or polyline that the user reshapes by node editing. flowOn
 * straightens the text, lays the guide and fills the one static Flow; the notify callbacks then
 * re-fit the text on a change and close the flow at the end event. Until then the Flow holds the
 * packed copy, which becomes either the single undo step or the source the text is restored from.
 * While a target is set, a second flow is refused.
 */
#include "editing/edtxflow.h"
#include <cstring>
#include "editing/epmode.h"
#include "editing/udstep.h"
#include "model/obdraw.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "richtext/txfit.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {

// The one flow that runs: the text it fits, its packed copy from before the
// command and the guide's record as reshaping began.
struct Flow {
    GmHandle target = nullptr;
    GmHandle packed = nullptr;
    GmHandle guideCopy = nullptr;
};

Flow& flow()
{
    static Flow f;
    return f;
}

void forget()
{
    Flow& f = flow();
    // After a reshaped flow packed is already null, because the undo step took it; after an
    // unchanged one it is still owned and is freed here.
    gmFree(f.packed);
    gmFree(f.guideCopy);
    f = Flow{};
}

void flowInvalidate(HWND ws, GmHandle h)
{
    if (ws && h) obInvalidate(ws, h);
}

void refit(HWND ws, GmHandle shape, bool curve)
{
    Flow& f = flow();
    // The text is invalidated before and after the fit, since its old and new areas can differ and
    // both need repainting.
    flowInvalidate(ws, f.target);
    GmHandle text = f.target;
    if (curve) txFitToCurveFull(ws, &text, shape);
    else txFitToNodes(ws, &text, shape);
    f.target = text;
    flowInvalidate(ws, f.target);
}

void notify(HWND ws, int event, GmHandle shape, bool curve)
{
    Flow& f = flow();
    if (!f.target || !shape) return;
    switch (event) {
    case kTxFlowStart:
        gmFree(f.guideCopy);
        f.guideCopy = gmDup(shape);
        return;
    case kTxFlowChanged:
        refit(ws, shape, curve);
        return;
    case kTxFlowEnded:
        break;
    default:
        return;
    }
    // Without a start copy the guide counts as changed, so the text is fitted rather than
    // restored.
    const bool changed = !f.guideCopy || gmPrefixCompare(shape, f.guideCopy) != 0;
    flowInvalidate(ws, shape);
    if (changed) {
        refit(ws, shape, curve);
        wsSetSelObj(ws, f.target);
        wsDeleteObj(ws, shape);
        wsSetModified(ws);
        GmHandle packed = f.packed;
        f.packed = nullptr;   // the step owns it now
        udRecord(ws, f.target, packed, kUdObjMenu, 0);
    } else {
        // Nothing reshaped: the text comes back byte for byte.
        wsDeleteObj(ws, shape);
        GmHandle back = udRestorePacked(ws, f.target, nullptr, f.packed, kUdObjMenu);
        wsSetSelObj(ws, back ? back : f.target);
    }
    forget();
}

int flowOn(HWND ws, GmHandle text, bool curve)
{
    if (!text || txIsCurved(text) || flow().target) return 0;
    {
        GmLock<ObjRec> r(text);
        if (!r || r->type != 40) return 0;
    }
    // Both copies are taken before the text is touched, so a failure here leaves it unchanged:
    // packed serves the undo step, bytes the way back when no guide can be made.
    GmHandle packed = obPackTree(text);
    GmHandle bytes = packed ? gmDup(text) : nullptr;
    if (!bytes) {
        gmFree(packed);
        return 0;
    }
    flowInvalidate(ws, text);
    txStraighten(text);
    txRelayoutKeepCorner(text);
    GmHandle guide = curve ? txMakeBaseCurve(ws, text) : txMakeBaseNodes(ws, text);
    if (!guide) {
        // The text goes back as it was before the command, written in place
        // when its block is large enough so that this needs no memory.
        if (gmSize(text) >= gmSize(bytes)) {
            GmLock<> d(text);
            GmLock<> b(bytes);
            memcpy(d.get(), b.get(), gmSize(bytes));
        } else {
            gmCopy(text, bytes);
        }
        flowInvalidate(ws, text);
        gmFree(bytes);
        gmFree(packed);
        return 0;
    }
    gmFree(bytes);
    Flow& f = flow();
    // The target must be set before the start event below, which notify ignores without one.
    f.target = text;
    f.packed = packed;
    wsAppendObj(ws, guide);
    wsSetSelObj(ws, guide);
    if (curve) epEditCurve(ws, guide, 40);
    else epEditShape(ws, guide, 0);
    notify(ws, kTxFlowStart, guide, curve);
    wsSetModified(ws);
    flowInvalidate(ws, guide);
    return 1;
}

} // namespace

int txFlowOnCurve(HWND ws, GmHandle text) { return flowOn(ws, text, true); }
int txFlowOnNodes(HWND ws, GmHandle text) { return flowOn(ws, text, false); }
void txCurveEditNotify(HWND ws, int event, LPARAM, GmHandle shape) { notify(ws, event, shape, true); }
void txNodeEditNotify(HWND ws, int event, LPARAM, GmHandle shape) { notify(ws, event, shape, false); }
GmHandle txFlowTarget() { return flow().target; }
