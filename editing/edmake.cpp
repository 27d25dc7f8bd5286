// The new-object factory: page defaults, the geometry of each kind, the type
// data of the shape kinds, fills and line ends.
#include "editing/edmake.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "editing/edmakeint.h"
#include "editing/kinddata.h"
#include "editing/spoobj.h"
#include "editing/toolshape.h"
#include "graphics/grarrow.h"
#include "graphics/grshape.h"
#include "model/layer.h"
#include "model/obdata.h"
#include "model/obfill.h"
#include "model/obmake.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "workspace/docframe.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// A new record starts with room for the common kinds.
const int32_t kNewRecordSize = 338;
// Text frames made without a drawn one keep this far inside the margins.
const int32_t kTextInset = 120;

bool isPointKind(int16_t k)
{
    switch (k) {
    case kObtLine: case kObtHLine: case kObtVLine: case kObtPolyline: case kObtPolygon: case kObtPolyHV:
    case kObtBezier: case kObtClosedCurve:
        return true;
    default:
        return false;
    }
}

bool isBoxKind(int16_t k)
{
    return k == kObtSquare || k == kObtRectangle || k == kObtCircle || k == kObtEllipse || k == kObtDiamond;
}

bool isSpecialShape(int16_t k) { return k == 400 || k == 401 || (k >= 404 && k <= 408); }

// Kinds that take the page's default fill kind; every other starts unfilled.
bool takesPageFill(int16_t k)
{
    switch (k) {
    case kObtSquare: case kObtRectangle: case kObtRoundRect: case kObtCircle: case kObtEllipse: case kObtPie:
    case kObtDiamond: case kObtPolygon: case kObtClosedCurve: case 24: case 25:
        return true;
    default:
        return isSpecialShape(k);
    }
}

// Kinds whose fill the page's pattern or gradient completes.
bool takesFillDetails(int16_t k)
{
    return (k >= kObtSquare && k <= kObtPie) || k == kObtDiamond || k == kObtPolygon || k == kObtClosedCurve ||
           k == 24 || k == 25 || k == kObtArrow || isSpecialShape(k);
}

bool makeIsLineKind(int16_t k)
{
    return (k >= kObtLine && k <= kObtVLine) || k == kObtPolyline || k == kObtPolyHV || k == kObtBezier ||
           k == kObtLineKind22;
}

// What the page gives every new object besides the header.
struct PageDefaults {
    uint8_t fillKind = 0;
    FillPattern pattern = {};
    FillGradient gradient = {};
    int16_t endKindStart = 0, endKindEnd = 0, endSizeStart = 0, endSizeEnd = 0;
};

void readDefaults(EdMakeCtx& c, PageDefaults& d)
{
    wsGetPageProp(c.ws, kPgaTextFormat, &c.textFormat);
    wsGetPageProp(c.ws, kPgaFieldProps, c.fieldRec);
    wsGetPageProp(c.ws, kPgaFillKind, &d.fillKind);
    // A fill kind beyond the known ones (a damaged page) fills nothing.
    if (d.fillKind > kFillHatch) d.fillKind = kFillNone;
    wsGetPageProp(c.ws, kPgaPattern, &d.pattern);
    wsGetPageProp(c.ws, kPgaGradient, &d.gradient);
    wsGetPageProp(c.ws, kPgaLineEndStyleStart, &d.endKindStart);
    wsGetPageProp(c.ws, kPgaLineEndStyleEnd, &d.endKindEnd);
    wsGetPageProp(c.ws, kPgaLineEndSizeStart, &d.endSizeStart);
    wsGetPageProp(c.ws, kPgaLineEndSizeEnd, &d.endSizeEnd);
}

// The kind's own geometry on the first two points.
void shapePoints(int16_t kind, std::vector<PagePoint>& p)
{
    switch (kind) {
    case kObtHLine:
        p[1].y = p[0].y;
        if (p[1].x < p[0].x) std::swap(p[0], p[1]);
        break;
    case kObtVLine:
        p[1].x = p[0].x;
        if (p[1].y < p[0].y) std::swap(p[0], p[1]);
        break;
    case kObtSquare: case kObtCircle: {
        const PageRect drag = {p[0].x, p[0].y, p[1].x, p[1].y};
        edSquareRect(&drag, p[1], &p[1]);
        break;
    }
    default:
        break;
    }
}

EdDone storePoints(EdMakeCtx& c, const std::vector<PagePoint>& p)
{
    const int16_t count = static_cast<int16_t>(p.size());
    const int32_t at = edGrow(c.h, 2 + 8 * static_cast<int32_t>(count));
    if (at < 0) return EdDone::Failed;
    GmLock<ObjRec> r(c.h);
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + at;
    memcpy(d, &count, 2);
    for (int16_t i = 0; i < count; ++i) {
        const PagePoint q = {p[i].x - r->cx, p[i].y - r->cy};
        memcpy(d + 2 + 8 * i, &q, sizeof q);
    }
    return EdDone::Ok;
}

