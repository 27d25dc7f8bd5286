// Composites. Drawing and measuring replay the whole sequence of steps on a
// private deep copy of the base object, so the base never changes; copy k
// carries k steps of every transformation.
#include "graphics/grgroup.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include <cmath>
#include <cstring>

namespace {
// Limit for a copy's centre and size; the first stepped or turned copy beyond it ends the
// sequence.
const int32_t kCoordLimit = 32767;
// Composites nested in composites multiply their copies; deeper ones draw
// and measure their base alone.
const int kMaxNesting = 2;
// Depth of forEachCopy loops now running: a visit may draw a nested composite, which enters
// forEachCopy again.
int g_nesting = 0;

// Each colour byte wraps on its own, without a carry: 0xF0 plus 0x20 gives 0x10, and adding 0xFF
// subtracts one.
int32_t addChannels(int32_t colour, int32_t inc)
{
    uint32_t c = static_cast<uint32_t>(colour), d = static_cast<uint32_t>(inc), out = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) out |= (((c >> shift) + (d >> shift)) & 0xFF) << shift;
    return static_cast<int32_t>(out);
}

void addColours(GmHandle work, const CmpData* d)
{
    GmLock<ObjRec> w(work);
    if (!w) return;
    w->lineColor = addChannels(w->lineColor, d->lineInc);
    w->fillColor = addChannels(w->fillColor, d->fillInc);
    w->backColor = addChannels(w->backColor, d->backInc);
}

bool scaling(const CmpData* d)
{
    return d->scaleX != 0 && d->scaleY != 0 && !(d->scaleX == 1.0f && d->scaleY == 1.0f);
}

double power(double f, int32_t k)
{
    double p = 1;
    for (int32_t i = 0; i < k; ++i) p *= f;
    return p;
}

bool centreInRange(GmHandle h)
{
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    return c.x >= -kCoordLimit && c.x <= kCoordLimit && c.y >= -kCoordLimit && c.y <= kCoordLimit;
}

bool sizeInRange(GmHandle h) { return obGetWidth(h) <= kCoordLimit && obGetHeight(h) <= kCoordLimit; }

void scaleAbout(GmHandle work, const CmpData* d, PagePoint about)
{
    obScaleTree(work, d->scaleX, d->scaleY, about.x, about.y, about.x, about.y);
}

// Takes work on from step k - 1. A return of 0 may leave it recoloured or moved, so it must not be
// drawn afterwards.
int placeStepped(GmHandle base, GmHandle work, const CmpData* d, int32_t k, PagePoint pivot)
{
    const int32_t n = d->count, m = d->rows;
    int64_t dx = 0, dy = 0;
    switch (d->kind) {
    case 0:
        if (k >= n) return 0;
        dx = d->stepX;
        dy = d->stepY;
        break;
    case 2:
        if (n <= 0 || k >= (m <= 0 ? n : static_cast<int64_t>(n) * m)) return 0;
        // A new row goes back over n - 1 columns and on by stepY: with n = 3, copy 3 moves by -2 x
        // stepX.
        if (m <= 0 || k % n != 0) {
            dx = d->stepX;
        } else {
            dx = -static_cast<int64_t>(d->stepX) * (n - 1);
            dy = d->stepY;
        }
        break;
    default:   // 3: around the border of an n x m grid, clockwise
        // A 4 x 3 grid has 10 border cells: copies 1 to 3 go along stepX, 4 and 5 along stepY, 6
        // to 8 back along stepX, and 9 back along stepY.
        if (k >= 2 * (static_cast<int64_t>(n) + m) - 4) return 0;
        if (k < n) dx = d->stepX;
        else if (k < n + m - 1) dy = d->stepY;
        else if (k < 2 * n + m - 2) dx = -static_cast<int64_t>(d->stepX);
        else dy = -static_cast<int64_t>(d->stepY);
        break;
    }
    (void)base;
    addColours(work, d);
    // Bit 0 scales the distances too: stepX 400 with scaleX 0.5 moves copy 1 by 200 and copy 2 by
    // 100 more.
    if (d->flags & 1) {
        dx = geoRound(dx * power(d->scaleX, k));
        dy = geoRound(dy * power(d->scaleY, k));
    }
    // Checked while still 64-bit, since the casts below would cut a larger value.
    if (dx > kCoordLimit * 2 || dx < -kCoordLimit * 2 || dy > kCoordLimit * 2 || dy < -kCoordLimit * 2) return 0;
    obOffset(work, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    if (!centreInRange(work)) return 0;
    if (scaling(d)) {
        PagePoint c = {0, 0};
        obGetCenter(work, &c);
        scaleAbout(work, d, c);
    }
    if (!sizeInRange(work)) return 0;
    obRotateTree(work, pivot, d->rotateStep);
    return 1;
}

// Unlike placeStepped, scales about the base's centre. Kind 5 also moves the copy along the line
// from the pivot through its centre before the turn.
int placeTurned(GmHandle base, GmHandle work, const CmpData* d, int32_t k, PagePoint pivot)
{
    if (k >= d->count) return 0;
    addColours(work, d);
    PagePoint bc = {0, 0};
    obGetCenter(base, &bc);
    if (scaling(d)) scaleAbout(work, d, bc);
    if (!sizeInRange(work)) return 0;
    if (d->kind == 5) {
        double step = d->stepX;
        if (d->flags & 1) step *= power(d->scaleX, k);
        PagePoint c = {0, 0};
        obGetCenter(work, &c);
        int64_t vx = static_cast<int64_t>(c.x) - pivot.x, vy = static_cast<int64_t>(c.y) - pivot.y;
        int64_t dist = geoRound(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy));
        int64_t mx, my;
        // On the pivot there is no direction and dist would divide by zero, so the move goes along
        // x. Otherwise a centre 300, 400 off the pivot is 500 away and a step of 100 moves it 60,
        // 80.
        if (dist == 0) {
            mx = geoRound(step);
            my = 0;
        } else {
            mx = static_cast<int64_t>(step * vx / dist);
            my = static_cast<int64_t>(step * vy / dist);
        }
        if (mx > kCoordLimit * 2 || mx < -kCoordLimit * 2 || my > kCoordLimit * 2 || my < -kCoordLimit * 2) return 0;
        obOffset(work, static_cast<int32_t>(mx), static_cast<int32_t>(my));
        if (!centreInRange(work) || !sizeInRange(work)) return 0;
    }
    obRotateTree(work, pivot, d->rotateStep);
    return 1;
}

