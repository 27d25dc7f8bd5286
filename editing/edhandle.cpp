// Selection handles: points, hit tests, cursors and NOT-XOR drawing.
#include "editing/edhandle.h"
#include <cstdlib>
#include "foundation/map.h"
#include "foundation/mrk.h"
#include "graphics/grpline.h"
#include "model/envsetup.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obxform.h"
#include "workspace/wsview.h"

namespace {
// Shared state behind edHitHandle and edHandleCursor, which take no object: they answer for
// whichever object edCalcHandles last handled, and drawing handles recalculates it too.
HandleSet g_set = {};
const COLORREF kHiliteDefault = 0x7F7F7F;
COLORREF g_hilite = kHiliteDefault;
bool g_hiliteRead = false;
const COLORREF kDottedBlue = RGB(0, 128, 255);

HCURSOR handleProgramCursor(const char* name)
{
    HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), name);
    return c ? c : LoadCursor(nullptr, IDC_ARROW);
}

// NOT-XOR with a pen and (for filled squares) a brush of the colour; put
// back when it goes.
class XorTools {
public:
    // Pen width 0 stays one pixel wide under any mapping. If a pen or brush cannot be created, a
    // stock one is selected, so the old objects kept for the destructor are still valid.
    XorTools(HDC dc, COLORREF colour, bool filled) : dc_(dc)
    {
        pen_ = CreatePen(PS_SOLID, 0, colour);
        brush_ = filled ? CreateSolidBrush(colour) : nullptr;
        oldPen_ = SelectObject(dc_, pen_ ? static_cast<HGDIOBJ>(pen_) : GetStockObject(BLACK_PEN));
        oldBrush_ = SelectObject(dc_, brush_ ? static_cast<HGDIOBJ>(brush_) : GetStockObject(NULL_BRUSH));
        oldRop_ = SetROP2(dc_, R2_NOTXORPEN);
    }
    ~XorTools()
    {
        // The old pen and brush go back first, because GDI objects must not be deleted while
        // selected in a context.
        SetROP2(dc_, oldRop_);
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldPen_);
        if (brush_) DeleteObject(brush_);
        if (pen_) DeleteObject(pen_);
    }
    XorTools(const XorTools&) = delete;
    XorTools& operator=(const XorTools&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_, oldBrush_;
    int oldRop_;
};

bool hasNoRotateHandle(int16_t type) { return edIsTwoPointType(type); }

void drawRotateArc(HDC dc, const PageRect& r)
{
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    // Three quarters of a circle, open at the top right, as a turning arrow.
    const int32_t cx = (r.left + r.right) / 2;
    Arc(dc, r.left, r.top, r.right, r.bottom, r.right, (r.top + r.bottom) / 2, cx, r.top);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Uses edHandlesOf, which leaves the shared set alone. It covers direct members; a nested group
// gets the handles of its own box, not those of its members.
void drawMemberHandles(HDC dc, GmHandle group)
{
    for (GmHandle m = obGetFirstChild(group); m; m = obGetNextSibling(m)) {
        const HandleSet s = edHandlesOf(m);
        if (s.count > 0) edDrawHandleSquares(dc, s.pts, s.count, false, -1);
    }
}
}  // namespace

bool edIsTwoPointType(int16_t type) { return type == 2 || type == 4 || type == 5 || type == 402; }

