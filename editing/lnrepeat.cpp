// Repeat Line: the selected line's points through the "epmcopy" dialog.
#include <vector>
#include "editing/lncmd.h"
#include "editing/lnconv.h"
#include "editing/rldlg.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/grpline.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
const int kLnRepeatMsgSelectModeOnly = 893;

// Kinds outside this list, arcs among them, get the refusal message in edRepeatLine.
bool repeatable(int16_t k)
{
    switch (k) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline: case kObtPolygon:
    case kObtPolyHV: case kObtBezier:
        return true;
    default:
        return false;
    }
}

// The kind the repeated points are stored as: a Line, H-Line or V-Line of
// more than two points is a Polyline.
int16_t repeatedKind(int16_t k, int32_t count)
{
    // An H-Line repeated to 5 points is stored as a Polyline; with 2 points it stays an H-Line.
    // The other kinds keep their type whatever the count.
    const bool twoPoint = k == kObtLine || k == kObtInternalLine || k == kObtHLine || k == kObtVLine;
    return twoPoint && count > 2 ? static_cast<int16_t>(kObtPolyline) : k;
}

// The points moved so that the centre of their bounds is the given centre.
void centreOn(std::vector<PagePoint>& pts, PagePoint centre)
{
    PageRect b;
    rcBoundPts(pts.data(), static_cast<int16_t>(pts.size()), &b);
    // The sum is taken in 64 bits, as left + right may pass the int32_t range. Bounds from 10 to
    // 30 have their middle at 20, so a centre of 100 gives dx = 80.
    const int64_t dx = static_cast<int64_t>(centre.x) - (static_cast<int64_t>(b.left) + b.right) / 2;
    const int64_t dy = static_cast<int64_t>(centre.y) - (static_cast<int64_t>(b.top) + b.bottom) / 2;
    for (PagePoint& p : pts) p = PagePoint{static_cast<int32_t>(p.x + dx), static_cast<int32_t>(p.y + dy)};
}
}  // namespace

// The dialog works on a copy of the points, so the object stays as it is until the dialog is
// accepted and the undo step recorded. Then the points are centred, stored and, if asked for,
// closed.
GmHandle edRepeatLine(HWND ws, GmHandle obj)
{
    if (wsGetMode(ws) != kSelMode) {
        msgMessageId(ws, kLnRepeatMsgSelectModeOnly, MB_OK | MB_ICONINFORMATION);
        return obj;
    }
    if (!obj) {
        msgBeep();
        return obj;
    }
    const int16_t kind = obGetType(obj);
    if (!repeatable(kind)) {
        msgMessage(ws, "The Repeat Line command can only be used on line or polygon object",
                   MB_OK | MB_ICONINFORMATION);
        return obj;
    }
    if (!obIsEditable(ws, obj)) {
        selLockedMessage(ws, "repeat");
        return obj;
    }
    udClear(ws);
    int16_t n = 0;
    GmHandle pts = plnGetPagePoints(obj, &n);
    if (!pts || n <= 0) {
        gmFree(pts);
        return obj;
    }
    int32_t count = n;
    bool close = false;
    // The dialog gets the addresses of the handle and the count and may change both. The bounds
    // are therefore tested after it returns, and whatever handle pts then holds is freed on either
    // path.
    if (!rlRunDialog(ws, &pts, &count, kind, &close) || count > kRlMaxPoints || count < 1) {
        gmFree(pts);
        return obj;
    }
    std::vector<PagePoint> out;
    {
        GmLock<PagePoint> p(pts);
        if (p) out.assign(p.get(), p.get() + count);
    }
    gmFree(pts);
    // The undo step has to be made while the record still holds the old points. If it cannot be
    // made, the object is not changed.
    if (out.empty() || !udRecordDelete(ws, obj)) return obj;
    PagePoint centre = {0, 0};
    obGetCenter(obj, &centre);
    // The new points are laid around the object's old centre, so the repeated line stays where the
    // original was.
    centreOn(out, centre);
    selRedrawObj(ws, obj);
    const int16_t type = repeatedKind(kind, count);
    if (!lnReplacePoints(obj, type, out.data(), static_cast<int16_t>(out.size()), -1, 0)) {
        // lnReplacePoints leaves the record untouched when it fails, so the step just recorded has
        // nothing to undo.
        udClear(ws);
        return obj;
    }
    // The stored type decides, not the original one: a Line grown into a Polyline can be closed,
    // while one still of two points ignores the request. A Polygon needs no closing.
    if (close && (type == kObtPolyline || type == kObtPolyHV)) obj = lnCloseLine(obj);
    else if (close && type == kObtBezier) obj = lnCloseCurve(obj);
    selSetCurrentEx(ws, obj, true);
    selRedrawObj(ws, obj);
    wsSetModified(ws);
    return obj;
}