EdDone storeBox(EdMakeCtx& c, bool rounded)
{
    const int32_t at = edGrow(c.h, rounded ? sizeof(RoundRectData) : sizeof(BoxData));
    if (at < 0) return EdDone::Failed;
    GmLock<ObjRec> r(c.h);
    RoundRectData b = {r->width, r->height, 0, 0};
    if (rounded) {
        double ratio = edGetToolShapeParams()->cornerRatio;
        if (ratio == 0) ratio = 1.0 / 6;
        b.cornerWidth = b.cornerHeight = geoRound(std::min(b.width, b.height) * ratio);
    }
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + at, &b, rounded ? sizeof(RoundRectData) : sizeof(BoxData));
    return EdDone::Ok;
}

EdDone done(GmHandle h) { return h ? EdDone::Ok : EdDone::Failed; }

// The type data of the kind (the record's header and rectangle are set).
EdDone completeKind(EdMakeCtx& c, const std::vector<PagePoint>& p, const PageDefaults& d, int32_t givenLength)
{
    const PagePoint two[2] = {c.first, c.second};
    const int16_t k = c.kind;
    if (isPointKind(k)) return storePoints(c, p);
    if (isBoxKind(k)) return storeBox(c, false);
    switch (k) {
    case kObtRoundRect: return storeBox(c, true);
    case kObtPie: case kObtArc: return done(arcInitData(c.h));
    case 24: case 25: return EdDone::Ok;
    // The centre stays where the points put it.
    case kObtDimensionSpan: return done(dimInitData(c.h, two, d.endKindStart, d.endSizeStart));
    case kObtGrid: return done(grdInitData(c.h, two, kGrdNotSet, kGrdNotSet));
    case kObtGridPart1: return done(grdInitRows(c.h, two, kGrdNotSet));
    case kObtGridPart2: return done(grdInitCols(c.h, two, kGrdNotSet));
    case kObtCube: return done(cubeInitData(c.h, &c.rect));
    case kObtMarkRect: return done(obj55InitData(c.h, &c.rect, &edDefaultFont(c)));
    case kObtText: case kEdKindVerticalText: return edMakeText(c);
    case kObtEntry: case kObtListField: case kObtEquationField: case kObtButton: case kObtCheckbox:
    case kObtRadioButton: case kObtGroupBox: case kObtCalendar: case kObtLabel: case kObtCounter:
    case kObtEntryReference: case kEdObj131:
        return edMakeFormObj(c);
    case kObtArrow: {
        // From the press towards the release: the tip where the drag ended.
        const PageRect drag = {c.first.x, c.first.y, c.second.x, c.second.y};
        return done(arwInit(c.h, &drag));
    }
    default:
        if (isSpecialShape(k)) return EdDone::Ok;
        // A record handed in with type data its maker laid out (a picture)
        // keeps its length for the second level: the size operations never
        // reach past a record's stored length.
        if (givenLength > kObHeaderSize) {
            GmLock<ObjRec> r(c.h);
            r->length = givenLength;
        }
        return done(spoNewObjDefaults(c.ws, c.h, &edDefaultFont(c)));
    }
}

// The page's pattern or gradient on the area kinds that took its fill kind.
EdDone completeFill(EdMakeCtx& c, const PageDefaults& d)
{
    if (!takesFillDetails(c.kind)) return EdDone::Ok;
    uint8_t fill;
    int16_t type;
    {
        GmLock<ObjRec> r(c.h);
        fill = r->fillKind;
        type = r->type;
    }
    // An arrow keeps fill kind 0 whatever the page's default.
    if (fill != d.fillKind) return EdDone::Ok;
    if (fill == kFillPattern) {
        obSetPatternFill(c.h, &d.pattern);
        GmLock<ObjRec> r(c.h);
        if (obIsClosedShape(type) && !obGetPatternFill(r.get())) return EdDone::Failed;
    } else if (fill == kFillGradient) {
        if (!gptApplyTree(c.h, &d.gradient)) return EdDone::Failed;
    }
    return EdDone::Ok;
}

EdDone completeLineEnds(EdMakeCtx& c, const PageDefaults& d)
{
    if (!makeIsLineKind(c.kind) || (d.endKindStart == 0 && d.endKindEnd == 0)) return EdDone::Ok;
    return done(lnApplyEndsTree(c.h, d.endKindStart, d.endSizeStart, d.endKindEnd, d.endSizeEnd));
}
}  // namespace

int32_t edGrow(GmHandle h, int32_t n)
{
    int32_t length;
    {
        GmLock<ObjRec> r(h);
        if (!r || n < 0) return -1;
        length = r->length;
    }
    if (!obReAlloc(h, length + n)) return -1;
    GmLock<ObjRec> r(h);
    r->length = length + n;
    memset(reinterpret_cast<unsigned char*>(r.get()) + length, 0, static_cast<size_t>(n));
    return length;
}

const LOGFONTA& edDefaultFont(const EdMakeCtx& c) { return c.textFormat.font; }

bool edApplyAutoName(const EdMakeCtx& c, bool (*next)(HWND, GmHandle, char*))
{
    char name[32] = "";
    // No name left to give (or no form to count in): the object stays unnamed.
    if (!next(c.ws, wsGetForm(c.ws), name) || !name[0]) return true;
    return obSetName(c.h, name) != nullptr;
}

