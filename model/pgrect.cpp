// Page margins and rectangles, and the page's object list.
#include <cstring>
#include "foundation/map.h"
#include "foundation/prn.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pgdata.h"

namespace {
// Empty here also means turned inside out: margins wider than the page
// leave no room, whichever way round.
bool noRoom(const PageRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The page's own rectangle starts at 0, 0, so right and bottom equal width and height. The output
// is zeroed before the lock is tried, which lets callers that ignore the result still calculate
// with defined values.
bool pageRect(GmHandle page, PageRect* out)
{
    rcSet(out, 0, 0, 0, 0);
    PgLock p(page);
    if (!p) return false;
    rcSet(out, 0, 0, p.rec()->width, p.rec()->height);
    return true;
}

// The margins resource as insets; false (all zero) when absent or not of
// its own size.
bool readMargins(GmHandle page, PageRect* out)
{
    rcSet(out, 0, 0, 0, 0);
    PgLock p(page);
    int16_t n;
    const unsigned char* d = p ? p.findRes(kPgResMargins, &n) : nullptr;
    if (!d || n != kPgMarginsSize) return false;
    // The resource size was checked against kPgMarginsSize, and that has to stay equal to sizeof
    // *out for this copy to fill the rectangle exactly.
    memcpy(out, d, sizeof *out);
    return true;
}

// Whether an object's rectangle meets another. A rule has no height (or no
// width) and would never overlap anything; it counts as one unit thick.
bool meets(PageRect r, const PageRect& other)
{
    // A rule from 10, 50 to 200, 50 gets bottom 51 here. The rectangle is passed by value, so the
    // caller's copy keeps its zero height.
    if (r.right == r.left) ++r.right;
    if (r.bottom == r.top) ++r.bottom;
    return rcOverlaps(&r, &other);
}

// Callers may pass null for values they don't need. The outputs run left, right, top, bottom,
// while PageRect stores left, top, right, bottom.
void toInches(const PageRect& r, double* l, double* rt, double* t, double* b)
{
    if (l) *l = unPageToInchX(r.left);
    if (rt) *rt = unPageToInchX(r.right);
    if (t) *t = unPageToInchY(r.top);
    if (b) *b = unPageToInchY(r.bottom);
}
}  // namespace

// Margins stored as four zeros are answered like missing ones; the result is nonzero only when
// some inset is set. The insets are written to out either way.
int pgGetMargins(GmHandle page, PageRect* out)
{
    PageRect m;
    bool present = readMargins(page, &m);
    if (out) *out = m;
    return present && !bufIsZero(&m, sizeof m);
}

int pgGetMarginRect(GmHandle page, PageRect* out)
{
    PageRect m;
    readMargins(page, &m);
    if (out) *out = m;
    return 1;
}

// With a page of 1000 by 800 and margins 50, 40, 60, 70 this gives 50, 40, 940, 730. The result
// tells only whether the page could be read: wide margins can still leave the rectangle inside
// out, so callers test noRoom themselves.
int pgGetInnerRect(GmHandle page, PageRect* out)
{
    PageRect r, m;
    bool ok = pageRect(page, &r);
    readMargins(page, &m);
    if (out) rcSet(out, r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom);
    return ok;
}

// The reverse of pgGetInnerRect: an inner rectangle of 50, 40, 940, 730 on a 1000 by 800 page is
// stored as insets 50, 40, 60, 70. Storing can change the page's handle, so callers must go on
// with the one answered.
GmHandle pgSetInnerRect(GmHandle page, const PageRect* inner)
{
    PageRect r;
    if (!inner || noRoom(*inner) || !pageRect(page, &r)) return page;
    PageRect m = {inner->left - r.left, inner->top - r.top, r.right - inner->right,
                  r.bottom - inner->bottom};
    return pgSetRes(page, kPgResMargins, &m, sizeof m);
}

// Printer offsets that would use up the whole page are ignored and the full page is answered
// instead. The result is 1 even for an unreadable page, whose rectangle is then all zero.
int pgGetPrintableRect(GmHandle page, PageRect* out)
{
    PageRect r;
    pageRect(page, &r);
    RECT off = {};
    prnGetOffsetRect(&off);
    PageRect p = {r.left + off.left, r.top + off.top, r.right - off.right, r.bottom - off.bottom};
    if (out) *out = noRoom(p) ? r : p;
    return 1;
}

bool pgFitsMargins(GmHandle page)
{
    PageRect r;
    return pgGetInnerRect(page, &r) && !noRoom(r);
}

void pgGetRectInch(GmHandle page, double* l, double* r, double* t, double* b)
{
    PageRect rect;
    pageRect(page, &rect);
    toInches(rect, l, r, t, b);
}

void pgGetInnerRectInch(GmHandle page, double* l, double* r, double* t, double* b)
{
    PageRect rect;
    pgGetInnerRect(page, &rect);
    toInches(rect, l, r, t, b);
}

void pgGetMarginsInch(GmHandle page, double* l, double* r, double* t, double* b)
{
    PageRect m;
    readMargins(page, &m);
    toInches(m, l, r, t, b);
}

// The first object's extents start the union, so that the initial zero rectangle takes no part in
// it. A page without objects answers false and zeros.
int pgGetObjBounds(GmHandle page, PageRect* out)
{
    PageRect bounds = {0, 0, 0, 0};
    bool any = false;
    for (GmHandle o = pgGetFirstObj(page); o; o = obGetNext(o)) {
        PageRect r;
        obGetExtents(o, &r);
        if (any)
            rcUnion(&bounds, &bounds, &r);
        else
            bounds = r;
        any = true;
    }
    if (out) *out = bounds;
    return any;
}

// Unlike pgGetObjBounds this takes obGetRect, not the extents, and skips objects that don't meet
// the inner rectangle. An object only partly inside counts with its whole rectangle, unclipped and
// without the unit that meets adds to rules.
int pgGetObjBoundsIn(GmHandle page, PageRect* out)
{
    PageRect inner, bounds = {0, 0, 0, 0};
    bool any = false;
    if (pgGetInnerRect(page, &inner) && !noRoom(inner)) {
        for (GmHandle o = pgGetFirstObj(page); o; o = obGetNext(o)) {
            PageRect r;
            obGetRect(o, &r);
            if (!meets(r, inner)) continue;
            if (any)
                rcUnion(&bounds, &bounds, &r);
            else
                bounds = r;
            any = true;
        }
    }
    if (out) *out = bounds;
    return any;
}

GmHandle pgGetFirstObj(GmHandle page)
{
    PgLock p(page);
    return p ? p.data()->firstObj : nullptr;
}

// The head of the list has no predecessor, so the back link is cleared along with the change of
// head. The page lock is released before the object is touched.
void pgSetFirstObj(GmHandle page, GmHandle obj)
{
    {
        PgLock p(page);
        if (!p) return;
        p.data()->firstObj = obj;
    }
    obSetPrev(obj, nullptr);
}

GmHandle pgGetLastObj(GmHandle page) { return obGetLast(pgGetFirstObj(page)); }

// Both links are cut first, so that neighbours from an earlier list don't come along. The page is
// tested before that, which leaves the object's links as they were when the call is refused.
void pgAppendObj(GmHandle page, GmHandle obj)
{
    if (!obj || !PgLock(page)) return;
    obSetPrev(obj, nullptr);
    obSetNext(obj, nullptr);
    pgAppendList(page, obj);
}

// Whatever hangs behind first is appended with it, so first must be the head of its chain. On an
// empty page the chain becomes the page's list.
void pgAppendList(GmHandle page, GmHandle first)
{
    if (!first || !PgLock(page)) return;
    GmHandle last = pgGetLastObj(page);
    if (last)
        obLink(last, first);
    else
        pgSetFirstObj(page, first);
}
