// Drawing mode: the window procedures of mode 5 and the drag that makes a
// new object.
#include "editing/eddraw.h"
#include "editing/spoobj.h"
#include "editing/edcmds.h"
#include <cstdlib>
#include <cstring>
#include "editing/arcmode.h"
#include "editing/edmake.h"
#include "editing/edtrack.h"
#include "editing/fldsheet.h"
#include "editing/grddlg.h"
#include "editing/pen.h"
#include "editing/selcur.h"
#include "editing/toolshape.h"
#include "editing/udstep.h"
#include "formlogic/fldpropwnd.h"
#include "formlogic/fldrec.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/outline.h"
#include "foundation/wnd.h"
#include "model/envsetup.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/btndefdlg.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
const char kTooSmall[] = "Rectangle too small, please redo";
const COLORREF kTextBand = 0xC4C4C4;

// What one drag knows: the kind as the feedback last chose it, Shift at
// the press, the cross-hair option and the shape parameters.
struct EdDragState {
    // Starts as the tool's kind and is overwritten at each feedback call, for example 3 becoming 4
    // or 5 with the drag's direction.
    int16_t kind = 0;
    // With Shift the press is the middle of the figure instead of a corner.
    bool centre = false;
    bool crossHair = false;
    HWND ws = nullptr;
};

// The resolved kinds 4 and 5 belong to the set too, so a line already taken as horizontal can
// still turn vertical later in the same drag.
bool isHVLineKind(int16_t k) { return k == 3 || k == 4 || k == 5 || k == 413; }
bool isSpanHVKind(int16_t k) { return k == 32 || k == 33 || k == 34; }

// Kinds whose drag is forced to equal sides. The negative codes come from edEqualSidedKind; star
// and polygon (24, 25) are here because their radius is taken from the width alone.
bool isSquareKind(int16_t k)
{
    switch (k) {
    case 6: case 9: case 24: case 25: case -8: case -11: case -12: case -13: return true;
    default: return false;
    }
}

