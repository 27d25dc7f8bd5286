// The resize drag on a handle and the end-point drag of two-point objects.
#include "editing/edresize.h"
#include "editing/edstatus.h"
#include <cmath>
#include <cstdlib>
#include <utility>
#include "editing/edghost.h"
#include "editing/edhandle.h"
#include "editing/edtrack.h"
#include "editing/epnodes.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "graphics/grarrow.h"
#include "graphics/grshape.h"
#include "model/obdisp.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obxform.h"
#include "workspace/wsview.h"

namespace {
const COLORREF kOutline = RGB(0, 0, 0);
const int kTextSizeZero = 924;
const int kCmdDelete = 205;
const char kZeroSize[] = "You have reduced the oject size to zero, which is not allowed.  The resize action is ignored.";

// Dragging past the opposite side gives a reversed rectangle: left 300 and right 100 become 100
// and 300.
PageRect normalised(const PageRect& r)
{
    PageRect n = r;
    if (n.left > n.right) std::swap(n.left, n.right);
    if (n.top > n.bottom) std::swap(n.top, n.bottom);
    return n;
}

// Kinds whose live outline is their own reshaped shape; every other kind
// shows a rectangle frame.
bool outlinedAsShape(int16_t type)
{
    return type == 2 || (type >= 4 && type <= 15) || (type >= 17 && type <= 19) || type == 26 || type == 402;
}

// A rotated rectangle, square or diamond becomes a polygon before it is
// reshaped, so its corners keep their places.
bool needsPolygon(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    return r && r->rotation != 0 && (r->type == kObtSquare || r->type == kObtRectangle || r->type == kObtDiamond);
}

// A flat object has an extent of 0 and gets 1.0 instead of a division by zero; 150 against 100
// gives 1.5.
double factor(int32_t now, int32_t was) { return was ? static_cast<double>(now) / was : 1.0; }

// Shared by edResizeDrag and resizeFeedback. rect stays the base of the calculation, while now
// holds the latest result, which edResizeDrag applies when tracking ends.
struct ResizeDrag {
    GmHandle obj;
    int handle;
    bool cornersOnly;
    bool shape;
    bool movedOnce;
    PageRect rect;       // the object's rectangle the drag reshapes
    PagePoint handlePt;
    PageRect now;        // the rectangle last shown
};

// Called again after a conversion to a polygon, because the rectangle and the handle points may
// then differ.
void startRect(ResizeDrag* d)
{
    obGetRect(d->obj, &d->rect);
    const HandleSet s = edHandlesOf(d->obj);
    d->handlePt = d->handle >= 0 && d->handle < 8 ? s.pts[d->handle] : PagePoint{d->rect.left, d->rect.top};
    d->now = d->rect;
}

// Called by the tracker with the press point in pts[0] and the current point in pts[1].
void resizeFeedback(HDC dc, PagePoint* pts, void* data)
{
    ResizeDrag* d = static_cast<ResizeDrag*>(data);
    // The conversion waits for the first real movement, so a plain click leaves the object's kind
    // alone. The undo step was recorded before tracking and holds the original.
    if (!d->movedOnce && (pts[1].x != pts[0].x || pts[1].y != pts[0].y)) {
        d->movedOnce = true;
        if (needsPolygon(d->obj)) {
            if (obGetType(d->obj) == kObtDiamond)
                dmdToPolygon(d->obj);
            else
                rctToPolygon(d->obj);
            startRect(d);
        }
    }
    // Adds the movement to the handle's own point, so a press slightly off it causes no jump:
    // handle at 100, press at 103, mouse at 153 gives 150.
    const PagePoint to = {d->handlePt.x + pts[1].x - pts[0].x, d->handlePt.y + pts[1].y - pts[0].y};
    // Computed from the starting rectangle each time, so rounding does not add up during the drag.
    d->now = edResizedRect(d->rect, d->handle, to, d->cornersOnly);
    const PageRect n = normalised(d->now);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The outline is drawn from a scaled copy, and the object keeps its size until the drag ends.
    // Without a copy the plain frame is drawn.
    GmHandle scratch = d->shape ? obDupRecord(d->obj) : nullptr;
    if (scratch) {
        {
            GmLock<ObjRec> r(scratch);
            // The scratch record must not refer to other objects.
            obClearLinks(r.get());
        }
        const PageRect o = d->rect;
        // Scales about the old centre and moves to the new one. A width going from 100 to 150
        // gives a factor of 1.5.
        obScaleByType(scratch, factor(n.right - n.left, o.right - o.left), factor(n.bottom - n.top, o.bottom - o.top),
                      o.left + (o.right - o.left) / 2, o.top + (o.bottom - o.top) / 2, n.left + (n.right - n.left) / 2,
                      n.top + (n.bottom - n.top) / 2);
        edDrawGhost(dc, scratch);
        gmFree(scratch);
    } else {
        Rectangle(dc, n.left, n.top, n.right, n.bottom);
    }
    SelectObject(dc, oldBrush);
}

struct LineDrag {
    GmHandle obj;
    int16_t type;
    PagePoint fixed;
    PagePoint start;
    PagePoint now;
};

// Moves the dragged end by the mouse movement. A horizontal line keeps the fixed end's y and a
// vertical line its x, so neither can tilt.
PagePoint lineEnd(const LineDrag& d, PagePoint press, PagePoint at)
{
    PagePoint p = {d.start.x + at.x - press.x, d.start.y + at.y - press.y};
    if (d.type == kObtHLine) p.y = d.fixed.y;
    if (d.type == kObtVLine) p.x = d.fixed.x;
    return p;
}

void lineFeedback(HDC dc, PagePoint* pts, void* data)
{
    LineDrag* d = static_cast<LineDrag*>(data);
    // Kept for edLineEndDrag, which reads the last position after tracking.
    d->now = lineEnd(*d, pts[0], pts[1]);
    MoveToEx(dc, d->fixed.x, d->fixed.y, nullptr);
    LineTo(dc, d->now.x, d->now.y);
}

// Selection mode for the time of a drag that another mode started.
class SelModeWord {
public:
    // The destructor puts the old mode back, so each return path of a drag restores it.
    explicit SelModeWord(HWND ws) : ws_(ws), mode_(wsGetMode(ws))
    {
        if (mode_ != kSelMode) wsSetModeWord(ws_, kSelMode);
    }
    ~SelModeWord()
    {
        if (mode_ != kSelMode) wsSetModeWord(ws_, mode_);
    }
    // A copy would restore the mode a second time.
    SelModeWord(const SelModeWord&) = delete;
    SelModeWord& operator=(const SelModeWord&) = delete;

private:
    HWND ws_;
    int16_t mode_;
};

// Covers the old area, widened for the handles drawn around it, and then the object as it is now.
void repaintBoth(HWND ws, const PageRect& before, GmHandle obj)
{
    wsSelectMapping(ws);
    PageRect old = before;
    rcAddHandleMargin(&old);
    wndInvalidatePage(ws, &old, 1);
    selRedrawObj(ws, obj);
}
}  // namespace

