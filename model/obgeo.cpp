// Corners, extents, repaint rectangles and recomputed rectangles.
#include "model/obgeo.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/objtree.h"
#include "model/shadow.h"
#include "model/obkind.h"
#include "foundation/app.h"
#include "foundation/mwfont.h"
#include "foundation/map.h"
#include "foundation/txt.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The frame style word of the field kinds that draw a frame, or -1.
int32_t frameStyleOffset(int16_t type)
{
    // Answers a byte offset into the type data, for obDataI16. The miss value is -1 because
    // obGetExtentsLocked takes every offset from 0 up as real.
    switch (type) {
    case kObtText: return 76;
    case kObtEntry: case kObtListField: case kObtSimpleField: case kObtEquationField: return 2;
    case kObtCounter: return 10;
    case kObtEntryReference: return 8;
    case kObtLabel: return 62;
    default: return -1;
    }
}

// Joins the caption of a named field or an entry reference's display text
// to out; the text is laid out from r, the object's extents.
void addCaption(HDC dc, ObjRec* r, const PageRect& extents, PageRect* out)
{
    char text[256] = "";
    int16_t flags = 0;
    switch (r->type) {
    case kObtButton: case kObtCheckbox: case kObtRadioButton: case kObtGroupBox:
        return;
    case kObtEntryReference: {
        auto caption = obKindSlot(r->type, &ObKindOps::captionText);
        if (!caption || !caption(r, text, &flags)) return;
        break;
    }
    case kObtEntry: case kObtListField: case kObtEquationField: case kObtCounter:
        if (r->nameLen == 0) return;
        memcpy(text, reinterpret_cast<const char*>(r) + kObHeaderSize, r->nameLen);
        text[kObMaxNameLen - 1] = 0;
        flags = obDataI16(r, 0);
        break;
    default:
        return;
    }
    if (!text[0]) return;
    HFONT font = mwCreateDefaultFont();
    if (!font) return;
    HWND frame = nullptr;
    // A context fetched here is also released here; one passed in stays with the caller. frame is
    // needed again for that release.
    HDC use = dc;
    if (!use) {
        frame = mwGetFrame();
        use = dcGetPage(frame);
    }
    if (use) {
        // Measured in a copy, so the caption is joined to out and can only enlarge it.
        PageRect box = extents;
        obMeasureText(use, &box, text, static_cast<int16_t>(lstrlenA(text)), font, flags);
        rcUnion(out, out, &box);
    }
    if (use && !dc) ReleaseDC(frame, use);
    DeleteObject(font);
}
// Members before their group: the children's trees of the whole sibling
// chain, then the chain from its last object back to h, whose rectangle
// lands in out.
void recalcTree(GmHandle h, PageRect* out, int depth)
{
    *out = PageRect{0, 0, 0, 0};
    // Stops at the nesting limit; out is already the empty rectangle by then.
    if (!h || depth >= kObMaxTreeDepth) return;
    std::vector<GmHandle> chain;
    // The cap of 65536 ends the walk even if the sibling links form a loop.
    for (GmHandle s = h; s && chain.size() < 65536; s = obGetNextSibling(s)) chain.push_back(s);
    PageRect scratch;
    // All members below the chain are recomputed first, since a group's rectangle is built from
    // what its members have stored.
    for (GmHandle s : chain) {
        GmHandle child = obGetFirstChild(s);
        if (child) recalcTree(child, &scratch, depth + 1);
    }
    // The test runs before the decrement, so index 0 is left out: a chain of three does 2, then 1.
    // h follows on its own, with its result going to out.
    for (size_t i = chain.size(); i-- > 1;) obRecalcRectByType(&scratch, chain[i]);
    obRecalcRectByType(out, h);
}
}  // namespace

int32_t obFrameStyleWidth(int16_t style)
{
    if ((style & 0xFF) == 0) return 0;
    switch ((style >> 8) & 0xF) {
    case 0: return 5;
    case 1: return 15;
    case 2: return 20;
    case 3: return 40;
    default: return 0;
    }
}

void obGetTopLeft(GmHandle h, PagePoint* out)
{
    PageRect r;
    obGetRect(h, &r);
    if (out) *out = PagePoint{r.left, r.top};
}

void obGetDevTopLeft(const ObjRec* r, PagePoint* out)
{
    if (!out) return;
    PageRect rect;
    obGetRectLocked(r, &rect);
    out->x = dcPageToDevX(rect.left);
    out->y = dcPageToDevY(rect.top);
}

int obListBounds(GmHandle first, PageRect* out)
{
    if (!first || !out) return 0;
    PageRect u;
    obGetRect(first, &u);
    for (GmHandle s = obGetNext(first); s; s = obGetNext(s)) {
        PageRect r;
        obGetRect(s, &r);
        rcUnion(&u, &u, &r);
    }
    *out = u;
    return 1;
}

void obApplyScaleRect(const ObjRec* r, PageRect* rect)
{
    // Scales the coordinates themselves, so the rectangle moves relative to the origin as well as
    // changing size. The product is formed in 64 bits because a page coordinate times the scale
    // can exceed 32; the division drops the fraction. With xScale 32768, a left of 200 becomes
    // 100.
    if (!r || !rect) return;
    if (r->xScale != kObScaleOne) {
        rect->left = static_cast<int32_t>(static_cast<int64_t>(rect->left) * r->xScale / 65535);
        rect->right = static_cast<int32_t>(static_cast<int64_t>(rect->right) * r->xScale / 65535);
    }
    if (r->yScale != kObScaleOne) {
        rect->top = static_cast<int32_t>(static_cast<int64_t>(rect->top) * r->yScale / 65535);
        rect->bottom = static_cast<int32_t>(static_cast<int64_t>(rect->bottom) * r->yScale / 65535);
    }
}