HandleSet edHandlesOf(GmHandle obj)
{
    HandleSet s = {};
    int16_t type = 0, rotation = 0;
    uint32_t flags = 0;
    {
        // The fields are copied out so the lock ends before the model calls below. An object that
        // cannot be locked gives a zeroed set, whose count of 0 means nothing is drawn or hit.
        GmLock<ObjRec> r(obj);
        if (!r) return s;
        type = r->type;
        rotation = r->rotation;
        flags = r->flags;
    }
    const bool locked = (flags & kObfLock) != 0, fixed = (flags & kObfFixed) != 0;
    s.rotatable = obCanRotate(obj) && !locked && !fixed ? 1 : 0;
    if (edIsTwoPointType(type)) {
        s.count = 2;
        if (type == 402) {
            arwGetEndPoints(obj, s.pts);
        } else {
            int16_t n = 0;
            GmHandle pts = plnGetPagePoints(obj, &n);
            {
                GmLock<PagePoint> p(pts);
                if (p && n >= 2 && gmSize(pts) >= n * sizeof(PagePoint)) {
                    // First and last point of the line; the bends of a longer one get no handle
                    // here.
                    s.pts[0] = p.get()[0];
                    s.pts[1] = p.get()[n - 1];
                }
            }
            gmFree(pts);
        }
        s.style = kHsTwoPoint;
        s.rotatable = 0;
    } else {
        PageRect r;
        obGetRect(obj, &r);
        // Left plus half the width, rounded down: 10 to 31 gives 20.
        const int32_t mx = r.left + (r.right - r.left) / 2, my = r.top + (r.bottom - r.top) / 2;
        const PagePoint box[8] = {{r.left, r.top},    {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                  {r.left, my},       {mx, r.top},      {r.right, my},       {mx, r.bottom}};
        for (int i = 0; i < 8; ++i) s.pts[i] = box[i];
        s.count = 8;
        // A turned object of type 40, and type 500 at any rotation, keeps its corners as working
        // handles. The middles stay in the set because edDrawHandles still shows them hollow.
        s.style = (type == 40 && rotation != 0) || type == 500 ? kHsCorners : kHsAll;
    }
    // Comes last to override the style chosen above. The count is kept, so a locked or fixed
    // object still shows hollow handles while edHitHandleIn refuses them.
    if (locked || fixed) s.style = kHsNone;
    return s;
}

// The answer refers to the shared set, so the next call changes it under the caller; copy it to
// keep it.
const HandleSet& edCalcHandles(GmHandle obj)
{
    g_set = edHandlesOf(obj);
    return g_set;
}

const HandleSet& edGetHandles() { return g_set; }

// Edges count: with hw 4, a handle at x 100 is hit from 96 to 104. On a tiny box where squares
// overlap, the lowest index wins, so corners go before middles.
int edHitHandleIn(const HandleSet& set, PagePoint pt, int32_t hw, int32_t hh)
{
    if (set.style == kHsNone) return -1;
    const int n = set.style == kHsCorners ? 4 : set.count;
    for (int i = 0; i < n && i < 8; ++i)
        if (std::abs(pt.x - set.pts[i].x) <= hw && std::abs(pt.y - set.pts[i].y) <= hh) return i;
    return -1;
}

int edHitHandle(PagePoint pt)
{
    int32_t hw = 0, hh = 0;
    dcHandleSize(&hw, &hh);
    return edHitHandleIn(g_set, pt, hw, hh);
}

// An index outside 0 to 7, such as -1 for a miss or kHandleRotate, gives the arrow, except in the
// two-point style, which ignores the index.
HCURSOR edHandleCursorOf(int16_t style, int index)
{
    if (style == kHsTwoPoint) return LoadCursor(nullptr, IDC_CROSS);
    switch (index) {
    case 0: case 2: return LoadCursor(nullptr, IDC_SIZENWSE);
    case 1: case 3: return LoadCursor(nullptr, IDC_SIZENESW);
    case 4: case 6: return LoadCursor(nullptr, IDC_SIZEWE);
    case 5: case 7: return LoadCursor(nullptr, IDC_SIZENS);
    default: return LoadCursor(nullptr, IDC_ARROW);
    }
}

HCURSOR edHandleCursor(HWND, int index)
{
    HCURSOR c = edHandleCursorOf(g_set.style, index);
    SetCursor(c);
    return c;
}

HCURSOR edRotateCursor(HWND)
{
    HCURSOR c = handleProgramCursor("rotate");
    SetCursor(c);
    return c;
}

// Unlike edRotateCursor, this does not show the cursor; the caller has to set it.
HCURSOR edMoveCursor() { return handleProgramCursor("move"); }

bool edRotateHandleRect(GmHandle obj, int32_t hw, int32_t hh, PageRect* out)
{
    int16_t type = 0;
    uint32_t flags = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        type = r->type;
        flags = r->flags;
    }
    // The same conditions as for rotatable in edHandlesOf; keep the two in step, or the corner
    // square could be left out of the drawing with no arc in its place.
    if (hasNoRotateHandle(type) || (flags & (kObfLock | kObfFixed)) || !obCanRotate(obj)) return false;
    PageRect r;
    obGetRect(obj, &r);
    rcAroundPoint(out, PagePoint{r.right, r.top}, hw, hh);
    // Just the left and bottom edges move, so the area grows in over the object: with hw and hh 4
    // it becomes 4 wider and 4 taller.
    out->left -= hw;
    out->bottom += hh;
    return true;
}

bool edHitRotateHandle(GmHandle obj, PagePoint pt)
{
    int32_t hw = 0, hh = 0;
    dcHandleSize(&hw, &hh);
    PageRect r;
    if (!edRotateHandleRect(obj, hw, hh, &r)) return false;
    return pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom;
}

bool edIsSmallIn(const PageRect& r, int32_t hw, int32_t hh)
{
    // Both sides must fit: with a handle size of 4 by 4, a box of 12 by 12 is small, one of 13 by
    // 2 is not.
    return r.right - r.left <= 3 * hw && r.bottom - r.top <= 3 * hh;
}

bool edHitSmallObj(GmHandle obj, PagePoint pt)
{
    if (!obj) return false;
    int32_t hw = 0, hh = 0;
    dcHandleSize(&hw, &hh);
    PageRect r;
    obGetRect(obj, &r);
    if (!edIsSmallIn(r, hw, hh)) return false;
    return pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom;
}

