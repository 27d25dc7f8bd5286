// Sizes, transforms, rectangles and point copies of the point lists.
#include "graphics/grpline.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/obxform.h"
#include "foundation/drwjoin.h"
#include <cmath>
#include <vector>

namespace {
// Goes through uint32_t because signed overflow is undefined; extreme coordinates wrap instead,
// and adding the negated centre later undoes the wrap.
int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Works on copies, so callers may change the header's centre while they hold page points. A header
// rotation is not applied here; the rotating callers fold it in themselves. Empty when the record
// has no point list.
std::vector<PagePoint> pagePoints(ObjRec* r)
{
    int16_t n = 0;
    PagePoint* pts = obPointList(r, &n);
    std::vector<PagePoint> out;
    if (!pts) return out;
    out.assign(pts, pts + n);
    for (PagePoint& p : out) p = PagePoint{wrapAdd(p.x, r->cx), wrapAdd(p.y, r->cy)};
    return out;
}

// Stores page points back relative to the given centre.
void storeRelative(ObjRec* r, const std::vector<PagePoint>& pts)
{
    int16_t n = 0;
    PagePoint* stored = obPointList(r, &n);
    // The list is overwritten only when its count still matches, so a mismatch can neither overrun
    // it nor leave it half updated.
    if (!stored || n != static_cast<int16_t>(pts.size())) return;
    for (int16_t i = 0; i < n; ++i)
        stored[i] = PagePoint{wrapAdd(pts[i].x, -r->cx), wrapAdd(pts[i].y, -r->cy)};
}

// The points' bounds become the rectangle; the points follow the centre.
void storeBounded(ObjRec* r, const std::vector<PagePoint>& pts)
{
    if (pts.empty()) return;
    PageRect b;
    rcBoundPts(pts.data(), static_cast<int16_t>(pts.size()), &b);
    // The rectangle goes in first because it moves the centre, and storeRelative subtracts the
    // centre it finds in the header. Swapped, the points would shift on the page.
    obSetRectLocked(r, &b);
    storeRelative(r, pts);
}

// The need excludes header and name. A negative one means the count could not be read, and one
// beyond the stored length means the count overstates the data; both leave the length to
// grKeepLength.
int32_t storePointsSize(ObjRec* r, int64_t need)
{
    if (need < 0) return grKeepLength(r);
    int64_t len = kObHeaderSize + r->nameLen + need;
    // A record never claims bytes it does not hold.
    if (len > r->length) return grKeepLength(r);
    r->length = static_cast<int32_t>(len);
    return r->length;
}

// Multiplies before dividing, in 64 bits: a word of twice kObScaleOne turns 300 into 600 without
// losing the fraction first.
int64_t scaleWord(int64_t v, int32_t word) { return word == kObScaleOne ? v : v * word / kObScaleOne; }

// The curve's page bounds, stored with the points made relative to their
// centre; the stored sizes then take the scale words.
bool curveBounds(ObjRec* r, PageRect* out)
{
    std::vector<PagePoint> pts = pagePoints(r);
    if (pts.empty()) return false;
    PageRect b;
    // When the curve gives no bounds, the box around all stored points, control points included,
    // stands in.
    if (!geoCurveBounds(pts.data(), static_cast<int16_t>(pts.size()), &b))
        rcBoundPts(pts.data(), static_cast<int16_t>(pts.size()), &b);
    obSetRectLocked(r, &b);
    storeRelative(r, pts);
    r->width = static_cast<int32_t>(scaleWord(r->width, r->xScale));
    r->height = static_cast<int32_t>(scaleWord(r->height, r->yScale));
    // A negative scale word would leave a negative size, so the header keeps the magnitude.
    if (r->width < 0) r->width = -r->width;
    if (r->height < 0) r->height = -r->height;
    *out = b;
    return true;
}
}  // namespace

bool plnHasLineEnds(int16_t type)
{
    switch (type) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline:
    case kObtPolyHV: case kObtBezier:
        return true;
    default:
        return false;
    }
}

bool plnIsClosed(int16_t type)
{
    return type == kObtPolygon || type == kObtClosedCurve || type == kObtCube;
}