// Orders the corners whichever way the drag went: (10,50) and (40,20) give left 10, top 20, right
// 40, bottom 50.
PageRect drawNormal(PagePoint a, PagePoint b)
{
    return PageRect{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
}

void drawPts(HDC dc, GmHandle h, int16_t n)
{
    GmLock<PagePoint> lock(h);
    PagePoint* p = lock.get();
    if (!p || n < 2) return;
    POINT pts[1100];
    // The array on the stack holds 1100 points; a longer outline is cut there in the feedback
    // only, not in the object made.
    const int m = n < 1100 ? n : 1100;
    for (int i = 0; i < m; ++i) pts[i] = POINT{p[i].x, p[i].y};
    Polygon(dc, pts, m);
}

void drawLine(HDC dc, PagePoint a, PagePoint b)
{
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

// The feedback figure of a kind on constrained points.
void drawFigure(HDC dc, int16_t kind, PagePoint s, PagePoint e)
{
    const PageRect r = drawNormal(s, e);
    // The hollow brush keeps Polygon, Ellipse and RoundRect to their outlines, so the page under
    // the band is not filled over.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    switch (kind) {
    // Kinds 3, 32 and 413 need no case, because edConstrainDrag has already turned them into 4, 5,
    // 33 or 34.
    case 2: case 22: case 31: case 402: case 4: case 5: case 33: case 34: drawLine(dc, s, e); break;
    case 8: case -8: {
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        // The rounding follows the shorter side: with a ratio of 0.25, a box of 600 by 300 gets
        // corners of 75. A ratio of zero or less falls back to a sixth.
        const double ratio = edGetToolShapeParams()->cornerRatio > 0 ? edGetToolShapeParams()->cornerRatio : 1.0 / 6;
        const int32_t c = static_cast<int32_t>((w < h ? w : h) * ratio);
        RoundRect(dc, r.left, r.top, r.right, r.bottom, c, c);
        break;
    }
    case 9: case 10: case 11: case 12: case -11: case -12: Ellipse(dc, r.left, r.top, r.right, r.bottom); break;
    case 13: case -13: {
        const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        POINT d[4] = {{cx, r.top}, {r.right, cy}, {cx, r.bottom}, {r.left, cy}};
        Polygon(dc, d, 4);
        break;
    }
    case 24: case 25: {
        const ToolShapeParams* sp = edGetToolShapeParams();
        const PagePoint c = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // Half the width serves as the radius, which fits the height too because these kinds are
        // squared beforehand.
        const int32_t radius = (r.right - r.left) / 2;
        int16_t n = 0;
        GmHandle h = kind == 24 ? edStarPoints(c, radius, sp->nodes, sp->innerPercent, &n)
                                : edPolygonPoints(c, radius, sp->nodes, &n);
        // Without points the drag still shows a plain frame.
        if (h) drawPts(dc, h, n);
        else dcXorFrame(dc, &r);
        gmFree(h);
        break;
    }
    default: dcXorFrame(dc, &r); break;
    }
    SelectObject(dc, oldBrush);
}

// The rectangle a made object gets: the constrained points as corners.
void fieldRectOf(HWND ws, int16_t kind, PagePoint at, PageRect* out)
{
    // The page's field record is read into a raw buffer and its first part copied into
    // EntryFieldData, which avoids reading the struct through a pointer to unaligned bytes.
    unsigned char rec[100] = {};
    wsGetPageProp(ws, kPgaFieldProps, rec);
    EntryFieldData d;
    std::memcpy(&d, rec, sizeof d);
    *out = PageRect{at.x, at.y, at.x, at.y};
    (void)kind;
    // The rectangle starts empty at the click point; the font and the character count, at most 16,
    // give it its size.
    fldDefaultRect(&d.font, edFieldChars(d.maxChars), out);
}

// The object made for a drag, or none.
GmHandle makeDrawn(int16_t kind, PagePoint s, PagePoint e)
{
    // The record is allocated first: when that fails nothing is made.
    GmHandle rec = gmReAlloc(nullptr, kObHeaderSize);
    if (!rec) return nullptr;
    GmHandle made = nullptr;
    const PageRect r = drawNormal(s, e);
    // Star and polygon tools both yield a kObtPolygon with computed corners, so the object itself
    // no longer knows which tool drew it.
    if (kind == kEdToolStar || kind == kEdToolPolygon) {
        const ToolShapeParams* sp = edGetToolShapeParams();
        const PagePoint c = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const int32_t radius = (r.right - r.left) / 2;
        int16_t n = 0;
        GmHandle pts = kind == kEdToolStar ? edStarPoints(c, radius, sp->nodes, sp->innerPercent, &n)
                                            : edPolygonPoints(c, radius, sp->nodes, &n);
        if (pts) {
            // The lock has to end with this block, before the point list is freed.
            GmLock<PagePoint> p(pts);
            made = edMakeObj(rec, kObtPolygon, p.get(), n);
        }
        gmFree(pts);
    } else if (kind == kObtBezier) {
        // The drag gives the two end points; penStraightControls fills the two between them, so
        // the new curve starts as a straight line.
        PagePoint pts[4] = {s, {}, {}, e};
        penStraightControls(s, e, &pts[1]);
        made = edMakeObj(rec, kObtBezier, pts, 4);
    } else {
        // The points go in as drawn and not sorted into corners, which keeps a line's direction.
        const PagePoint pts[2] = {s, e};
        made = edMakeObj(rec, kind, pts, 2);
    }
    // A successful edMakeObj takes over the record; on failure it is still ours and is freed here.
    if (!made) gmFree(rec);
    return made;
}

// Discards an object a creation dialog turned down.
void drawDiscard(HWND ws, GmHandle obj)
{
    // The step recorded for the drawing is dropped first, as it refers to the object about to be
    // deleted. The area is invalidated while the object can still tell where it is.
    udClear(ws);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    wsDeleteObj(ws, obj);
}

// What follows the making, by the type made; false when the object went.
bool follow(HWND ws, GmHandle obj, int16_t type)
{
    switch (type) {
    case kObtLabel:
    case kObtBezier:
        wsExitMode(ws, false);
        selSelectObj(ws, obj);
        udRecord(ws, obj, nullptr, kUdDrawn, 0);
        // Posted, not sent, so that editing begins only after the mouse message that drew the
        // object has been dealt with.
        PostMessageA(ws, WM_COMMAND, kEdCmdEditObj, 0);
        return true;
    case kObtEntry: case kObtListField: case kObtEquationField:
        edFinishNewObj(ws, obj);
        fldPropOpen(ws, obj);
        return true;
    case kObtGrid: case kObtGridPart1: case kObtGridPart2: {
        // Each grid type has its own dialog, for columns and rows, rows alone or columns alone; a
        // zero answer discards the new object.
        const int ok = type == kObtGrid ? grdColRowDialog(ws, obj)
                       : type == kObtGridPart1 ? grdRowsDialog(ws, obj) : grdColsDialog(ws, obj);
        if (!ok) {
            drawDiscard(ws, obj);
            return false;
        }
        edFinishNewObj(ws, obj);
        return true;
    }
    case kObtMarkRect: return true;
    case kObtButton: {
        // A new button is defined at once; Cancel keeps it as drawn.
        GmHandle button = obj;
        // The dialog gets the address of a copy of the handle, and the line after it uses whatever
        // handle comes back.
        btnDefineDlg(ws, &button, 1);
        edFinishNewObj(ws, button);
        return true;
    }
    // The counter is finished before its dialog opens and the answer is not looked at, so it stays
    // on the page even when the dialog is cancelled.
    case kObtCounter:
        edFinishNewObj(ws, obj);
        spoPropsAfterDraw(ws, type, &obj);
        return true;
    case kObtEntryReference:
    case kObtUserObject: {
        // Cancel right after drawing discards the new object.
        GmHandle made = obj;
        // Here the dialog comes before the finishing, so a cancelled object can still be discarded
        // whole.
        if (!spoPropsAfterDraw(ws, type, &made)) {
            drawDiscard(ws, made);
            return false;
        }
        edFinishNewObj(ws, made);
        return true;
    }
    default:
        // Controls and charts have their creation dialogs elsewhere; until
        // then they are taken as confirmed.
        edFinishNewObj(ws, obj);
        return true;
    }
}
}  // namespace

