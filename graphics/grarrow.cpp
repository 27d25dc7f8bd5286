/*
 * Builds, draws and reshapes an arrow from two end points and four shape numbers, with a
 * seven-point outline stored beside them. Changes to the ends go through placeEnds or calcRect,
 * which recompute the outline with rebuild and store the rectangle of the two ends. Painting,
 * extents and the conversion to a polygon read the stored outline, so a change to ends, widths or
 * angles must be followed by calcRect. Stored points are relative to the object's centre and are
 * moved to the page on local copies. The defaults are shared state, read when a new arrow is
 * initialised.
 */
#include "graphics/grarrow.h"
#include "graphics/grbox.h"
#include "graphics/grfill.h"
#include "graphics/grplace.h"
#include "foundation/drw.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include <cmath>
#include <cstring>

namespace {
struct Defaults {
    int32_t head = 240, shaft = 80, headAngle = 30, barbAngle = 60;
};
Defaults g_defaults;

const int32_t kArwSize = static_cast<int32_t>(sizeof(ArrowData));

bool readArrow(const ObjRec* r, ArrowData* out)
{
    const unsigned char* p = obDataAt(r, 0, kArwSize);
    if (!p) return false;
    memcpy(out, p, sizeof *out);
    return true;
}

void writeArrow(ObjRec* r, const ArrowData& a)
{
    unsigned char* p = obDataAt(r, 0, kArwSize);
    if (p) memcpy(p, &a, sizeof a);
}

void rebuild(ArrowData* a)
{
    // With a half-width of zero or less nothing is built, and the outline already in the struct
    // stays.
    arwBuildOutline(a->start, a->end, a->headHalfWidth, a->shaftHalfWidth, a->headAngle, a->barbAngle,
                    a->outline);
}

void paintArrow(HDC dc, ObjRec* r)
{
    ArrowData a;
    if (!readArrow(r, &a)) return;
    // Turns the local copy, so the stored outline stays unrotated. The points are still relative
    // to the centre, so this must precede the move to the page. Rotation is in tenths of a degree:
    // 900 becomes -pi/2.
    if (r->rotation != 0) geoRotatePts(a.outline, 7, -(r->rotation * 0.1 * kGeoPi / 180.0));
    ptOffsetList(a.outline, 7, r->cx, r->cy);
    drwPolygon(dc, a.outline, 7);
}

PageRect* calcRect(PageRect* out, ObjRec* r)
{
    ArrowData a;
    if (!readArrow(r, &a)) {
        obGetRectLocked(r, out);
        return out;
    }
    rebuild(&a);
    writeArrow(r, a);
    // The head does not count here: a level arrow from (-100, 0) to (100, 0) is stored as 200 wide
    // and 0 high. arwGetExtents gives the visible size.
    PagePoint ends[2] = {a.start, a.end};
    ptOffsetList(ends, 2, r->cx, r->cy);
    PageRect b;
    rcBoundPts(ends, 2, &b);
    obSetRectLocked(r, &b);
    *out = b;
    return out;
}

// Stores page end points about their midpoint, then rebuilds.
void placeEnds(ObjRec* r, PagePoint s, PagePoint e)
{
    ArrowData a;
    if (!readArrow(r, &a)) return;
    // The sum is taken in 64 bits, and halving truncates: ends at 0 and 101 give centre 50 and
    // offsets -50 and 51. The ends are thus symmetric to within one unit.
    r->cx = static_cast<int32_t>((static_cast<int64_t>(s.x) + e.x) / 2);
    r->cy = static_cast<int32_t>((static_cast<int64_t>(s.y) + e.y) / 2);
    a.start = PagePoint{s.x - r->cx, s.y - r->cy};
    a.end = PagePoint{e.x - r->cx, e.y - r->cy};
    // Must be written before calcRect, which reads the record again.
    writeArrow(r, a);
    PageRect scratch;
    calcRect(&scratch, r);
}
}  // namespace

void arwSetDefaults() { g_defaults = Defaults(); }

void arwGetDefaults(int32_t* head, int32_t* shaft, int32_t* headAngle, int32_t* barbAngle)
{
    if (head) *head = g_defaults.head;
    if (shaft) *shaft = g_defaults.shaft;
    if (headAngle) *headAngle = g_defaults.headAngle;
    if (barbAngle) *barbAngle = g_defaults.barbAngle;
}