void edInitObjHdr(HWND ws, GmHandle obj, int16_t kind)
{
    if (!ws) ws = mwGetActiveWs();
    ObjRec page;
    const bool fromPage = ws && wsGetPageProp(ws, kPgaHeader, &page);
    int32_t length;
    {
        GmLock<ObjRec> r(obj);
        if (!r || gmSize(obj) < static_cast<uint32_t>(kObHeaderSize)) return;
        length = r->length;
        memset(r.get(), 0, kObHeaderSize);
    }
    if (!fromPage) obInitPlainHdr(obj, kind);
    int16_t layer = lyrGetCurrent();
    if (layer < 1 || layer > 255) layer = 1;
    GmLock<ObjRec> r(obj);
    if (fromPage) {
        // Line, colours and flags; the page's place, size and links are no
        // object's, nor is its own bit for the base page.
        memcpy(r.get(), &page, kObHeaderSize);
        r->cx = r->cy = r->width = r->height = 0;
        r->rotation = 0;
        r->reserved = 0;
        r->flags &= ~kObfPageNoBase;
        obClearLinks(r.get());
    }
    r->length = length;
    r->nameLen = 0;
    r->type = kind;
    r->layer = static_cast<uint8_t>(layer);
    r->xScale = r->yScale = kObScaleOne;
    r->fillKind = kFillNone;
}

void edInitObjHdrActive(GmHandle obj, int16_t kind) { edInitObjHdr(mwGetActiveWs(), obj, kind); }

void edDefaultTextRect(HWND ws, PageRect* rect)
{
    if (!rect) return;
    *rect = PageRect{0, 0, 0, 0};
    GmHandle page = wsGetCurPage(ws);
    if (!page || !pgGetInnerRect(page, rect)) return;
    rect->left += kTextInset;
    rect->top += kTextInset;
    rect->right -= kTextInset;
    rect->bottom -= kTextInset;
}

void edSquareRect(const PageRect* rect, PagePoint farPoint, PagePoint* out)
{
    if (!rect || !out) return;
    const PagePoint first = {rect->left, rect->top};
    const int64_t dx = int64_t(farPoint.x) - first.x, dy = int64_t(farPoint.y) - first.y;
    if (dx == 0 || dy == 0) {
        *out = first;
        return;
    }
    const int64_t side = std::min(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    *out = PagePoint{static_cast<int32_t>(first.x + (dx < 0 ? -side : side)),
                     static_cast<int32_t>(first.y + (dy < 0 ? -side : side))};
}

GmHandle edMakeObj(GmHandle obj, int16_t kind, const PagePoint* pts, int16_t count)
{
    // Point counts are stored as int16: beyond 32,000 points the record
    // would not hold them all.
    if (!pts || count < 2 || count > kEdMaxPoints) return nullptr;
    EdMakeCtx c;
    c.ws = mwGetActiveWs();
    PageDefaults d;
    readDefaults(c, d);
    if (count == 2 && (kind == kObtPolyline || kind == kObtPolygon || kind == kObtPolyHV)) kind = kObtLine;
    c.kind = kind;

    const bool fresh = obj == nullptr;
    int32_t givenLength = 0;
    if (!fresh) {
        GmLock<ObjRec> r(obj);
        if (!r || gmSize(obj) < static_cast<uint32_t>(kObHeaderSize)) return nullptr;
        givenLength = r->length > 0 && r->length <= static_cast<int32_t>(gmSize(obj)) ? r->length : 0;
    }
    c.h = fresh ? gmReAlloc(nullptr, kNewRecordSize) : obj;
    if (!c.h) return nullptr;
    edInitObjHdr(c.ws, c.h, kind);

    std::vector<PagePoint> p(pts, pts + count);
    shapePoints(kind, p);
    rcBoundPts(p.data(), count, &c.rect);
    c.first = p[0];
    c.second = p[1];
    {
        GmLock<ObjRec> r(c.h);
        r->length = kObHeaderSize;
        if (takesPageFill(kind)) r->fillKind = d.fillKind;
        obSetRectLocked(r.get(), &c.rect);
    }

    EdDone result = completeKind(c, p, d, givenLength);
    if (result == EdDone::Ok) result = completeFill(c, d);
    if (result == EdDone::Ok) result = completeLineEnds(c, d);
    if (result == EdDone::Cancelled) {
        gmFree(c.h);
        return nullptr;
    }
    if (result == EdDone::Failed) {
        if (fresh) gmFree(c.h);
        return nullptr;
    }
    obGetRecSize(c.h, 0);
    return c.h;
}

GmHandle obNew131(const PageRect* rect)
{
    if (!rect) return nullptr;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle h = edMakeObj(nullptr, kEdObj131, pts, 2);
    if (!h) return nullptr;
    // The model has no size operation for the type: the record's size is
    // its header and its type data, as made.
    const int32_t size = kObHeaderSize + kEdObj131DataSize;
    GmLock<ObjRec> r(h);
    if (r && r->nameLen == 0 && gmSize(h) >= static_cast<uint32_t>(size)) r->length = size;
    return h;
}