int64_t plnDataNeed(const ObjRec* r)
{
    if (!r) return -1;
    int16_t n = obDataI16(r, 0, -1);
    if (n < 0) return -1;
    // Two bytes of count and eight for each point: 3 points need 2 + 24 = 26 bytes before line
    // ends or a fill record.
    int64_t need = 2 + 8 * static_cast<int64_t>(n);
    if (plnHasLineEnds(r->type)) {
        if (r->flags & kObfLineEndAtStart) need += kLineEndRecSize;
        if (r->flags & kObfLineEndAtEnd) need += kLineEndRecSize;
    } else if (plnIsClosed(r->type)) {
        need += obFillExtraSize(r->fillKind);
    }
    return need;
}

// Goes by the flags alone, without asking plnHasLineEnds as plnDataNeed does.
int32_t plnCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int16_t n = obDataI16(r, 0, -1);
    if (n < 0) return storePointsSize(r, -1);
    int64_t need = 2 + 8 * static_cast<int64_t>(n);
    if (r->flags & kObfLineEndAtStart) need += kLineEndRecSize;
    if (r->flags & kObfLineEndAtEnd) need += kLineEndRecSize;
    return storePointsSize(r, need);
}

int32_t polyCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int16_t n = obDataI16(r, 0, -1);
    if (n < 0) return storePointsSize(r, -1);
    return storePointsSize(r, 2 + 8 * static_cast<int64_t>(n) + obFillExtraSize(r->fillKind));
}

int32_t cubeCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int16_t type = r->type;
    r->type = kObtPolygon;
    int32_t n = polyCalcSize(r);
    r->type = type;
    return n;
}

// Not a pure query: plnCalcSize also rewrites the stored length.
int32_t plnGetSize(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? plnCalcSize(r.get()) : 0;
}

void plnRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    // Rotation still held in the header is folded into the requested angle, so the points take up
    // both and the header can return to 0.
    int16_t a = obNormAngle(static_cast<int32_t>(angle) + r->rotation);
    if (a == 0) {
        r->rotation = 0;
        return;
    }
    std::vector<PagePoint> pts = pagePoints(r.get());
    if (!pts.empty()) {
        obTurnPoints(pts.data(), static_cast<int16_t>(pts.size()), pivot, a);
        storeBounded(r.get(), pts);
    } else {
        // Takes its own lock on h while r is still held, so this path relies on locks of one
        // handle nesting.
        grTurnCentre(h, pivot, a);
    }
    r->rotation = 0;
    // A turned H-Line or V-Line is a plain line, a turned Poly-HV a polyline.
    if (r->type == kObtHLine || r->type == kObtVLine) r->type = kObtLine;
    if (r->type == kObtPolyHV) r->type = kObtPolyline;
}

void bzRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    if (angle == 0) return;
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        std::vector<PagePoint> pts = pagePoints(r.get());
        obTurnPoints(pts.data(), static_cast<int16_t>(pts.size()), pivot,
                     static_cast<int16_t>(angle + r->rotation));
        // Stored against the old centre for the moment. bzCalcRect below reads the points back
        // through that same centre, then sets the new one from the curve's bounds.
        storeRelative(r.get(), pts);
        r->rotation = 0;
    }
    PageRect scratch;
    bzCalcRect(&scratch, h);
}

void plnScaleToRect(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    GmLock<ObjRec> r(h);
    if (!r) return;
    if (r->type != kObtInternalLine) {
        // Factors come from the old header size: width 200 into a rectangle 300 wide gives 1.5, so
        // an offset of -100 becomes -150. A vertical line has width 0 and keeps its x offsets
        // through the factor 1.0.
        double sx = r->width ? (static_cast<double>(rect->right) - rect->left) / r->width : 1.0;
        double sy = r->height ? (static_cast<double>(rect->bottom) - rect->top) / r->height : 1.0;
        int16_t n = 0;
        PagePoint* pts = obPointList(r.get(), &n);
        for (int16_t i = 0; pts && i < n; ++i) {
            // Truncation goes toward zero, so offsets on both sides of the centre shorten alike:
            // 2.5 becomes 2 and -2.5 becomes -2.
            pts[i].x = static_cast<int32_t>(std::trunc(pts[i].x * sx));
            pts[i].y = static_cast<int32_t>(std::trunc(pts[i].y * sy));
        }
    }
    // Comes last because the factors above need the old width and height.
    obSetRectLocked(r.get(), rect);
}