int placeMirrored(GmHandle base, GmHandle work, const CmpData* d, int32_t k)
{
    PagePoint c = {0, 0};
    obGetCenter(work, &c);
    switch (d->kind) {
    case 6:
        if (k != 1) return 0;
        // The axis lies half a step off the centre, so stepX 400 puts the image's centre 400 away.
        obFlipHTree(work, static_cast<int32_t>(c.x + d->stepX / 2));
        return 1;
    case 7:
        if (k != 1) return 0;
        obFlipVTree(work, static_cast<int32_t>(c.y + d->stepY / 2));
        return 1;
    default: {
        // Kind 8: the corner rectangle is kept as offsets from the base's
        // centre, so the images follow the composite wherever it moves.
        if (k < 1 || k > 3) return 0;
        PagePoint bc = {0, 0};
        obGetCenter(base, &bc);
        // For this kind pivotX and pivotY hold the left and top edges, stepX and stepY the right
        // and bottom.
        const int32_t left = bc.x + d->pivotX, top = bc.y + d->pivotY;
        const int32_t right = bc.x + d->stepX, bottom = bc.y + d->stepY;
        // Flips add up on the same work: copy 2 undoes copy 1's horizontal flip and mirrors
        // vertically, copy 3 flips horizontally again and so is mirrored both ways.
        if (k == 1) {
            obFlipHTree(work, c.x);
            obMoveTopRightTo(work, PagePoint{right, top});
        } else if (k == 2) {
            obFlipHTree(work, c.x);
            obFlipVTree(work, c.y);
            obMoveBottomLeftTo(work, PagePoint{left, bottom});
        } else {
            obFlipHTree(work, c.x);
            obMoveBottomRightTo(work, PagePoint{right, bottom});
        }
        return 1;
    }
    }
}

// Visits every copy of the composite: the working copy (turned by the
// composite's rotation on a further copy when it has one) at each
// position. False when no working copy could be made.
template <class Visit>
bool forEachCopy(const ObjRec* r, Visit visit)
{
    CmpData d;
    if (!r->attached || !cmpReadData(r, &d)) return false;
    GmHandle work = obCopyTree(r->attached, nullptr);
    if (!work) return false;
    {
        GmLock<ObjRec> w(work);
        w->flags &= ~kObfShadow;
        // Copies cast no shadow of their own; the composite's transparency flag replaces the
        // base's.
        w->flags = (w->flags & ~kObfTransparent) | (r->flags & kObfTransparent);
    }
    const PagePoint centre = {r->cx, r->cy};
    const int32_t limit = g_nesting >= kMaxNesting ? 1 : kCmpMaxCopies;
    ++g_nesting;
    for (int32_t k = 0; k < limit; ++k) {
        // Turned on a throwaway copy, because the next step must start from the unturned work.
        if (r->rotation != 0) {
            GmHandle turned = obCopyTree(work, nullptr);
            if (!turned) break;
            obRotateTree(turned, centre, r->rotation);
            visit(turned);
            obFreeTree(turned);
        } else {
            visit(work);
        }
        // Copy 0 is the base itself, visited before any step.
        if (!cmpPlaceCopy(r->attached, work, &d, k + 1)) break;
    }
    --g_nesting;
    obFreeTree(work);
    return true;
}
}  // namespace