bool arwBuildOutline(PagePoint s, PagePoint e, int32_t hw, int32_t sw, int32_t c, int32_t d, PagePoint out[7])
{
    if (!out || hw <= 0 || sw <= 0) return false;
    // Unusable angles are replaced in this order: the head angle by 30, the barb angle by 90, and
    // a barb angle not above the head angle by twice the latter. Angles 30 and 20 thus become 30
    // and 60.
    if (c >= 90 || c <= 0) c = 30;
    if (d >= 90 || d <= 0) d = 90;
    if (d <= c) d = 2 * c;
    const double rad = kGeoPi / 180.0;
    const double len = ptDistance(s, e);
    // Converting a double beyond the int32 range is undefined, so a longer distance is capped.
    const int32_t L = len < 2147483647.0 ? static_cast<int32_t>(len) : 2147483647;
    const int32_t h = L / 2;
    // Builds the arrow lying flat with its tip at -h. With length 1000, half-widths 240 and 80,
    // and angles 30 and 60, q1 is 416 and q2 is 92. The tip is then at x -500, the barbs at -84,
    // the head meets the shaft at -176, and the tail is at 500.
    const int32_t q1 = geoRound(hw / std::tan(c * rad));
    const int32_t q2 = geoRound((static_cast<double>(hw) - sw) / std::tan(d * rad));
    PagePoint p[7];
    p[0] = {-h, 0};
    p[1] = {-h + q1, hw};
    p[2] = {p[1].x - q2, sw};
    p[3] = {h, sw};
    p[4] = {h, -sw};
    p[5] = {p[2].x, -sw};
    p[6] = {p[1].x, -hw};
    // The local +x axis points from the tip back to the tail.
    double ux, uy;
    geoUnitVector(e, s, &ux, &uy);
    // Coinciding ends give no direction, so the arrow is laid out horizontally instead of
    // collapsing to a point.
    if (ux == 0 && uy == 0) ux = 1;
    geoRotatePtsCS(p, 7, ux, uy);
    memcpy(out, p, sizeof p);
    return true;
}

int32_t arwCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int64_t len = kObHeaderSize + r->nameLen + kArwSize + obFillExtraSize(r->fillKind);
    // The length is only ever reduced here. A record shorter than its contents need goes to
    // grKeepLength.
    if (len > r->length) return grKeepLength(r);
    r->length = static_cast<int32_t>(len);
    return r->length;
}

void arwDraw(HDC dc, ObjRec* r) { boxPaint(dc, r, paintArrow, true); }
void arwDrawFeedback(HDC dc, ObjRec* r) { boxFeedback(dc, r, paintArrow); }

void arwRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    // Rotation left in the field is added to the new angle and then cleared, because the turn goes
    // into the end points: 300 in the record and an angle of 600 turn the ends by 900.
    int16_t a = obNormAngle(static_cast<int32_t>(angle) + r->rotation);
    r->rotation = 0;
    if (a == 0) return;
    ArrowData d;
    if (!readArrow(r.get(), &d)) {
        boxTurnCentre(r.get(), pivot, a);
        return;
    }
    PagePoint ends[2] = {d.start, d.end};
    ptOffsetList(ends, 2, r->cx, r->cy);
    obTurnPoints(ends, 2, pivot, a);
    placeEnds(r.get(), ends[0], ends[1]);
}

void arwScale(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    GmLock<ObjRec> r(h);
    if (!r) return;
    ArrowData a;
    if (!readArrow(r.get(), &a)) {
        obSetRectLocked(r.get(), rect);
        return;
    }
    // A level or upright arrow has a stored height or width of 0. That direction then scales by 1,
    // which avoids a division by zero.
    double fx = r->width ? (static_cast<double>(rect->right) - rect->left) / r->width : 1.0;
    double fy = r->height ? (static_cast<double>(rect->bottom) - rect->top) / r->height : 1.0;
    PagePoint* ends[2] = {&a.start, &a.end};
    for (PagePoint* p : ends) *p = PagePoint{static_cast<int32_t>(std::trunc(p->x * fx)), static_cast<int32_t>(std::trunc(p->y * fy))};
    // The half-widths have no direction of their own, so they take the mean factor: with fx 2 and
    // fy 1, a head half-width of 240 becomes 360.
    a.headHalfWidth = geoRound(a.headHalfWidth * (fx + fy) / 2);
    a.shaftHalfWidth = geoRound(a.shaftHalfWidth * (fx + fy) / 2);
    writeArrow(r.get(), a);
    r->cx = static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2);
    r->cy = static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2);
    PageRect scratch;
    calcRect(&scratch, r.get());
}