PageRect bzScale(GmHandle h, const PageRect* rect)
{
    plnScaleToRect(h, rect);
    PageRect out = {0, 0, 0, 0};
    // Called for the header it stores; its own answer, the unscaled bounds, is replaced by the
    // stored rectangle on the next line.
    bzCalcRect(&out, h);
    obGetRect(h, &out);
    return out;
}

PageRect* plnCalcRect(PageRect* out, GmHandle h)
{
    PageRect scratch;
    // A null out still refits the record to its points; only the answer is dropped. Calling this
    // therefore always needs a writable record.
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (!r) return out;
    if (r->type != kObtInternalLine) storeBounded(r.get(), pagePoints(r.get()));
    obGetRectLocked(r.get(), dst);
    return out;
}

PageRect* bzCalcRect(PageRect* out, GmHandle h)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (!r) return out;
    if (!curveBounds(r.get(), dst)) obGetRectLocked(r.get(), dst);
    return out;
}

// Hands out the offsets as stored, relative to the centre; plnGetPagePoints is the variant that
// adds the centre. The count stays 0 when the block cannot be made.
GmHandle plnGetOutline(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    int16_t n = 0;
    PagePoint* pts = r ? obPointList(r, &n) : nullptr;
    if (!pts || n == 0) return nullptr;
    GmHandle block = gmFromBytes(pts, n * static_cast<int32_t>(sizeof(PagePoint)));
    if (block) *count = n;
    return block;
}

GmHandle plnGetOutlineH(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    return r ? plnGetOutline(r.get(), count) : nullptr;
}

GmHandle plnGetPagePoints(GmHandle h, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    std::vector<PagePoint> pts = pagePoints(r.get());
    if (pts.empty()) return nullptr;
    GmHandle block = gmFromBytes(pts.data(), static_cast<int32_t>(pts.size() * sizeof(PagePoint)));
    if (block) *count = static_cast<int16_t>(pts.size());
    return block;
}

GmHandle bzGetPagePoints(GmHandle h, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    std::vector<PagePoint> pts = pagePoints(r.get());
    if (pts.empty()) return nullptr;
    // The count is that of the flattened curve, not of the stored anchors and controls.
    return geoFlattenBezierPx(pts.data(), static_cast<int16_t>(pts.size()), count);
}

PagePoint* plnLockPoints(GmHandle h)
{
    // A plain gmLock, since the lock has to outlive this function for the answered pointer to stay
    // usable.
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    if (!r) return nullptr;
    int16_t n = 0;
    PagePoint* pts = obPointList(r, &n);
    if (!pts) gmUnlock(h);
    return pts;
}

GmHandle plnNewPolyline(GmHandle points, int16_t n)
{
    // The memcpy below reads 8 * n bytes, so a block smaller than that is refused.
    if (!points || n <= 0 || gmSize(points) < static_cast<uint32_t>(n) * sizeof(PagePoint)) return nullptr;
    int32_t size = kObHeaderSize + 2 + 8 * n;
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    GmLock<PagePoint> p(points);
    // Fields not set here, the centre and name length among them, have to come zeroed from
    // gmReAlloc. With the centre at 0, 0 the page points serve unchanged as relative points.
    r->length = size;
    r->type = kObtPolyline;
    r->layer = 1;
    r->xScale = r->yScale = kObScaleOne;
    obDataSetI16(r.get(), 0, n);
    memcpy(obDataAt(r.get(), 2, 8 * n), p.get(), 8 * static_cast<size_t>(n));
    PageRect b;
    rcBoundPts(p.get(), n, &b);
    r->width = b.right - b.left;
    r->height = b.bottom - b.top;
    return h;
}
