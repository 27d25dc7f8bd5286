// Arrangements of group members.
#include "editing/grparrange.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "model/obgeo.h"
#include "model/obgroup.h"
#include "model/objgeom.h"
#include "model/objtree.h"

namespace {
// A member count beyond any real group: a damaged sibling chain stops here.
const size_t kMaxMembers = 32767;

// Takes a snapshot of the child handles in sibling order, on which the arrangements then sort and
// move. A null group gives an empty list.
std::vector<GmHandle> arrangeMembersOf(GmHandle group)
{
    std::vector<GmHandle> out;
    for (GmHandle m = group ? obGetFirstChild(group) : nullptr; m && out.size() < kMaxMembers; m = obGetNextSibling(m))
        out.push_back(m);
    return out;
}

PageRect arrangeRectOf(GmHandle h)
{
    PageRect r = {0, 0, 0, 0};
    obGetRect(h, &r);
    return r;
}

// Stable, so members on one line keep their member order.
std::vector<GmHandle> byTop(GmHandle group)
{
    std::vector<GmHandle> v = arrangeMembersOf(group);
    std::stable_sort(v.begin(), v.end(), [](GmHandle a, GmHandle b) { return arrangeRectOf(a).top < arrangeRectOf(b).top; });
    return v;
}

// Sorting by top first and then stably by left leaves equal left edges in top order. Members at
// (left, top) (50, 80), (10, 90) and (50, 20) come out as (10, 90), (50, 20), (50, 80).
std::vector<GmHandle> byLeft(GmHandle group)
{
    std::vector<GmHandle> v = byTop(group);
    std::stable_sort(v.begin(), v.end(), [](GmHandle a, GmHandle b) { return arrangeRectOf(a).left < arrangeRectOf(b).left; });
    return v;
}

// A zero offset is not passed on and answers false, so the callers report only real moves.
bool arrangeMoveBy(GmHandle member, int32_t dx, int32_t dy)
{
    if (!dx && !dy) return false;
    obOffsetAlone(member, dx, dy);
    return true;
}

bool moveTopLeftTo(GmHandle member, int32_t x, int32_t y)
{
    const PageRect r = arrangeRectOf(member);
    return arrangeMoveBy(member, x - r.left, y - r.top);
}

bool moveCentreTo(GmHandle member, PagePoint p)
{
    PagePoint c = {0, 0};
    obGetCenter(member, &c);
    return arrangeMoveBy(member, p.x - c.x, p.y - c.y);
}

// Refits the group even when no member moved; the result still speaks of the members only.
bool arrangeFinish(GmHandle group, bool moved)
{
    grpFitRect(group);
    return moved;
}
}  // namespace

int32_t grpCountMembers(GmHandle group) { return static_cast<int32_t>(arrangeMembersOf(group).size()); }

void grpFitRect(GmHandle group)
{
    if (group) obGetGroupRect(nullptr, group);
}

