// Type data of new grids, cubes, dimension spans and type-55 objects; the
// gradient and line-end appliers.
#include "editing/kinddata.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "foundation/drw.h"
#include "graphics/grlnend.h"
#include "graphics/grgrid.h"
#include "graphics/grfdraw.h"
#include "graphics/grratspan.h"
#include "model/obdata.h"
#include "model/obfill.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"

namespace {
// The record made ready for type data of n bytes: a given one grown (its
// header and name kept), or a new zero-filled one with unit scales. The type
// is set, the length covers header, name and the zeroed data. None when
// memory runs out; a given record is then left as it was.
GmHandle readyFor(GmHandle rec, int16_t type, int32_t n)
{
    const bool fresh = rec == nullptr;
    int32_t nameLen = 0;
    if (!fresh) {
        GmLock<ObjRec> r(rec);
        if (!r) return nullptr;
        nameLen = r->nameLen;
    }
    const int32_t size = kObHeaderSize + nameLen + n;
    GmHandle h = fresh ? gmReAlloc(nullptr, size) : obReAlloc(rec, size);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    if (fresh) r->xScale = r->yScale = kObScaleOne;
    r->type = type;
    r->length = size;
    memset(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + nameLen, 0, static_cast<size_t>(n));
    return h;
}

unsigned char* dataOf(ObjRec* r) { return reinterpret_cast<unsigned char*>(r) + kObHeaderSize + r->nameLen; }

GmHandle initGrid(GmHandle rec, const PagePoint* pts, int16_t columns, int16_t rows, int16_t type)
{
    if (!pts) return nullptr;
    PageRect b;
    rcBoundPts(pts, 2, &b);
    GmHandle h = readyFor(rec, type, kGrdDataSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        obSetRectLocked(r.get(), &b);
        GridData g = {};
        g.width = r->width;
        g.height = r->height;
        g.columns = columns;
        g.rows = rows;
        memcpy(dataOf(r.get()), &g, sizeof g);
    }
    if (columns > 0 && rows > 0) {
        PageRect snapped;
        grdSnapSize(&snapped, h);
    }
    return h;
}

// Every record of the tree in order: the object, then the trees of its
// child, its next sibling and its attached object. The walk keeps its own
// stack, so a long sibling chain costs no depth; nesting stops at the
// model's depth limit. The visit answers true to stop.
template <class Visit>
bool walkTree(GmHandle h, Visit visit)
{
    struct Item {
        GmHandle h;
        int depth;
    };
    std::vector<Item> stack;
    if (h) stack.push_back({h, 0});
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        if (visit(it.h)) return true;
        GmHandle child, sibling, attached;
        {
            GmLock<ObjRec> r(it.h);
            if (!r) continue;
            child = r->firstChild;
            sibling = r->nextSibling;
            attached = r->attached;
        }
        const bool deeper = it.depth + 1 < kObMaxTreeDepth;
        if (attached && deeper) stack.push_back({attached, it.depth + 1});
        if (sibling) stack.push_back({sibling, it.depth});
        if (child && deeper) stack.push_back({child, it.depth + 1});
    }
    return false;
}

// The gradient as it is stored in an object of the kind and size.
FillGradient fitGradient(const FillGradient& t, int32_t width, int32_t height)
{
    FillGradient g = t;
    if (t.vectorX == 0 && t.vectorY == 0) {
        g.vectorX = width / 2;
        g.vectorY = height / 2;
        // Circular and square gradients are as large both ways.
        if (t.kind == 2 || t.kind == 4) g.vectorX = g.vectorY = std::max(g.vectorX, g.vectorY);
    } else {
        g.vectorX = static_cast<int32_t>(static_cast<int64_t>(t.vectorX) * width / 100);
        g.vectorY = static_cast<int32_t>(static_cast<int64_t>(t.vectorY) * height / 100);
    }
    return g;
}
}  // namespace

// ---- grids ----

bool grdFits(GmHandle obj, int32_t columns, int32_t rows)
{
    GmLock<ObjRec> r(obj);
    if (!r) return false;
    return static_cast<int64_t>(r->width) >= int64_t(kGrdMinCell) * columns &&
           static_cast<int64_t>(r->height) >= int64_t(kGrdMinCell) * rows;
}

GmHandle grdInitData(GmHandle rec, const PagePoint* pts, int16_t columns, int16_t rows)
{
    return initGrid(rec, pts, columns, rows, kObtGrid);
}