PageRect* arwCalcRect(PageRect* out, GmHandle h)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (r) calcRect(dst, r.get());
    return out;
}

GmHandle arwGetOutline(ObjRec* r, int16_t* count)
{
    if (count) *count = 0;
    ArrowData a;
    if (!r || !readArrow(r, &a)) return nullptr;
    GmHandle b = gmFromBytes(a.outline, sizeof a.outline);
    // The count is set after the copy has succeeded, so a null result goes with a count of 0.
    if (b && count) *count = 7;
    return b;
}

void arwGetExtents(ObjRec* r, PageRect* out)
{
    if (!out) return;
    *out = PageRect{0, 0, 0, 0};
    if (!r) return;
    ArrowData a;
    if (!readArrow(r, &a)) {
        obGetRectLocked(r, out);
        return;
    }
    rcBoundPts(a.outline, 7, out);
    rcOffset(out, r->cx, r->cy);
    // Rounds up, so a line width of 5 grows the bounds by 3 on each side.
    int32_t m = (r->lineWidth + 1) / 2;
    if (m > 0) rcInflate(out, m, m);
}

unsigned char* arwFillRecord(ObjRec* r) { return arwGetFillRec(r); }

GmHandle arwInit(GmHandle h, const PageRect* rect)
{
    if (!rect) return nullptr;
    int32_t need;
    {
        GmLock<ObjRec> r(h);
        if (!r) return nullptr;
        need = kObHeaderSize + r->nameLen + kArwSize + obFillExtraSize(r->fillKind);
    }
    if (!obReAlloc(h, need)) return nullptr;
    GmLock<ObjRec> r(h);
    if (r->length < need) r->length = need;
    ArrowData a = {};
    a.headHalfWidth = g_defaults.head;
    a.shaftHalfWidth = g_defaults.shaft;
    a.headAngle = g_defaults.headAngle;
    a.barbAngle = g_defaults.barbAngle;
    // The defaults have to be in the record before placeEnds, which reads them back to build the
    // first outline.
    writeArrow(r.get(), a);
    placeEnds(r.get(), PagePoint{rect->left, rect->top}, PagePoint{rect->right, rect->bottom});
    return h;
}

void arwSetPoints(GmHandle h, PagePoint start, PagePoint end)
{
    GmLock<ObjRec> r(h);
    if (r) placeEnds(r.get(), start, end);
}

GmHandle arwToPolygon(GmHandle h)
{
    GmLock<ObjRec> r(h);
    ArrowData a;
    if (!r || !readArrow(r.get(), &a)) return nullptr;
    const int32_t fill = obFillExtraSize(r->fillKind);
    const int32_t data = kObHeaderSize + r->nameLen;
    // Makes sure the fill record lies inside the record before it is moved.
    if (data + kArwSize + fill > r->length) return nullptr;
    unsigned char* p = reinterpret_cast<unsigned char*>(r.get()) + data;
    const int16_t n = 7;
    // The polygon data takes 2 + 8 * 7 = 58 bytes in place of 94, so the fill record moves down by
    // 36. A fill record longer than that overlaps its new place, hence memmove.
    memmove(p + 2 + 8 * n, p + kArwSize, static_cast<size_t>(fill));
    memcpy(p, &n, 2);
    memcpy(p + 2, a.outline, sizeof a.outline);
    r->length = data + 2 + 8 * n + fill;
    r->type = kObtPolygon;
    r->rotation = 0;
    PagePoint page[7];
    memcpy(page, a.outline, sizeof page);
    // The arrow was centred between its ends, but a polygon's rectangle comes from its points. The
    // points go to the page, the rectangle is stored, and they are written back relative to the
    // new centre.
    ptOffsetList(page, 7, r->cx, r->cy);
    PageRect b;
    rcBoundPts(page, 7, &b);
    obSetRectLocked(r.get(), &b);
    PagePoint* stored = reinterpret_cast<PagePoint*>(p + 2);
    for (int i = 0; i < 7; ++i) stored[i] = PagePoint{page[i].x - r->cx, page[i].y - r->cy};
    return h;
}