// ---- Without a window ----

int16_t edEqualSidedKind(int16_t kind)
{
    // Kinds 7 and 10 have equal-sided partners, 6 and 9. Kinds 8, 11, 12 and 13 have none, so
    // their sign is reversed to mark the constraint until edMadeKind removes it. Other kinds pass
    // unchanged.
    switch (kind) {
    case 7: return 6;
    case 8: return -8;
    case 10: return 9;
    case 11: case 12: case 13: return static_cast<int16_t>(-kind);
    default: return kind;
    }
}

// Settles the kind and moves the points in a fixed order: direction, equal sides, then Shift.
// Feedback and final making both call it, so the object matches the last figure shown.
void edConstrainDrag(int16_t* kind, bool shift, PagePoint* start, PagePoint* end)
{
    if (!kind || !start || !end) return;
    // Taken in 64 bits, as the difference of two far apart 32-bit coordinates could overflow.
    const int64_t dx = std::llabs(int64_t(end->x) - start->x), dy = std::llabs(int64_t(end->y) - start->y);
    // A drag from (0,0) to (30,10) becomes kind 4 and ends at (30,0); equal distances count as
    // horizontal.
    if (isHVLineKind(*kind)) *kind = dx >= dy ? 4 : 5;
    else if (isSpanHVKind(*kind)) *kind = dx >= dy ? 33 : 34;
    if (isSquareKind(*kind)) {
        // An empty rectangle at the start serves as the fixed corner from which the end is
        // squared.
        const PageRect r = {start->x, start->y, start->x, start->y};
        edSquareRect(&r, *end, end);
    }
    if (*kind == 4 || *kind == 33) end->y = start->y;
    if (*kind == 5 || *kind == 34) end->x = start->x;
    // Comes last because it mirrors the constrained end through the press point: a press at
    // (100,100) with the end at (130,110) moves the start to (70,90). Applying it twice to the
    // same points would double the figure again.
    if (shift) *start = PagePoint{2 * start->x - end->x, 2 * start->y - end->y};
}