// A size larger than CmpData is accepted and the rest ignored; on failure out stays untouched.
bool cmpReadData(const ObjRec* r, CmpData* out)
{
    if (!r || !out) return false;
    int32_t size = obDataI32(r, 0, -1);
    if (size < static_cast<int32_t>(sizeof(CmpData))) return false;
    const unsigned char* p = obDataAt(r, 0, size);
    if (!p) return false;
    memcpy(out, p, sizeof *out);
    return true;
}

// The 64-bit sum keeps a huge size from wrapping past the check; a size running beyond the present
// length goes to grKeepLength instead.
int32_t cmpCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t size = obDataI32(r, 0, -1);
    if (size < 0 || kObHeaderSize + r->nameLen + static_cast<int64_t>(size) > r->length) return grKeepLength(r);
    r->length = kObHeaderSize + r->nameLen + size;
    return r->length;
}

int32_t cmpUpdateSize(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? cmpCalcSize(r.get()) : 0;
}

// Each call adds one step to work, so k must run 1, 2, 3 in order on the same work. The pivot
// comes from the base, which stays put, so it is the same for each step.
int cmpPlaceCopy(GmHandle base, GmHandle work, const CmpData* d, int32_t k)
{
    if (!base || !work || !d || k < 1) return 0;
    PagePoint pivot = {0, 0};
    obGetCenter(base, &pivot);
    pivot.x += d->pivotX;
    pivot.y += d->pivotY;
    switch (d->kind) {
    case 0: case 2: case 3: return placeStepped(base, work, d, k, pivot);
    case 4: case 5: return placeTurned(base, work, d, k, pivot);
    case 6: case 7: case 8: return placeMirrored(base, work, d, k);
    default: return 0;
    }
}

void cmpDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || !grDrawable(r)) return;
    forEachCopy(r, [&](GmHandle copy) { obDraw(dc, copy); });
}

// Stores the union of the copies' extents in the record even when out is null; cmpScale, cmpRotate
// and flip call it just for that. With no copy to measure, it answers the stored rectangle.
PageRect* cmpCalcRect(PageRect* out, GmHandle h)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (!r) return out;
    bool any = false;
    PageRect u = {0, 0, 0, 0};
    forEachCopy(r.get(), [&](GmHandle copy) {
        PageRect e;
        obGetExtents(copy, &e);
        // Joining the first extent to the zero rectangle would stretch the result to the page
        // origin.
        if (any)
            rcUnion(&u, &u, &e);
        else
            u = e;
        any = true;
    });
    if (!any) {
        obGetRectLocked(r.get(), dst);
        return out;
    }
    // forEachCopy turns about cx, cy, so the rectangle is widened to keep that point in the
    // middle: with cx 100 and copies from 40 to 120, hw is 60 and the result runs from 40 to 160.
    if (r->rotation != 0) {
        int64_t hw = std::max<int64_t>(static_cast<int64_t>(r->cx) - u.left, static_cast<int64_t>(u.right) - r->cx);
        int64_t hh = std::max<int64_t>(static_cast<int64_t>(r->cy) - u.top, static_cast<int64_t>(u.bottom) - r->cy);
        u = PageRect{static_cast<int32_t>(r->cx - hw), static_cast<int32_t>(r->cy - hh),
                     static_cast<int32_t>(r->cx + hw), static_cast<int32_t>(r->cy + hh)};
    }
    obSetRectLocked(r.get(), &u);
    *dst = u;
    return out;
}