// Handles 0 to 3 are the corners clockwise from the top left; 4 to 7 are the left, top, right and
// bottom sides. The result can be reversed, so callers normalise it.
PageRect edResizedRect(const PageRect& rect, int handle, PagePoint to, bool cornersOnly)
{
    PageRect r = rect;
    if (cornersOnly) {
        if (handle < 0 || handle > 3) return r;
        const PagePoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        // The opposite corner stays fixed: handle 1 (top right) pairs with 3 (bottom left).
        const PagePoint d = corners[handle], o = corners[(handle + 2) % 4];
        const double rx = d.x != o.x ? static_cast<double>(to.x - o.x) / (d.x - o.x) : 1.0;
        const double ry = d.y != o.y ? static_cast<double>(to.y - o.y) / (d.y - o.y) : 1.0;
        // The smaller ratio serves both axes and keeps the proportions. For 0,0 to 100,50 with
        // handle 2 dragged to 200,75, the ratios are 2 and 1.5, so the corner lands on 150,75.
        const double s = std::fabs(rx) < std::fabs(ry) ? std::fabs(rx) : std::fabs(ry);
        // Each axis keeps its own sign, so the corner can cross the fixed one.
        const double sx = rx < 0 ? -s : s, sy = ry < 0 ? -s : s;
        const PagePoint n = {o.x + static_cast<int32_t>(std::lround((d.x - o.x) * sx)),
                             o.y + static_cast<int32_t>(std::lround((d.y - o.y) * sy))};
        switch (handle) {
        case 0: r.left = n.x; r.top = n.y; break;
        case 1: r.right = n.x; r.top = n.y; break;
        case 2: r.right = n.x; r.bottom = n.y; break;
        default: r.left = n.x; r.bottom = n.y; break;
        }
        return r;
    }
    switch (handle) {
    case 0: r.left = to.x; r.top = to.y; break;
    case 1: r.right = to.x; r.top = to.y; break;
    case 2: r.right = to.x; r.bottom = to.y; break;
    case 3: r.left = to.x; r.bottom = to.y; break;
    case 4: r.left = to.x; break;
    case 5: r.top = to.y; break;
    case 6: r.right = to.x; break;
    case 7: r.bottom = to.y; break;
    default: break;
    }
    return r;
}