GmHandle grdInitRows(GmHandle rec, const PagePoint* pts, int16_t rows)
{
    return initGrid(rec, pts, 1, rows, kObtGridPart1);
}

GmHandle grdInitCols(GmHandle rec, const PagePoint* pts, int16_t columns)
{
    return initGrid(rec, pts, columns, 1, kObtGridPart2);
}

// ---- cubes ----

void cubeOutline(const PageRect* rect, PagePoint out[kCubePoints])
{
    const int32_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    const int32_t d = std::min(r - l, b - t) / 4;
    const PagePoint p[kCubePoints] = {{l, t + d}, {l + d, t}, {r, t}, {r, b - d}, {r - d, b}, {l, b}};
    memcpy(out, p, sizeof p);
}

GmHandle cubeInitData(GmHandle rec, const PageRect* rect)
{
    if (!rect) return nullptr;
    PageRect n;
    rcFromTwoPts(PagePoint{rect->left, rect->top}, PagePoint{rect->right, rect->bottom}, &n);
    PagePoint p[kCubePoints];
    cubeOutline(&n, p);
    GmHandle h = readyFor(rec, kObtCube, 2 + 8 * kCubePoints);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    obSetRectLocked(r.get(), &n);
    unsigned char* d = dataOf(r.get());
    const int16_t count = kCubePoints;
    memcpy(d, &count, 2);
    for (int i = 0; i < kCubePoints; ++i) {
        PagePoint q = {p[i].x - r->cx, p[i].y - r->cy};
        memcpy(d + 2 + 8 * i, &q, sizeof q);
    }
    return h;
}

void cubeDraw(HDC dc, const PageRect* rect)
{
    if (!dc || !rect) return;
    PageRect n;
    rcFromTwoPts(PagePoint{rect->left, rect->top}, PagePoint{rect->right, rect->bottom}, &n);
    PagePoint p[kCubePoints];
    cubeOutline(&n, p);
    drwPolygon(dc, p, kCubePoints);
    const PagePoint inner = {p[0].x + p[2].x - p[1].x, p[0].y + p[2].y - p[1].y};
    drwLinePts(dc, inner, p[0]);
    drwLinePts(dc, inner, p[2]);
    drwLinePts(dc, inner, p[4]);
}

// ---- dimension spans and type 55 ----

// The span data is 32 bytes: the point list (2 + 16), e1, e2, the mark kind
// and the mark size add up to that, and page files store 32 bytes, so a
// record of header + 34 would hold two bytes nothing accounts for.
GmHandle dimInitData(GmHandle rec, const PagePoint* pts, int16_t markKind, int32_t size)
{
    if (!pts) return nullptr;
    const bool fresh = rec == nullptr;
    GmHandle h = readyFor(rec, kObtDimensionSpan, kDimDataSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        if (fresh) {
            PageRect b;
            rcBoundPts(pts, 2, &b);
            obSetRectLocked(r.get(), &b);
        }
        DimSpanData d = {};
        d.count = 2;
        d.p0 = PagePoint{pts[0].x - r->cx, pts[0].y - r->cy};
        d.p1 = PagePoint{pts[1].x - r->cx, pts[1].y - r->cy};
        d.extA = d.extB = d.endSize = size;
        d.endKind = markKind ? markKind : static_cast<int16_t>(kDimDefaultMark);
        memcpy(dataOf(r.get()), &d, sizeof d);
    }
    PageRect b;
    dimCalcRect(&b, h);
    return h;
}

GmHandle obj55InitData(GmHandle rec, const PageRect* rect, const LOGFONTA* font)
{
    if (!rect || !font) return nullptr;
    GmHandle h = readyFor(rec, kObtMarkRect, kObj55DataSize);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    Obj55Data d = {};
    d.size = kObj55DataSize;
    d.points = static_cast<int16_t>(std::abs(static_cast<int64_t>(font->lfHeight)) / 20);
    memcpy(d.face, font->lfFaceName, sizeof d.face);
    d.face[sizeof d.face - 1] = 0;
    memcpy(dataOf(r.get()), &d, sizeof d);
    obSetRectLocked(r.get(), rect);
    return h;
}

// ---- gradient fills ----