// Scales the centre and the stored offsets, not the attached base: going from width 200 to 300
// makes fx 1.5, and a stepX of 400 becomes 600.
void cmpScale(GmHandle h, const PageRect* rect)
{
    if (!rect || rect->right == rect->left || rect->bottom == rect->top) return;
    {
        GmLock<ObjRec> r(h);
        CmpData d;
        if (!r || !cmpReadData(r.get(), &d)) return;
        // A stored size of 0 scales by 1.
        double fx = r->width ? (static_cast<double>(rect->right) - rect->left) / r->width : 1.0;
        double fy = r->height ? (static_cast<double>(rect->bottom) - rect->top) / r->height : 1.0;
        r->cx = static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2);
        r->cy = static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2);
        obDataSetI32(r.get(), offsetof(CmpData, pivotX), geoRound(d.pivotX * fx));
        obDataSetI32(r.get(), offsetof(CmpData, stepX), geoRound(d.stepX * fx));
        obDataSetI32(r.get(), offsetof(CmpData, pivotY), geoRound(d.pivotY * fy));
        obDataSetI32(r.get(), offsetof(CmpData, stepY), geoRound(d.stepY * fy));
    }
    cmpCalcRect(nullptr, h);
}

// Moves the centre round the pivot and adds the angle to rotation; the copies are turned later, in
// forEachCopy.
void cmpRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    if (angle == 0 || !h) return;
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    PagePoint t = c;
    obTurnPoints(&t, 1, pivot, angle);
    obOffsetAlone(h, t.x - c.x, t.y - c.y);
    {
        GmLock<ObjRec> r(h);
        r->rotation = obNormAngle(static_cast<int32_t>(r->rotation) + angle);
    }
    cmpCalcRect(nullptr, h);
}

namespace {
void flip(GmHandle h, bool horizontal)
{
    {
        GmLock<ObjRec> r(h);
        CmpData d;
        if (!r || !cmpReadData(r.get(), &d)) return;
        if (d.kind == 8) {
            // The corner rectangle's edges trade places as they mirror.
            if (horizontal) {
                // Both values come from d, read beforehand, so the swap needs no temporary: edges
                // at -100 and 500 become -500 and 100.
                obDataSetI32(r.get(), offsetof(CmpData, pivotX), -d.stepX);
                obDataSetI32(r.get(), offsetof(CmpData, stepX), -d.pivotX);
            } else {
                obDataSetI32(r.get(), offsetof(CmpData, pivotY), -d.stepY);
                obDataSetI32(r.get(), offsetof(CmpData, stepY), -d.pivotY);
            }
        } else if (horizontal) {
            obDataSetI32(r.get(), offsetof(CmpData, stepX), -d.stepX);
            obDataSetI32(r.get(), offsetof(CmpData, pivotX), -d.pivotX);
        } else {
            obDataSetI32(r.get(), offsetof(CmpData, stepY), -d.stepY);
            obDataSetI32(r.get(), offsetof(CmpData, pivotY), -d.pivotY);
        }
        // A mirror image turns the other way: a step of 150 goes in as 3450.
        obDataSetI16(r.get(), offsetof(CmpData, rotateStep), obNormAngle(3600 - d.rotateStep));
    }
    cmpCalcRect(nullptr, h);
}
}  // namespace

void cmpFlipH(GmHandle h) { flip(h, true); }
void cmpFlipV(GmHandle h) { flip(h, false); }

// Lends r a recoloured, shifted duplicate as its base, draws it through cmpDraw, then puts r back.
// Until the call returns, r does not hold its real values.
void cmpDrawShadow(HDC dc, ObjRec* r, int32_t color, int32_t dx, int32_t dy)
{
    CmpData d;
    if (!dc || !r || !r->attached || !cmpReadData(r, &d)) return;
    GmHandle copy = obDupRecord(r->attached);
    if (!copy) return;
    {
        GmLock<ObjRec> c(copy);
        obClearLinks(c.get());
        c->lineColor = c->fillColor = c->backColor = color;
        if (c->fillKind != kFillNone) c->fillKind = kFillSolid;
        c->flags &= ~(kObfShadow | kObfJoinPairs);
    }
    obOffset(copy, dx, dy);
    GmHandle saved = r->attached;
    unsigned char* data = obDataAt(r, 0, static_cast<int32_t>(sizeof(CmpData)));
    CmpData keep = d;
    d.lineInc = d.fillInc = d.backInc = 0;
    memcpy(data, &d, sizeof d);
    r->attached = copy;
    // The centre moves along with the duplicate because a rotated composite turns its copies about
    // it.
    r->cx += dx;
    r->cy += dy;
    cmpDraw(dc, r);
    r->cx -= dx;
    r->cy -= dy;
    // Restored before the duplicate is freed, or r would point at a freed record.
    r->attached = saved;
    memcpy(data, &keep, sizeof keep);
    obFreeRecord(copy);
}