// Lines need only some length, and horizontal or vertical ones need it along their own axis.
// Everything else needs both width and height, so a perfectly flat box makes nothing.
bool edDragMakes(int16_t kind, PagePoint s, PagePoint e)
{
    switch (kind) {
    case 2: case 22: case 31: case 402: return s.x != e.x || s.y != e.y;
    case 4: case 33: return s.x != e.x;
    case 5: case 34: return s.y != e.y;
    default: return s.x != e.x && s.y != e.y;
    }
}

// Turns a tool's code into the object's type: -13 becomes 13, and both resolved span directions
// become the one dimension span type.
int16_t edMadeKind(int16_t toolKind)
{
    const int16_t k = static_cast<int16_t>(toolKind < 0 ? -toolKind : toolKind);
    if (k == 33 || k == 34) return kObtDimensionSpan;
    if (k == kEdToolBezierSection) return kObtBezier;
    return k;
}

// The kinds that createByDrag holds to a minimum size; others may be drawn as small as edDragMakes
// allows.
bool edIsFieldKind(int16_t k)
{
    return (k >= 41 && k <= 44) || k == 52 || k == 54 || k == 55 || (k >= 57 && k <= 59) || k == 96 ||
           k == 116 || k == 124 || (k >= 133 && k <= 138) || k == 210;
}

// Answers 0 for a drag too slight to count, -1 for one too small and 1 for a usable one. With a
// pixel of 10 units, 15 by 15 gives 0, 15 by 100 gives -1 and 50 by 40 gives 1.
int edMinSizeClass(int32_t width, int32_t height, int32_t pixel)
{
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    if (pixel <= 0) pixel = 1;
    if (width < 2 * pixel && height < 2 * pixel) return 0;
    if (width < 4 * pixel || height < 4 * pixel) return -1;
    return 1;
}

// Computes the star about the origin and then moves each point to the centre. The inner radius is
// a percentage of the outer, so 500 at 40 percent gives 200. The caller frees the result; on
// failure the count stays 0.
GmHandle edStarPoints(PagePoint centre, int32_t outer, int16_t nodes, int16_t percent, int16_t* count)
{
    if (count) *count = 0;
    int16_t n = 0;
    GmHandle h = geoStarPts(nodes, outer, static_cast<int32_t>(int64_t(outer) * percent / 100), &n);
    if (!h) return nullptr;
    {
        GmLock<PagePoint> lock(h);
        PagePoint* p = lock.get();
        for (int i = 0; p && i < n; ++i) p[i] = PagePoint{p[i].x + centre.x, p[i].y + centre.y};
    }
    if (count) *count = n;
    return h;
}

// Works as edStarPoints does, with a single radius; the caller frees the handle here too.
GmHandle edPolygonPoints(PagePoint centre, int32_t radius, int16_t nodes, int16_t* count)
{
    if (count) *count = 0;
    int16_t n = 0;
    GmHandle h = geoPolygonPts(nodes, radius, &n);
    if (!h) return nullptr;
    {
        GmLock<PagePoint> lock(h);
        PagePoint* p = lock.get();
        for (int i = 0; p && i < n; ++i) p[i] = PagePoint{p[i].x + centre.x, p[i].y + centre.y};
    }
    if (count) *count = n;
    return h;
}

// Limits the default width of a field: -1 and 40 both give 16, while 0 to 16 are kept.
int32_t edFieldChars(int32_t defaultCount) { return defaultCount < 0 || defaultCount > 16 ? 16 : defaultCount; }

// ---- The page view ----

void edDragFeedback(HDC dc, PagePoint* pts, void* data)
{
    EdDragState* st = static_cast<EdDragState*>(data);
    if (!st || !pts) return;
    // Copies are constrained, never the tracker's own points. createByDrag constrains those once
    // after the drag, and Shift would otherwise be applied twice.
    PagePoint s = pts[0], e = pts[1];
    int16_t kind = st->kind;
    edConstrainDrag(&kind, st->centre, &s, &e);
    st->kind = kind;
    drawFigure(dc, kind, s, e);
    if (st->crossHair && st->ws) {
        RECT client;
        GetClientRect(st->ws, &client);
        // The client corners are converted to page units so that the two lines cross the whole
        // view through the constrained end point.
        POINT c[2] = {{client.left, client.top}, {client.right, client.bottom}};
        DPtoLP(dc, c, 2);
        drawLine(dc, PagePoint{c[0].x, e.y}, PagePoint{c[1].x, e.y});
        drawLine(dc, PagePoint{e.x, c[0].y}, PagePoint{e.x, c[1].y});
    }
}

