// Grids: drawing, size, rotation, scaling and snapping of types 35, 491, 492.
#include "graphics/grgrid.h"
#include "foundation/drw.h"
#include "foundation/drwjoin.h"
#include "foundation/geo.h"
#include "graphics/grfill.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include <algorithm>
#include <cstdlib>

namespace {
// The lower bound of 1 is what lets drawCellLines and grdSnapSize divide by these counts: a stored
// -1 or 0 becomes 1, and 200 becomes 128.
int16_t clampCells(int16_t n) { return n < 1 ? 1 : n > kGrdMaxCells ? kGrdMaxCells : n; }

int32_t gridW(const ObjRec* r) { return obDataI32(r, offsetof(GridData, width)); }
int32_t gridH(const ObjRec* r) { return obDataI32(r, offsetof(GridData, height)); }

// Tenths of a degree to radians with the sign turned: 900 gives minus half pi.
double turnAngle(int32_t rotation) { return -(rotation * 0.1) * kGeoPi / 180.0; }

// The unrotated grid about its centre.
PageRect localRect(const ObjRec* r)
{
    int32_t w = gridW(r), h = gridH(r);
    // Each half is truncated, so an odd size loses one unit: a width of 101 gives -50 to 50.
    return PageRect{-w / 2, -h / 2, w / 2, h / 2};
}

// Corners run round the edge from the top left, so they can be drawn as a polygon as they are.
// They are relative to the centre; callers add cx and cy where they need page positions.
void localCorners(const ObjRec* r, PagePoint out[4])
{
    PageRect b = localRect(r);
    out[0] = {b.left, b.top};
    out[1] = {b.right, b.top};
    out[2] = {b.right, b.bottom};
    out[3] = {b.left, b.bottom};
    if (r->rotation != 0) geoRotatePts(out, 4, turnAngle(r->rotation));
}

// Stores the bounding box of the turned grid in the header and answers it
// moved by the centre.
PageRect storeTurnedBounds(ObjRec* r)
{
    PagePoint c[4];
    localCorners(r, c);
    PageRect b;
    rcBoundPts(c, 4, &b);
    // The header gets the size of the box around the turned grid. The grid's own width and height
    // in the type data stay untouched.
    r->width = b.right - b.left;
    r->height = b.bottom - b.top;
    rcOffset(&b, r->cx, r->cy);
    return b;
}

void drawCellLines(HDC dc, const ObjRec* r)
{
    int32_t w = gridW(r), h = gridH(r);
    int16_t cols = grdUsedColumns(r), rows = grdUsedRows(r);
    int32_t left = r->cx - w / 2, top = r->cy - h / 2;
    int32_t right = left + w, bottom = top + h;
    // Whole-number division: a width of 1000 in 3 columns gives 333 and would end at 999.
    // grdSnapSize trims the size to a multiple so that lines and edges meet.
    int32_t dx = w / cols, dy = h / rows;
    // A line grid has no stroked border, so it draws the outermost lines of its own direction
    // here. For the cell grid the polygon in grdDraw gives the border, and 4 columns need only the
    // 3 inner lines.
    bool outerV = r->type == kObtGridPart2, outerH = r->type == kObtGridPart1;
    PagePoint centre = {r->cx, r->cy};
    double angle = turnAngle(r->rotation);
    auto line = [&](PagePoint a, PagePoint b) {
        PagePoint p[2] = {a, b};
        // Lines are laid out unrotated and turned one by one about the centre.
        if (r->rotation != 0) geoRotatePtsAbout(p, 2, centre, angle);
        drwLinePts(dc, p[0], p[1]);
    };
    // Type 491 keeps one column and 492 one row, so their inner lines of the
    // other direction are none.
    for (int m = outerV ? 0 : 1; m <= (outerV ? cols : cols - 1); ++m)
        line({left + m * dx, top}, {left + m * dx, bottom});
    for (int m = outerH ? 0 : 1; m <= (outerH ? rows : rows - 1); ++m)
        line({left, top + m * dy}, {right, top + m * dy});
}

int64_t gridExtent(const ObjRec* r)
{
    // Widened before taking the absolute value, which would overflow for the smallest 32-bit
    // number. Width plus height is never less than the diagonal, so the sum bounds the grid at any
    // rotation.
    int64_t w = std::llabs(static_cast<int64_t>(gridW(r))), h = std::llabs(static_cast<int64_t>(gridH(r)));
    return w + h;
}
}  // namespace

int16_t grdUsedColumns(const ObjRec* r) { return clampCells(r ? obDataI16(r, offsetof(GridData, columns), 1) : 1); }
int16_t grdUsedRows(const ObjRec* r) { return clampCells(r ? obDataI16(r, offsetof(GridData, rows), 1) : 1); }

void grdDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || !obDataAt(r, 0, sizeof(GridData)) || !grDrawable(r, gridExtent(r))) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    {
        bool ownFill = (r->fillKind == kFillGradient || r->fillKind == kFillHatch) && shpPaintsOwnFill(dc, r);
        HBRUSH made = nullptr;
        if (r->fillKind == kFillSolid) made = CreateSolidBrush(static_cast<COLORREF>(r->fillColor));
        else if (r->fillKind == kFillPattern) made = shpMakeFillBrush(dc, r);
        ObGdiOwn brush(made);
        ObGdiOwn pen(CreatePen(geoLineStyleToPenStyle(r->lineStyle), obGetPenWidth(r),
                               static_cast<COLORREF>(r->lineColor)));
        // Without a brush, whether the fill kind has none or creation failed, the inside is left
        // unpainted.
        ObGdiSelect b(dc, made ? static_cast<HGDIOBJ>(made) : GetStockObject(NULL_BRUSH));
        ObGdiSelect p(dc, pen.get());
        PagePoint c[4];
        localCorners(r, c);
        ptOffsetList(c, 4, r->cx, r->cy);
        // A cell grid gets fill and border from one polygon. Line grids paint only a solid fill,
        // with the null pen, so no frame appears round them. The cell lines come last and lie on
        // top.
        if (r->type == kObtGrid && !ownFill) {
            drwPolygon(dc, c, 4);
            if (r->flags & kObfJoinPairs) drwJoinAllPoints(dc, c, 4);
        } else if (r->type != kObtGrid && r->fillKind == kFillSolid) {
            ObGdiSelect noPen(dc, GetStockObject(NULL_PEN));
            drwPolygon(dc, c, 4);
        }
        drawCellLines(dc, r);
    }
    obEndDraw(dc, &saved);
}

int32_t grdCalcSize(ObjRec* r)
{
    if (!r) return 0;
    // For a name of 10 bytes and a gradient of 40 this is 10 + 20 + 40 = 70 bytes beyond the
    // header. The stored length can shrink to the need but never grows here.
    int32_t need = kObHeaderSize + r->nameLen + static_cast<int32_t>(sizeof(GridData)) + obFillExtraSize(r->fillKind);
    // A record too short for its fill keeps the length it holds.
    if (need > r->length) return grKeepLength(r);
    r->length = need;
    return need;
}

void grdRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    PagePoint c = {r->cx, r->cy};
    // Only the centre travels round the pivot; the turn itself goes into rotation. The grid's size
    // is not recomputed, so repeated turns add no rounding to it. The header box must be renewed
    // last, from the new angle.
    obTurnPoints(&c, 1, pivot, angle);
    r->cx = c.x;
    r->cy = c.y;
    r->rotation = obNormAngle(static_cast<int32_t>(r->rotation) + angle);
    storeTurnedBounds(r.get());
}

void grdSetRect(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    {
        GmLock<ObjRec> r(h);
        if (!r || !obDataAt(r.get(), 0, 8)) return;
        // The rectangle may arrive with its corners swapped, as after dragging past the opposite
        // edge.
        PageRect b = {std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                      std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
        int64_t rw = static_cast<int64_t>(b.right) - b.left, rh = static_cast<int64_t>(b.bottom) - b.top;
        r->cx = static_cast<int32_t>((static_cast<int64_t>(b.left) + b.right) / 2);
        r->cy = static_cast<int32_t>((static_cast<int64_t>(b.top) + b.bottom) / 2);
        // A header of no width or height (a damaged record) takes the new
        // size as it is, so that nothing divides by zero.
        int64_t w = r->width != 0 ? gridW(r.get()) * rw / r->width : rw;
        int64_t hh = r->height != 0 ? gridH(r.get()) * rh / r->height : rh;
        obDataSetI32(r.get(), 0, static_cast<int32_t>(w));
        obDataSetI32(r.get(), 4, static_cast<int32_t>(hh));
    }
    PageRect out;
    // Called after the lock's scope has ended, as it locks the record itself. It trims the size to
    // whole cells and rewrites the header box, so the result can differ from the rectangle asked
    // for.
    grdSnapSize(&out, h);
}

PageRect* grdSnapSize(PageRect* out, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r || !obDataAt(r.get(), 0, 8)) return grStoredRect(out, h);
    int16_t cols = grdUsedColumns(r.get()), rows = grdUsedRows(r.get());
    // Rounds down to whole cells: 1000 in 3 columns becomes 999. This must come before localRect,
    // which reads the stored size back.
    obDataSetI32(r.get(), 0, gridW(r.get()) / cols * cols);
    obDataSetI32(r.get(), 4, gridH(r.get()) / rows * rows);
    PageRect b = localRect(r.get());
    if (r->rotation != 0) rcRotateBound(&b, turnAngle(r->rotation));
    r->width = b.right - b.left;
    r->height = b.bottom - b.top;
    rcOffset(&b, r->cx, r->cy);
    if (out) *out = b;
    return out;
}

GmHandle grdGetOutline(ObjRec* r, int16_t* count)
{
    // Set first, so that every failing path leaves a count of 0.
    if (count) *count = 0;
    if (!r) return nullptr;
    PagePoint c[4];
    localCorners(r, c);
    GmHandle b = gmFromBytes(c, sizeof c);
    if (b && count) *count = 4;
    return b;
}

// These forwards add nothing of their own: drawCellLines and grdDraw tell the three kinds apart by
// the record's type.
void grdHDraw(HDC dc, ObjRec* r) { grdDraw(dc, r); }
void grdVDraw(HDC dc, ObjRec* r) { grdDraw(dc, r); }
int32_t grdHCalcSize(ObjRec* r) { return grdCalcSize(r); }
int32_t grdVCalcSize(ObjRec* r) { return grdCalcSize(r); }
void grdHRotate(GmHandle h, PagePoint pivot, int16_t angle) { grdRotate(h, pivot, angle); }
void grdVRotate(GmHandle h, PagePoint pivot, int16_t angle) { grdRotate(h, pivot, angle); }
void grdHSetRect(GmHandle h, const PageRect* rect) { grdSetRect(h, rect); }
void grdVSetRect(GmHandle h, const PageRect* rect) { grdSetRect(h, rect); }
PageRect* grdHSnapSize(PageRect* out, GmHandle h) { return grdSnapSize(out, h); }
PageRect* grdVSnapSize(PageRect* out, GmHandle h) { return grdSnapSize(out, h); }
