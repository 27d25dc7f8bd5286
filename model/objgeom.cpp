// Rectangles and centre of an object.
#include "model/objgeom.h"

namespace {
// Subtracts in 64 bits and caps the result: edges at -2000000000 and 2000000000 lie 4000000000
// apart and answer 2147483647. The result is never negative, as a stored size requires.
int32_t absDiff(int32_t a, int32_t b)
{
    int64_t d = static_cast<int64_t>(a) - b;
    if (d < 0) d = -d;
    return d > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(d);
}

// The sum is taken in 64 bits so that two large edges cannot overflow.
int32_t mean(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}
}  // namespace

void obSetRectLocked(ObjRec* r, const PageRect* rect)
{
    if (!r || !rect) return;
    r->cx = mean(rect->left, rect->right);
    r->cy = mean(rect->top, rect->bottom);
    r->width = absDiff(rect->right, rect->left);
    r->height = absDiff(rect->bottom, rect->top);
}

void obSetRect(GmHandle h, const PageRect* rect)
{
    GmLock<ObjRec> r(h);
    obSetRectLocked(r.get(), rect);
}

void obGetLocalRect(const ObjRec* r, PageRect* out)
{
    if (!out) return;
    *out = PageRect{0, 0, 0, 0};
    if (!r) return;
    out->left = -r->width / 2;
    out->top = -r->height / 2;
    out->right = out->left + r->width;
    out->bottom = out->top + r->height;
}

// Shifts the local rectangle by the centre. Edges 10 and 15 are stored as centre 12 and width 5,
// and come back as 12 - 2 = 10 and 10 + 5 = 15.
void obGetRectLocked(const ObjRec* r, PageRect* out)
{
    obGetLocalRect(r, out);
    if (!r || !out) return;
    out->left += r->cx;
    out->right += r->cx;
    out->top += r->cy;
    out->bottom += r->cy;
}

void obGetRect(GmHandle h, PageRect* out)
{
    GmLock<ObjRec> r(h);
    obGetRectLocked(r.get(), out);
}

// Leaves out untouched for a missing object, whereas obGetRect answers an all-zero rectangle.
void obGetCenter(GmHandle h, PagePoint* out)
{
    GmLock<ObjRec> r(h);
    if (r && out) *out = PagePoint{r->cx, r->cy};
}

int32_t obGetWidth(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->width : 0;
}

int32_t obGetHeight(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->height : 0;
}