int edMinSizeCheck(HWND ws, const PageRect* rect)
{
    if (!rect) return 0;
    wsSelectMapping(ws);
    const int c = edMinSizeClass(rect->right - rect->left, rect->bottom - rect->top, dcPixelSize());
    // Only the -1 class gets the message; class 0 passes silently, like a press that was hardly a
    // drag.
    if (c < 0) msgError(ws, kTooSmall);
    return c;
}

GmHandle edCreateFieldAtPoint(HWND ws, int16_t kind, PagePoint pt)
{
    // The click is snapped before the default size is worked out, so it is the point that lies on
    // the grid and not the far corner.
    if (wsIsSnapOn(ws)) {
        wsSelectMapping(ws);
        dcSnapPts(&pt, 1, wsGetDivisions(ws));
    }
    PageRect r;
    fieldRectOf(ws, kind, pt, &r);
    GmHandle rec = gmReAlloc(nullptr, kObHeaderSize);
    if (!rec) return nullptr;
    const PagePoint pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
    GmHandle made = edMakeObj(rec, kind, pts, 2);
    if (!made) gmFree(rec);
    return made;
}

// True when the pointer moved (a drag); false for a press that stayed put.
static bool createByDrag(HWND ws, UINT msg, WPARAM keys, LPARAM lp)
{
    EdDragState st;
    st.ws = ws;
    st.kind = wsGetSelType(ws);
    st.centre = (keys & MK_SHIFT) != 0;
    st.crossHair = envGetCreateCrossHair() != 0;
    uint32_t band[4] = {};
    wsGetPageProp(ws, kPgaLineColor, band);
    PagePoint pts[2] = {};
    // False here means the pointer stayed put, which is what lets edDrawModeProc treat the press
    // as a click.
    if (!edTrackDrag(ws, msg, lp, wsIsSnapOn(ws), wsGetDivisions(ws), pts, edDragFeedback, &st, true,
                     static_cast<COLORREF>(band[0])))
        return false;
    int16_t kind = st.kind;
    PagePoint s = pts[0], e = pts[1];
    // The tracker's points are still raw, so the rules shown in the feedback are applied to them
    // now, starting from the kind it last settled on.
    edConstrainDrag(&kind, st.centre, &s, &e);
    // A drag without extent counts as handled, so no field is made by click, and the drawing mode
    // stays on for another try.
    if (!edDragMakes(kind, s, e)) return true;
    const int16_t made = edMadeKind(kind);
    // The view now holds the made type, without the sign or span direction of the tool code.
    wsSetSelType(ws, made);
    PageRect r = drawNormal(s, e);
    // Pie and arc go to their own editor after the mode is left; the page is marked modified only
    // if that editor reports success.
    if (made == kObtPie || made == kObtArc) {
        wsExitMode(ws, false);
        if (arcNewAndEdit(ws, &r, made)) wsSetModified(ws);
        return true;
    }
    if (edIsFieldKind(made) && edMinSizeCheck(ws, &r) <= 0) return true;
    GmHandle obj = makeDrawn(made, s, e);
    if (!obj) return true;   // nothing made; the drawing mode stays
    // If the step cannot be recorded, the undo state is cleared and the object is still added.
    if (!udRecord(ws, obj, nullptr, kUdDrawn, 0)) udClear(ws);
    wsAppendObj(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    // The type is read from the object, since a star tool has made a polygon. A false answer means
    // follow has deleted the object, so the handle must not be used after it.
    if (follow(ws, obj, obGetType(obj))) {
        wsSetModified(ws);
    } else {
        SendMessageA(ws, kWsMsgEndMode, 0, 1);
        selSelectObj(ws, nullptr);
    }
    return true;
}

void edCreateByDrag(HWND ws, UINT msg, WPARAM keys, LPARAM lp, bool equalSides)
{
    // The equal-sided kind has to be stored in the view first, because createByDrag reads its kind
    // from there.
    if (equalSides) wsSetSelType(ws, edEqualSidedKind(wsGetSelType(ws)));
    createByDrag(ws, msg, keys, lp);
}

namespace {
PagePoint drawPageAt(HWND ws, LPARAM lp)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

// The kinds a plain click can make, with a default size; for the others a press without movement
// does nothing.
bool clickMakesField(int16_t kind)
{
    return kind == kObtEntry || kind == kObtListField || kind == kObtMarkRect || kind == kObtEquationField;
}

void drawLeaveToSelection(HWND ws)
{
    wsExitMode(ws, false);
    selSelectObj(ws, nullptr);
}

void fieldClick(HWND ws, int16_t kind, LPARAM lp)
{
    GmHandle obj = edCreateFieldAtPoint(ws, kind, drawPageAt(ws, lp));
    if (!obj) return;
    edFinishNewObj(ws, obj);
    // Paints the new field at once, before the property window opens.
    UpdateWindow(ws);
    if (kind != kObtMarkRect) fldPropOpen(ws, obj);
}
}  // namespace

LRESULT CALLBACK edDrawModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN: {
        SetFocus(ws);
        // Read before the drag, because createByDrag may store another type in the view.
        const int16_t kind = wsGetSelType(ws);
        if (!kind) return 0;
        // A press that never moves is a click: fields are made at the point.
        if (!createByDrag(ws, WM_LBUTTONDOWN, wp, lp) && clickMakesField(kind)) fieldClick(ws, kind, lp);
        return 0;
    }
    case WM_LBUTTONDBLCLK: drawLeaveToSelection(ws); return 0;
    case WM_RBUTTONDOWN:
        SetFocus(ws);
        // The right button draws the same tool with equal sides, a circle in place of an ellipse
        // for instance.
        edCreateByDrag(ws, WM_RBUTTONDOWN, wp, lp, true);
        return 0;
    case WM_RBUTTONUP:
    // Swallowed, so that the release after a right-button drag does not reach the base procedure.
    case WM_RBUTTONDBLCLK: return 0;
    case kWsMsgEndMode: wsExitMode(ws, false); return 0;
    case kWsMsgModeEntered: return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

// Makes the object, puts it on the page as the current one, records the undo step and then asks
// for the text editor. Returns none, with the page untouched, when there is no rectangle or no
// object.
GmHandle edMakeTextObj(HWND ws, int16_t kind, const PageRect* rect)
{
    if (!rect) return nullptr;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle obj = edMakeObj(nullptr, kind, pts, 2);
    if (!obj) return nullptr;
    // Whatever kind the tool asked for, the view's type becomes plain text.
    wsSetSelType(ws, kObtText);
    wsAppendObj(ws, obj);
    selSetCurrent(ws, obj);
    udRecord(ws, obj, nullptr, kUdDrawn, 0);
    wsSetModified(ws);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    // Posted so that the text editor starts after the tool's mouse message has returned.
    PostMessageA(ws, WM_COMMAND, kEdCmdEditText, 0);
    return obj;
}

LRESULT CALLBACK edTextToolProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN: {
        SetFocus(ws);
        const int16_t kind = wsGetSelType(ws);
        PagePoint pts[2] = {};
        // The tracker's answer is not used: a press without movement also goes on to
        // edMakeTextObj, with the points as the tracker left them.
        edTrackDrag(ws, WM_LBUTTONDOWN, lp, wsIsSnapOn(ws), wsGetDivisions(ws), pts, edFbRect, nullptr, true,
                    kTextBand);
        const PageRect r = drawNormal(pts[0], pts[1]);
        edMakeTextObj(ws, kind, &r);
        return 0;
    }
    case WM_LBUTTONDBLCLK: drawLeaveToSelection(ws); return 0;
    case kWsMsgEndMode: wsExitMode(ws, false); return 0;
    case kWsMsgModeEntered: return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}
