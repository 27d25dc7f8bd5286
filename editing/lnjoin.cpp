// Merge Lines and Connect Lines.
#include "editing/lnjoin.h"
#include <algorithm>
#include "editing/edlinepair.h"
#include "editing/edmake.h"
#include "editing/eppoints.h"
#include "editing/lnconv.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
typedef std::vector<PagePoint> Pts;

// The differences are taken in 64 bits because two 32-bit coordinates far apart would overflow an
// int32_t. The root is left out, since lnJoinNearest just compares the results.
int64_t lnJoinDist2(PagePoint a, PagePoint b)
{
    const int64_t dx = static_cast<int64_t>(a.x) - b.x, dy = static_cast<int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

Pts reversed(Pts p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

Pts shifted(Pts p, int64_t dx, int64_t dy)
{
    for (PagePoint& q : p)
        q = PagePoint{static_cast<int32_t>(q.x + dx), static_cast<int32_t>(q.y + dy)};
    return p;
}

// first, then second; with skipJoint the second's first point (the one that
// landed on the first's last) is left out.
Pts joined(const Pts& first, const Pts& second, bool skipJoint, bool curve)
{
    Pts out(first);
    // When the joint stays in a Bezier list, the two ends are repeated as the control points of a
    // new straight segment. Two lists of 4 points give 4 + 2 + 4 = 10 points, which is 3 * 3 + 1,
    // so the anchor and control rhythm holds.
    if (!skipJoint && curve) {
        out.push_back(first.back());
        out.push_back(second.front());
    }
    out.insert(out.end(), second.begin() + (skipJoint ? 1 : 0), second.end());
    return out;
}

// The member's points in page units: its point list, or an arc's outline
// (already in Bezier form). Empty for a damaged record or a failed copy.
Pts memberPoints(GmHandle obj)
{
    Pts v;
    GmLock<ObjRec> r(obj);
    if (!r) return v;
    if (r->type == kObtArc) {
        int16_t n = 0;
        // The outline block belongs to this function once it is returned, so it is freed below
        // after the copy. Its points are relative to the object's centre, as in a point list,
        // hence the added cx and cy.
        GmHandle block = arcGetOutline(r.get(), &n);
        if (!block) return v;
        {
            GmLock<PagePoint> p(block);
            for (int16_t i = 0; p && i < n; ++i) v.push_back(PagePoint{p.get()[i].x + r->cx, p.get()[i].y + r->cy});
        }
        gmFree(block);
        return v;
    }
    const int64_t need = plnDataNeed(r.get());
    // Header, name and point data must fit within the record's own length before the list is read;
    // a negative need is refused as well. The empty result makes edJoinLines leave the chain
    // alone.
    if (need < 0 || static_cast<int64_t>(kObHeaderSize) + r->nameLen + need > r->length) return v;
    int16_t n = 0;
    const PagePoint* p = obPointList(r.get(), &n);
    for (int16_t i = 0; p && i < n; ++i) v.push_back(PagePoint{p[i].x + r->cx, p[i].y + r->cy});
    return v;
}

// The member drawn above: the smaller top, on equal tops the one further left.
GmHandle upperOf(GmHandle a, GmHandle b)
{
    PageRect ra = {}, rb = {};
    obGetRect(a, &ra);
    obGetRect(b, &rb);
    if (ra.top != rb.top) return ra.top < rb.top ? a : b;
    // When the lefts are equal too, a wins, which is the chain's first member.
    return rb.left < ra.left ? b : a;
}

// Copies layer, line and fill attributes, but neither points nor flags. If either record cannot be
// locked, the line keeps what it was made with.
void takeLook(GmHandle line, GmHandle from)
{
    GmLock<ObjRec> src(from);
    GmLock<ObjRec> dst(line);
    if (!src || !dst) return;
    dst->layer = src->layer;
    dst->lineStyle = src->lineStyle;
    dst->lineWidth = src->lineWidth;
    dst->fillKind = src->fillKind;
    dst->lineColor = src->lineColor;
    dst->fillColor = src->fillColor;
    dst->backColor = src->backColor;
}
}  // namespace

bool edIsLinePair(GmHandle obj) { return obIsLinePair(obj); }

int16_t lnJoinKind(int16_t kindA, int16_t kindB)
{
    const auto is = [&](int16_t k) { return kindA == k || kindB == k; };
    if (is(kObtBezier) || is(kObtArc)) return kObtBezier;
    if (is(kObtPolyHV)) return kObtPolyHV;
    return kObtPolyline;
}

// Both lists must hold at least one point; lnJoinPoints checks this before it calls. The minimum
// is found first and the ends are then tested in tie order. With a = (0,0),(10,0) and b =
// (10,0),(0,0), d2 and d3 are both 0 and the answer is first-last.
LnJoinEnds lnJoinNearest(const Pts& a, const Pts& b)
{
    const int64_t d1 = lnJoinDist2(a.front(), b.front()), d2 = lnJoinDist2(a.front(), b.back());
    const int64_t d3 = lnJoinDist2(a.back(), b.front()), d4 = lnJoinDist2(a.back(), b.back());
    int64_t m = d1 < d2 ? d1 : d2;
    if (d3 <= m) m = d3;
    if (d4 <= m) m = d4;
    if (d2 == m) return kLnJoinFirstLast;
    if (d3 == m) return kLnJoinLastFirst;
    if (d1 == m) return kLnJoinFirstFirst;
    return kLnJoinLastLast;
}

Pts lnCornerBezier(const Pts& pts)
{
    Pts out;
    if (pts.empty()) return out;
    out.reserve(3 * pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const bool end = i == 0 || i + 1 == pts.size();
        // An inner point serves as incoming control point, anchor and outgoing control point,
        // while an end lacks one neighbour. A, B, C becomes A A B B B C C, 7 points.
        out.insert(out.end(), end ? 2 : 3, pts[i]);
    }
    // A single point is both first and last and was put in twice; one copy goes, so that 3n - 2
    // holds for n = 1.
    if (pts.size() == 1) out.pop_back();
    return out;
}

// A keeps its place and direction in all four cases; B is the list that is shifted, reversed or
// put in front. When merging, the shift makes the two joint points equal, so joined can drop one
// of them without changing the line.
Pts lnJoinPoints(const Pts& a, const Pts& b, bool connect, bool curve)
{
    if (a.empty() || b.empty()) return Pts();
    const bool merge = !connect;
    switch (lnJoinNearest(a, b)) {
    case kLnJoinLastFirst: {
        // If a ends at (10,0) and b starts at (12,1), all of b moves by (-2,-1).
        const Pts mb = merge ? shifted(b, static_cast<int64_t>(a.back().x) - b.front().x,
                                       static_cast<int64_t>(a.back().y) - b.front().y)
                             : b;
        return joined(a, mb, merge, curve);
    }
    case kLnJoinFirstFirst: {
        const Pts mb = merge ? shifted(b, static_cast<int64_t>(a.front().x) - b.front().x,
                                       static_cast<int64_t>(a.front().y) - b.front().y)
                             : b;
        // B is reversed so that its first point comes last, next to A's first. A Bezier list stays
        // valid when reversed, because its segments read anchor, control, control, anchor either
        // way.
        return joined(reversed(mb), a, merge, curve);
    }
    case kLnJoinLastLast: {
        const Pts mb = merge ? shifted(b, static_cast<int64_t>(a.back().x) - b.back().x,
                                       static_cast<int64_t>(a.back().y) - b.back().y)
                             : b;
        return joined(a, reversed(mb), merge, curve);
    }
    case kLnJoinFirstLast:
    default: {
        const Pts mb = merge ? shifted(b, static_cast<int64_t>(a.front().x) - b.back().x,
                                       static_cast<int64_t>(a.front().y) - b.back().y)
                             : b;
        return joined(mb, a, merge, curve);
    }
    }
}

// The new line is fully built before the page is touched, so each early return leaves the chain in
// place. After that the order is fixed: record the undo step, replace the chain, make the line
// current.
GmHandle edJoinLines(HWND ws, GmHandle chain, int cmd)
{
    udClear(ws);
    if (!edIsLinePair(chain)) {
        msgBeep();
        return chain;
    }
    GmHandle a = obGetFirstChild(chain);
    GmHandle b = obGetNextSibling(a);
    const int16_t ka = obGetType(a), kb = obGetType(b);
    if (!obIsEditable(ws, chain)) {
        selLockedMessage(ws, "join");
        return chain;
    }
    const int16_t kind = lnJoinKind(ka, kb);
    const bool curve = kind == kObtBezier;
    Pts pa = memberPoints(a), pb = memberPoints(b);
    if (pa.size() < 2 || pb.size() < 2) return chain;
    if (curve) {
        // lnJoinPoints expects both lists in the result's form, so a straight member is converted
        // when the other one is a curve. An arc already arrives as a Bezier outline.
        if (ka != kObtBezier && ka != kObtArc) pa = lnCornerBezier(pa);
        if (kb != kObtBezier && kb != kObtArc) pb = lnCornerBezier(pb);
    }
    const bool connect = cmd == kLnCmdConnect;
    // This must agree with what joined builds: curves of 4 and 4 points give 10 when connected and
    // 7 when merged. The limit is tested here because the size is later narrowed to int16_t.
    const size_t count = connect ? pa.size() + pb.size() + (curve ? 2 : 0) : pa.size() + pb.size() - 1;
    if (count > static_cast<size_t>(kEpMaxPoints)) {
        msgError(ws, kLnTooManyPoints);
        return chain;
    }
    const Pts pts = lnJoinPoints(pa, pb, connect, curve);
    GmHandle line = edMakeObj(nullptr, kind, pts.data(), static_cast<int16_t>(pts.size()));
    if (!line) return chain;
    takeLook(line, upperOf(a, b));
    if (curve) bzCalcRect(nullptr, line);
    // The step keeps the chain with its members; it must be made before the
    // chain leaves the page.
    if (!udRecordDelete(ws, chain)) {
        // The line is not on the page yet and nothing else holds it, so it has to be freed here.
        obFreeTree(line);
        return chain;
    }
    selRedrawObj(ws, chain);
    wsReplaceObj(ws, chain, line);
    selSetCurrentEx(ws, line, true);
    selRedrawObj(ws, line);
    wsSetModified(ws);
    return line;
}