bool edResizeDrag(HWND ws, GmHandle obj, LPARAM press, int handle)
{
    if (!obj || handle < 0 || handle > 7) return false;
    SelModeWord mode(ws);
    const HandleSet s = edHandlesOf(obj);
    // Tested before the undo step is recorded; an object with corner handles only has no side
    // handles to drag.
    if (s.style == kHsNone || (s.style == kHsCorners && handle > 3)) return false;
    SetCursor(edHandleCursorOf(s.style, handle));
    // Must come before tracking, since resizeFeedback may turn the object into a polygon.
    if (!udRecordDelete(ws, obj)) return false;
    ResizeDrag d = {};
    d.obj = obj;
    d.handle = handle;
    d.cornersOnly = s.style == kHsCorners;
    d.shape = outlinedAsShape(obGetType(obj));
    startRect(&d);
    // Kept apart from d.rect, which a conversion replaces, so the repaint covers the original
    // area.
    const PageRect before = d.rect;
    PagePoint pts[2] = {};
    edStatusBeginDrag(d.rect.left, d.rect.top);
    const bool moved = edTrackPoint(ws, WM_LBUTTONDOWN, press, wsIsSnapOn(ws), wsGetDivisions(ws), pts,
                                    resizeFeedback, &d, true, kOutline, true);
    edStatusEndDrag();
    if (!moved) {
        udClear(ws);
        return false;
    }
    const PageRect n = normalised(d.now);
    // Zero is refused only where the object had an extent before; one that was flat from the start
    // may stay flat.
    const bool zeroW = n.right == n.left && d.rect.right != d.rect.left;
    const bool zeroH = n.bottom == n.top && d.rect.bottom != d.rect.top;
    if (zeroW || zeroH) {
        msgWarning(ws, kZeroSize);
        udClear(ws);
        // The object may have become a polygon on the way.
        repaintBoth(ws, before, obj);
        return false;
    }
    // The object itself takes its new size only here, from the normalised rectangle.
    obFitToRect(obj, &n);
    repaintBoth(ws, before, obj);
    selSetCurrentEx(ws, obj, true);
    wsSetModified(ws);
    return true;
}

bool edLineEndDrag(HWND ws, GmHandle obj, LPARAM press, int end)
{
    if (!obj || end < 0 || end > 1) return false;
    const HandleSet s = edHandlesOf(obj);
    // Only objects with exactly two handles have ends to drag.
    if (s.count != 2 || s.style == kHsNone) return false;
    SelModeWord mode(ws);
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    if (!udRecordDelete(ws, obj)) return false;
    // With end 0 the fixed point is pts[1], and with end 1 it is pts[0].
    LineDrag d = {obj, obGetType(obj), s.pts[1 - end], s.pts[end], s.pts[end]};
    PageRect before;
    obGetRect(obj, &before);
    PagePoint pts[2] = {};
    const bool moved = edTrackPoint(ws, WM_LBUTTONDOWN, press, wsIsSnapOn(ws), wsGetDivisions(ws), pts,
                                    lineFeedback, &d, true, kOutline, true);
    // An end brought back to its starting point counts as no change, so the undo step is dropped.
    if (!moved || (d.now.x == d.start.x && d.now.y == d.start.y)) {
        udClear(ws);
        return false;
    }
    // Both ends on one point leave no line. The delete command is posted, so it runs after this
    // function has returned and the earlier mode is back.
    if (d.now.x == d.fixed.x && d.now.y == d.fixed.y) {
        msgMessageId(ws, kTextSizeZero, MB_OK | MB_ICONINFORMATION);
        udClear(ws);
        PostMessageA(ws, WM_COMMAND, kCmdDelete, 0);
        return false;
    }
    PagePoint ends[2];
    // Each end goes back to its own index, so the direction of the line or arrow is kept.
    ends[end] = d.now;
    ends[1 - end] = d.fixed;
    if (d.type == kObtArrow) {
        arwSetPoints(obj, ends[0], ends[1]);
    } else {
        bool changed = false;
        epWriteNodes(obj, ends, 2, &changed);
    }
    repaintBoth(ws, before, obj);
    selSetCurrentEx(ws, obj, true);
    wsSetModified(ws);
    return true;
}