int gptApplyTemplate(GmHandle obj, const FillGradient* tmpl)
{
    if (!tmpl || !obIsWellFormed(obj) || !obIsClosedShape(obGetType(obj))) return 0;
    int32_t oldLength;
    {
        GmLock<ObjRec> r(obj);
        oldLength = r->length;
    }
    if (!obReAlloc(obj, oldLength + static_cast<int32_t>(sizeof(FillGradient)))) return -1;
    GmLock<ObjRec> r(obj);
    const uint8_t oldKind = r->fillKind;
    r->fillKind = kFillGradient;
    r->length = oldLength + static_cast<int32_t>(sizeof(FillGradient));
    unsigned char* place = obGetFillRec(r.get());
    if (!place) {
        // A record whose fill place cannot be found (a damaged count) stays.
        r->fillKind = oldKind;
        r->length = oldLength;
        return 0;
    }
    r->length = static_cast<int32_t>(place - reinterpret_cast<unsigned char*>(r.get())) +
                static_cast<int32_t>(sizeof(FillGradient));
    const FillGradient g = fitGradient(*tmpl, r->width, r->height);
    const bool changed = oldKind != kFillGradient || memcmp(place, &g, sizeof g) != 0;
    memcpy(place, &g, sizeof g);
    return changed ? 1 : 0;
}

bool gptApplyTree(GmHandle obj, const FillGradient* tmpl)
{
    bool ok = true;
    walkTree(obj, [&](GmHandle h) {
        if (gptApplyTemplate(h, tmpl) < 0) ok = false;
        return false;
    });
    return ok;
}

bool gptSetRecord(GmHandle obj, const FillGradient* g)
{
    if (!g || !obIsWellFormed(obj)) return false;
    GmLock<ObjRec> r(obj);
    const uint8_t oldKind = r->fillKind;
    r->fillKind = kFillGradient;
    unsigned char* place = obGetFillRec(r.get());
    if (!place) {
        r->fillKind = oldKind;
        return false;
    }
    memcpy(place, g, sizeof *g);
    return true;
}

// ---- line ends ----

GmHandle lnApplyEnds(GmHandle obj, int16_t startKind, int32_t startSize, int16_t endKind, int32_t endSize)
{
    if (!obIsWellFormed(obj) || !obIsLineType(obGetType(obj))) return obj;
    int32_t at;
    {
        GmLock<ObjRec> r(obj);
        const int16_t n = obDataI16(r.get(), 0, -1);
        if (n < 0) return obj;
        at = kObHeaderSize + r->nameLen + 2 + 8 * static_cast<int32_t>(n);
        // Points beyond the record come from a damaged count: nothing to end.
        if (at > r->length) return obj;
    }
    const int32_t need = at + 2 * kLineEndRecSize;
    if (!obReAlloc(obj, need)) return nullptr;
    {
        GmLock<ObjRec> r(obj);
        r->flags |= kObfLineEndAtStart | kObfLineEndAtEnd;
        r->length = need;
        unsigned char* p = reinterpret_cast<unsigned char*>(r.get()) + at;
        const LineEndRec ends[2] = {{startKind, startSize}, {endKind, endSize}};
        memcpy(p, ends, sizeof ends);
    }
    obGetRecSize(obj, 0);
    return obj;
}

GmHandle lnApplyEndsTree(GmHandle obj, int16_t startKind, int32_t startSize, int16_t endKind, int32_t endSize)
{
    // Handles are stable: a grown record stays linked where it was.
    bool ok = true;
    walkTree(obj, [&](GmHandle h) {
        if (!lnApplyEnds(h, startKind, startSize, endKind, endSize)) ok = false;
        return false;
    });
    return ok ? obj : nullptr;
}

bool lnFindEnds(GmHandle obj, int16_t* startKind, int16_t* startSize, int16_t* endKind, int16_t* endSize)
{
    LineEndRec start = {0, 0}, end = {0, 0};
    const bool found = walkTree(obj, [&](GmHandle h) {
        GmLock<ObjRec> r(h);
        if (!r || !obIsLineType(r->type)) return false;
        if (const LineEndRec* s = plnGetStartLineEnd(r.get())) memcpy(&start, s, sizeof start);
        if (const LineEndRec* e = plnGetLastLineEnd(r.get())) memcpy(&end, e, sizeof end);
        return true;
    });
    if (startKind) *startKind = start.kind;
    if (startSize) *startSize = static_cast<int16_t>(start.size & 0xFFFF);
    if (endKind) *endKind = end.kind;
    if (endSize) *endSize = static_cast<int16_t>(end.size & 0xFFFF);
    return found;
}