// skip counts from the pts passed in, so a caller handing over the tail of a set must count from
// there.
void edDrawHandleSquares(HDC dc, const PagePoint* pts, int count, bool filled, int skip)
{
    if (!dc || !pts) return;
    XorTools tools(dc, edGetHiliteColor(), filled);
    for (int i = 0; i < count; ++i)
        if (i != skip) drwHandle(dc, pts[i], 0);
}

void edDrawHandles(HWND ws, HDC given, GmHandle obj)
{
    if (!obj) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    const int16_t type = obGetType(obj);
    if ((type == 80 || type == 84) && envGetHiliteGroupChildren()) drawMemberHandles(dc.get(), obj);
    const HandleSet& s = edCalcHandles(obj);
    // Handle 1 is the top-right corner, where the arc goes, so its square is left out. This
    // affects drawing alone: edHitHandle can still answer 1 there, so a caller wanting rotation to
    // win must test edHitRotateHandle first.
    const bool withRotate = s.rotatable && s.count == 8;
    const int skip = withRotate ? 1 : -1;
    switch (s.style) {
    case kHsCorners:
        // Filled squares mark the corners that respond, hollow ones the middles that edHitHandleIn
        // skips for this style.
        edDrawHandleSquares(dc.get(), s.pts, 4, true, skip);
        edDrawHandleSquares(dc.get(), s.pts + 4, 4, false, -1);
        break;
    case kHsNone: edDrawHandleSquares(dc.get(), s.pts, s.count, false, -1); break;
    default: edDrawHandleSquares(dc.get(), s.pts, s.count, true, skip); break;
    }
    if (withRotate) {
        int32_t hw = 0, hh = 0;
        dcHandleSize(&hw, &hh);
        PageRect r;
        if (edRotateHandleRect(obj, hw, hh, &r)) drawRotateArc(dc.get(), r);
    }
}

COLORREF edSetHiliteColor(COLORREF colour)
{
    // Handles on screen should be erased before the colour changes: a second NOT-XOR pass removes
    // the first only in the same colour.
    if (colour == static_cast<COLORREF>(-1)) {
        g_hiliteRead = false;
        return edGetHiliteColor();
    }
    g_hilite = colour;
    g_hiliteRead = true;
    return g_hilite;
}

COLORREF edGetHiliteColor()
{
    if (!g_hiliteRead) {
        g_hilite = envGetHiliteColor();
        g_hiliteRead = true;
    }
    return g_hilite;
}

// Tests the caller's own points and never reads the shared set, so styles and locks play no part;
// null points give -1.
int edHitPointHandles(const PagePoint* pts, int count, PagePoint pt)
{
    int32_t hw = 0, hh = 0;
    dcHandleSize(&hw, &hh);
    for (int i = 0; pts && i < count; ++i)
        if (std::abs(pt.x - pts[i].x) <= hw && std::abs(pt.y - pts[i].y) <= hh) return i;
    return -1;
}

HCURSOR edCrossCursor()
{
    HCURSOR c = LoadCursor(nullptr, IDC_CROSS);
    SetCursor(c);
    return c;
}

void edDottedLine(HDC dc, PagePoint a, PagePoint b, int rop)
{
    if (!dc) return;
    // Width 0 matters here, since a PS_DOT pen wider than one pixel is drawn solid.
    HPEN pen = CreatePen(PS_DOT, 0, kDottedBlue);
    HGDIOBJ old = SelectObject(dc, pen);
    const int oldRop = SetROP2(dc, rop);
    // Without this the gaps between the dots would be painted in the background colour.
    const int oldBk = SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    SetBkMode(dc, oldBk);
    SetROP2(dc, oldRop);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The reach is a square, not a circle: with tol 5, a point 5 away on both axes still counts.
int edNearPoint(const PagePoint* pts, int count, PagePoint pt, int32_t tol)
{
    for (int i = 0; pts && i < count; ++i)
        if (std::abs(pt.x - pts[i].x) <= tol && std::abs(pt.y - pts[i].y) <= tol) return i;
    return -1;
}

EdPageDc::EdPageDc(HWND ws, HDC given) : ws_(ws), dc_(given)
{
    if (dc_) {
        // The state is saved before the mapping changes, so that RestoreDC in the destructor gives
        // the caller's context back as it came.
        saved_ = SaveDC(dc_);
        wsSelectMapping(ws_);
        dcPreparePage(dc_);
    } else {
        dc_ = wsGetDC(ws_);
        own_ = dc_ != nullptr;
    }
}

EdPageDc::~EdPageDc()
{
    // A context taken from the view is released; one passed in stays the caller's and is merely
    // restored. When the view gave none, neither happens.
    if (own_) ReleaseDC(ws_, dc_);
    else if (dc_) RestoreDC(dc_, saved_);
}
