// Hit tests and the predicates of selection mode.
#include "editing/selhit.h"
#include "foundation/map.h"
#include "model/layer.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "store/uoobj.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Finds the top-level object of the current page that lies under a point, and tells whether an
// object may be edited or moved. Both public hit tests share one backward walk that checks a
// candidate's layer, optionally its lock flag, and then its extents, widened by the pick tolerance
// when they are thin. selBehind supplies a start for that walk, so that repeated clicks can reach
// covered objects. The predicates copy what they need from the record and answer false when it
// cannot be locked.
GmHandle hitTest(HWND ws, GmHandle start, PagePoint pt, bool skipLocked)
{
    GmHandle last = wsGetLastObj(ws);
    if (!last) return nullptr;
    // A start that is not on this page could not be met again by the wrap test, so the walk begins
    // at the last object instead.
    if (!start || !wsHasObj(ws, start)) start = last;
    int32_t tx = 0, ty = 0;
    selPickTolerance(ws, &tx, &ty);
    GmHandle h = start;
    // A damaged list cannot keep the walk going: it stops after as many
    // steps as the page has objects.
    const int32_t limit = obCountList(wsGetFirstObj(ws)) + 1;
    for (int32_t n = 0; n < limit; ++n) {
        uint8_t layer = 0;
        uint32_t flags = 0;
        {
            GmLock<ObjRec> r(h);
            if (!r) return nullptr;
            layer = r->layer;
            flags = r->flags;
        }
        if (!lyrIsHidden(layer) && lyrIsEditable(layer) && !(skipLocked && (flags & kObfLock))) {
            PageRect ext;
            obGetExtents(h, &ext);
            if (selExtentsHold(ext, tx, ty, pt)) return h;
        }
        GmHandle prev = obGetPrev(h);
        // With objects A, B, C and start B the order is B, A, C; coming back to B ends the walk.
        h = prev ? prev : last;
        if (h == start) break;
    }
    return nullptr;
}
}  // namespace

void selPickTolerance(HWND ws, int32_t* tx, int32_t* ty)
{
    // The device-to-page conversions below depend on the mapping selected here.
    wsSelectMapping(ws);
    int32_t x = dcDevToPageCX(2), y = dcDevToPageCY(2);
    int32_t px = 0, py = 0;
    if (wsGetPageProp(ws, kPgaPickWidth, &px) && px > x) x = px;
    if (wsGetPageProp(ws, kPgaPickHeight, &py) && py > y) y = py;
    if (tx) *tx = x;
    if (ty) *ty = y;
}

bool selExtentsHold(PageRect ext, int32_t tx, int32_t ty, PagePoint pt)
{
    // A vertical line at x = 100 with tx = 30 is hit from 70 to 130, while a box wider than tx
    // gets no margin at all.
    if (ext.right - ext.left <= tx) {
        ext.left -= tx;
        ext.right += tx;
    }
    if (ext.bottom - ext.top <= ty) {
        ext.top -= ty;
        ext.bottom += ty;
    }
    return pt.x >= ext.left && pt.x <= ext.right && pt.y >= ext.top && pt.y <= ext.bottom;
}

GmHandle selHitTest(HWND ws, GmHandle start, PagePoint pt) { return hitTest(ws, start, pt, false); }
GmHandle selHitTestUnlocked(HWND ws, GmHandle start, PagePoint pt) { return hitTest(ws, start, pt, true); }

GmHandle selBehind(HWND ws, GmHandle current)
{
    GmHandle prev = current && wsHasObj(ws, current) ? obGetPrev(current) : nullptr;
    return prev ? prev : wsGetLastObj(ws);
}

bool obIsEditable(HWND, GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    if (!r) return false;
    return lyrIsEditable(r->layer) && !lyrIsHidden(r->layer) && !(r->flags & kObfLock);
}

bool obIsEditable(GmHandle obj) { return obIsEditable(nullptr, obj); }

bool obHasEditCommand(int16_t type)
{
    static const int16_t kTypes[] = {2,   4,   5,   6,   7,   8,   11,  12,  13,  14,  15,  17,  18,  19,
                                     26,  31,  35,  36,  39,  40,  41,  42,  43,  44,  45,  51,  52,  54,
                                     57,  58,  59,  96,  116, 124, 134, 135, 136, 137, 138, 199, 210, 297,
                                     402, 411, 412, 414, 491, 492, 500};
    for (int16_t t : kTypes)
        if (t == type) return true;
    return false;
}

bool selIsMovable(GmHandle obj)
{
    int16_t type = 0;
    uint8_t layer = 0;
    uint32_t flags = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        type = r->type;
        layer = r->layer;
        flags = r->flags;
    }
    if (flags & (kObfLock | kObfHide)) return false;
    if (lyrFindUsed(layer) < 0 || lyrIsHidden(layer)) return false;
    // The activation test takes the handle itself, so it runs after the record's lock has ended.
    return !(type == kObtUserObject && uoIsActivated(obj));
}

void selNudgeDir(int cmd, int32_t* dx, int32_t* dy)
{
    // The steps are copied first because the cases overwrite them. With (10, 10), command 832
    // gives (0, -80).
    const int32_t x = *dx, y = *dy;
    switch (cmd) {
    case 760: *dx = x; *dy = 0; break;
    case 761: *dx = -x; *dy = 0; break;
    case 762: *dx = 0; *dy = -y; break;
    case 763: *dx = 0; *dy = y; break;
    case 764: *dx = x; *dy = -y; break;
    case 765: *dx = -x; *dy = -y; break;
    case 766: *dx = -x; *dy = y; break;
    case 830: *dx = 8 * x; *dy = 0; break;
    case 831: *dx = -8 * x; *dy = 0; break;
    case 832: *dx = 0; *dy = -8 * y; break;
    case 833: *dx = 0; *dy = 8 * y; break;
    default: break;
    }
}