void obSquareAround(GmHandle h, PageRect* out)
{
    if (!out) return;
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    // The longer side decides. An object 100 wide and 40 high centred on (200, 200) gives left and
    // top 150, and right and bottom 250 plus one pixel.
    int32_t side = std::max(obGetWidth(h), obGetHeight(h));
    out->left = c.x - side / 2;
    out->top = c.y - side / 2;
    out->right = out->left + side + dcPixelSize();
    out->bottom = out->top + side + dcPixelSize();
}

// Starts from the stored rectangle and widens it in a fixed order: margin for line or frame, then
// shadow, then line ends. The caller must hold the record locked while this runs.
void obGetExtentsLocked(ObjRec* r, PageRect* out)
{
    if (!out) return;
    *out = PageRect{0, 0, 0, 0};
    if (!r) return;
    obGetRectLocked(r, out);
    int32_t m = 0;
    PageRect ends;
    bool hasEnds = false;
    switch (r->type) {
    case kObtLine: case kObtHLine: case kObtVLine: case kObtPolyline: case kObtPolyHV:
    case kObtBezier:
        hasEnds = obGetLineEndRect(r, &ends);
        // A line straddles its path, so half its width lies outside; rounding up keeps odd widths
        // covered (5 gives 3).
        m = (r->lineWidth + 1) / 2;
        break;
    case kObtSquare: case kObtRectangle: case kObtRoundRect: case kObtCircle: case kObtEllipse:
    case kObtPie: case kObtArc: case kObtDiamond: case kObtPolygon: case kObtClosedCurve:
        m = (r->lineWidth + 1) / 2;
        break;
    default: {
        auto extents = obKindSlot(r->type, &ObKindOps::extents);
        // A kind that answers true has filled out completely, so margin and shadow are not added
        // again. After false, the margin left in m still counts, unless the type has a frame word,
        // which replaces it.
        if (extents && extents(r, out, &m)) return;
        int32_t off = frameStyleOffset(r->type);
        if (off >= 0) m = obFrameStyleWidth(obDataI16(r, off));
        break;
    }
    }
    if (m > 0) rcInflate(out, m, m);
    if (r->flags & kObfShadow) shdExtendRect(out);
    // Joined last, so the line ends' own rectangle gets neither the margin nor the shadow.
    if (hasEnds) rcUnion(out, out, &ends);
}

void obGetExtents(GmHandle h, PageRect* out)
{
    GmLock<ObjRec> r(h);
    obGetExtentsLocked(r.get(), out);
}

bool obGetLineEndRect(ObjRec* r, PageRect* out)
{
    if (!r || !obIsLineType(r->type)) return false;
    auto lineEnds = obKindSlot(r->type, &ObKindOps::lineEnds);
    return lineEnds && lineEnds(r, out);
}

void obGetLineEndSizes(const ObjRec* r, int32_t* startSize, int32_t* endSize)
{
    // Both sizes are cleared first, so every early return reports no line ends.
    if (startSize) *startSize = 0;
    if (endSize) *endSize = 0;
    if (!r || !obIsLineType(r->type) || !(r->flags & (kObfLineEndAtStart | kObfLineEndAtEnd)))
        return;
    int16_t n = obDataI16(r, 0, -1);
    if (n < 0) return;
    // The data holds a 16-bit count, then n entries of 8 bytes, then a 6-byte record for each line
    // end present, its size 2 bytes in. With n = 2 the first record is at 18 and its size at 20;
    // if both ends exist, the end's size is at 26.
    int32_t at = 2 + 8 * n;
    if (r->flags & kObfLineEndAtStart) {
        if (startSize) *startSize = obDataI32(r, at + 2);
        // Steps over the start record even when the caller didn't ask for its size, as the end
        // record follows it.
        at += 6;
    }
    if ((r->flags & kObfLineEndAtEnd) && endSize) *endSize = obDataI32(r, at + 2);
}

int obGetDrawRect(HDC dc, GmHandle h, PageRect* out)
{
    if (!out) return 0;
    *out = PageRect{0, 0, 0, 0};
    if (!h) return 0;
    GmLock<ObjRec> r(h);
    if (!r) return 0;
    obGetExtentsLocked(r.get(), out);
    // Kept before the handle margin is added, because the caption is laid out from the object's
    // extents and not from the enlarged repaint rectangle.
    PageRect extents = *out;
    int32_t hw = 0, hh = 0;
    dcHandleSize(&hw, &hh);
    rcInflate(out, hw, hh);
    int32_t p = dcPixelSize();
    // The extra pixels are uneven: one on the left and bottom, two on the right, none at the top.
    out->left -= p;
    out->right += 2 * p;
    out->bottom += p;
    if (!appIsRuntime()) addCaption(dc, r.get(), extents, out);
    return 1;
}

int obGetDispRect(GmHandle h, PageRect* out) { return obGetDrawRect(nullptr, h, out); }

void obMeasureText(HDC dc, PageRect* rect, const char* text, int16_t length, HFONT font,
                   int16_t flags)
{
    if (!dc || !rect || !text) return;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    txtBoundRect(dc, rect, text, length, flags);
    // The previous font goes back in before returning, as addCaption then deletes its font and GDI
    // objects must not be deleted while selected.
    if (old) SelectObject(dc, old);
}

PageRect* obRecalcRectTree(PageRect* out, GmHandle h)
{
    PageRect scratch;
    // With a null out the tree is still recomputed; only the result is dropped.
    recalcTree(h, out ? out : &scratch, 0);
    return out;
}