bool grpMembersBounds(GmHandle group, PageRect* rect)
{
    PageRect b = {0, 0, 0, 0};
    const std::vector<GmHandle> v = arrangeMembersOf(group);
    for (size_t i = 0; i < v.size(); ++i) {
        const PageRect r = arrangeRectOf(v[i]);
        // The first member seeds the union. Starting from the zero rectangle would draw the page
        // origin in: a single member at left 100 would give left 0.
        if (i == 0) {
            b = r;
            continue;
        }
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    if (rect) *rect = b;
    return !v.empty();
}

// Point i belongs to member i in sibling order. grpMoveToCentres pairs them by index alone, so
// members must not be reordered, added or removed in between if each is to get its own centre
// back.
GmHandle grpMemberCentres(GmHandle group)
{
    const std::vector<GmHandle> v = arrangeMembersOf(group);
    if (v.empty()) return nullptr;
    GmHandle block = gmReAlloc(nullptr, static_cast<int32_t>(v.size() * sizeof(PagePoint)));
    GmLock<PagePoint> p(block);
    // Reached when the allocation or the lock fails; the block is given up in both cases.
    if (!p) {
        gmFree(block);
        return nullptr;
    }
    for (size_t i = 0; i < v.size(); ++i) obGetCenter(v[i], &p.get()[i]);
    return block;
}

bool grpMoveToCentres(GmHandle group, GmHandle centres)
{
    std::vector<PagePoint> points;
    {
        GmLock<PagePoint> p(centres);
        // The count comes from the block's size: 40 bytes hold 5 points. They are copied out so
        // that the lock is released before members move.
        const size_t n = p ? gmSize(centres) / sizeof(PagePoint) : 0;
        if (n) points.assign(p.get(), p.get() + n);
    }
    const std::vector<GmHandle> v = arrangeMembersOf(group);
    bool moved = false;
    // The move stands left of the ||. The other way round, the first successful move would
    // short-circuit the rest and leave those members in place. The loops below keep the same
    // order.
    for (size_t i = 0; i < v.size() && i < points.size(); ++i) moved = moveCentreTo(v[i], points[i]) || moved;
    return moved;
}

bool grpStackVertical(GmHandle group, int32_t gap)
{
    const std::vector<GmHandle> v = byTop(group);
    bool moved = false;
    for (size_t i = 1; i < v.size(); ++i) {
        // The previous rectangle is read again after its own move, so the stack builds on new
        // positions. With gap 10 and a first bottom of 100, a second member at top 300 and 50 high
        // moves by -190 to 110, and the third goes to 170.
        const PageRect prev = arrangeRectOf(v[i - 1]), r = arrangeRectOf(v[i]);
        moved = arrangeMoveBy(v[i], 0, prev.bottom + gap - r.top) || moved;
    }
    return arrangeFinish(group, moved);
}

// The order is still by tops, not by left edges: the topmost member stays put and the next one
// down goes to its right.
bool grpStackHorizontal(GmHandle group, int32_t gap)
{
    const std::vector<GmHandle> v = byTop(group);
    bool moved = false;
    for (size_t i = 1; i < v.size(); ++i) {
        const PageRect prev = arrangeRectOf(v[i - 1]), r = arrangeRectOf(v[i]);
        moved = arrangeMoveBy(v[i], prev.right + gap - r.left, 0) || moved;
    }
    return arrangeFinish(group, moved);
}

bool grpRow(GmHandle group, int32_t step)
{
    // Read before the first move, so that all members are placed from one fixed corner. The step
    // runs from left edge to left edge whatever the widths: left 100 and step 60 give 100, 160,
    // 220.
    const PageRect g = arrangeRectOf(group);
    const std::vector<GmHandle> v = byLeft(group);
    bool moved = false;
    for (size_t i = 0; i < v.size(); ++i)
        moved = moveTopLeftTo(v[i], g.left + static_cast<int32_t>(i) * step, g.top) || moved;
    return arrangeFinish(group, moved);
}

bool grpColumn(GmHandle group, int32_t step)
{
    const PageRect g = arrangeRectOf(group);
    const std::vector<GmHandle> v = byTop(group);
    bool moved = false;
    for (size_t i = 0; i < v.size(); ++i)
        moved = moveTopLeftTo(v[i], g.left, g.top + static_cast<int32_t>(i) * step) || moved;
    return arrangeFinish(group, moved);
}

bool grpGrid(GmHandle group, int32_t perRow, int32_t perColumn, int32_t stepX, int32_t stepY)
{
    // Past this test the divisor chosen below is above 0. When both counts are positive, perRow
    // decides.
    if (perRow <= 0 && perColumn <= 0) return false;
    const PageRect g = arrangeRectOf(group);
    const std::vector<GmHandle> v = byLeft(group);
    bool moved = false;
    for (size_t k = 0; k < v.size(); ++k) {
        const int32_t i = static_cast<int32_t>(k);
        // For k = 5, perRow 3 gives column 2, row 1; perRow 0 with perColumn 3 gives column 1, row
        // 2.
        const int32_t col = perRow > 0 ? i % perRow : i / perColumn;
        const int32_t row = perRow > 0 ? i / perRow : i % perColumn;
        moved = moveTopLeftTo(v[k], g.left + col * stepX, g.top + row * stepY) || moved;
    }
    return arrangeFinish(group, moved);
}

// A negative radius is accepted and puts each member on the opposite side of the centre.
bool grpCircle(GmHandle group, const PagePoint* centre, int32_t radius, int32_t startAngle)
{
    if (radius == 0) return false;
    PagePoint c = {0, 0};
    if (centre) c = *centre;
    else obGetCenter(group, &c);
    const std::vector<GmHandle> v = byTop(group);
    const double pi = 3.141592654;
    const double n = static_cast<double>(v.size());
    bool moved = false;
    for (size_t i = 0; i < v.size(); ++i) {
        // Four members with startAngle 450 stand at 45, 135, 225 and 315 degrees. Without members
        // n is 0, but the loop does not run and nothing is divided.
        const double degrees = startAngle / 10.0 + 360.0 / n * static_cast<double>(i);
        const double a = degrees * pi / 180.0;
        // Negating the angle for y turns counter-clockwise upwards, as page y grows downwards.
        // Radius 100 at 45 degrees gives 70.7, cut to an offset of (70, -70).
        const PagePoint p = {c.x + static_cast<int32_t>(std::cos(a) * radius),
                             c.y + static_cast<int32_t>(std::sin(-a) * radius)};
        moved = moveCentreTo(v[i], p) || moved;
    }
    return arrangeFinish(group, moved);
}
