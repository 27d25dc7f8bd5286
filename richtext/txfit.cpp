// Text objects fitted to curves and nodes: straightening and unfitting, the
// fitting onto a curve or the nodes of a shape, and the guide shapes the
// interactive flow lays under a text.
#include "richtext/txfit.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "foundation/map.h"
#include "graphics/grpline.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "richtext/txshared.h"

namespace {

// Both conditions matter: callers use the result of txFormatOf without a further check once this
// has returned true.
bool isText(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r && r->type == kObtText && txFormatOf(r.get());
}

bool isVertical(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    return f && (f->flags & kTxfVertical);
}

int16_t typeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->type : 0;
}

// Bytes 10 and 13 outside codes taken out of the text.
void removeLineEnds(char* s)
{
    // Compacts in place: w never runs ahead of i, and memmove is needed because the two ranges can
    // overlap. Codes are copied whole, so a byte 10 or 13 inside a payload survives.
    int32_t w = 0;
    for (int32_t i = 0; at(s, i);) {
        int32_t n = 1;
        // The minimum of 1 keeps the loop moving, and the byte kept, even if the code length comes
        // back as 0.
        if (at(s, i) == kTxCodeOpen) n = std::max<int32_t>(1, txCodeLen(s + i));
        else if (at(s, i) == kTxObjOpen) n = std::max<int32_t>(1, txObjCodeLen(s + i));
        else if (at(s, i) == kTxSoftEol || at(s, i) == kTxReturn) n = 0;
        if (n == 0) {
            ++i;
            continue;
        }
        memmove(s + w, s + i, n);
        w += n;
        i += n;
    }
    s[w] = 0;
}

// The object's bytes kept so that a fitting failing for want of memory can
// put the object back as it was.
struct Snapshot {
    // The snapshot owns copy and frees it on destruction, so it must not be duplicated. ok() has
    // to be checked before restore() is relied on.
    GmHandle copy = nullptr;
    GmHandle target = nullptr;
    explicit Snapshot(GmHandle h) : copy(gmDup(h)), target(h) {}
    ~Snapshot() { gmFree(copy); }
    bool ok() const { return copy != nullptr; }
    // Written in place when the block is still large enough, so that the
    // restoring itself needs no memory.
    void restore()
    {
        // The size of the copy decides how much is written; a target that has grown since keeps
        // its larger block.
        const uint32_t n = gmSize(copy);
        if (gmSize(target) >= n) {
            GmLock<> d(target);
            GmLock<> s(copy);
            memcpy(d.get(), s.get(), n);
        } else {
            gmCopy(target, copy);
        }
    }
};

// Frees the boxes on each of the many early returns of fitTo.
struct GlyphArray {
    GmHandle h = nullptr;
    int32_t n = 0;
    ~GlyphArray() { gmFree(h); }
};

std::string textOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const char* t = r ? txTextOf(r.get()) : nullptr;
    return t ? std::string(t, txstrlen(t)) : std::string();
}

// Compares the stored text with the wanted one by length first, then by bytes, so a mere common
// beginning does not count as equal.
bool textIs(GmHandle h, const char* want)
{
    GmLock<ObjRec> r(h);
    const char* t = r ? txTextOf(r.get()) : nullptr;
    if (!t || !want) return false;
    const int32_t n = txstrlen(want);
    return txstrlen(t) == n && memcmp(t, want, n) == 0;
}

// Stores the fitted text; false when it could not be stored.
bool storeFitted(HWND window, GmHandle* h, GmHandle text, bool asEx)
{
    if (!text) return false;
    GmHandle out;
    {
        GmLock<char> t(text);
        out = asEx ? txSetTextEx(window, *h, t.get(), kTxKindRich, false, false)
                   : txSetTextOpt(window, *h, t.get(), kTxKindRich, false);
    }
    // A null result keeps the old handle. Success is not judged by the handle but by reading the
    // text back from the object and comparing it with what was to be stored.
    if (out) *h = out;
    GmLock<char> t(text);
    return textIs(*h, t.get());
}

// Hands back the window along with the DC, because ReleaseDC must be given the same window the DC
// was obtained for. Without a window the desktop stands in.
HDC pageDC(HWND window, HWND* owner)
{
    *owner = window ? window : GetDesktopWindow();
    return dcGetPage(*owner);
}

// Chord walks the curve at the natural widths and may run out of path; Arc stretches the advances
// over the whole length; Nodes centres one character on each point.
enum class Placing { Chord, Arc, Nodes };

double pathLength(const PagePoint* p, int16_t n)
{
    // Coordinates are widened to double before subtracting, so distant points cannot overflow.
    double sum = 0;
    for (int16_t i = 1; i < n; ++i) sum += std::hypot(double(p[i].x) - p[i - 1].x, double(p[i].y) - p[i - 1].y);
    return sum;
}

int64_t advanceSum(GmHandle glyphs, int32_t n, bool vertical)
{
    // Summed in 64 bits so that a long text cannot overflow. fitTo uses the result to tell a text
    // without extent from a failed allocation.
    GmLock<TxGlyph> g(glyphs);
    int64_t sum = 0;
    for (int32_t i = 0; g && i < n; ++i)
        sum += vertical ? g.get()[i].bottom - g.get()[i].top : g.get()[i].right - g.get()[i].left;
    return sum;
}

bool hasText(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const char* t = r ? txTextOf(r.get()) : nullptr;
    return t && *t;
}

// Fits the text onto the path. A failure of the input (no text, too short a
// path, no node, nothing placed) leaves the text straightened; a failure for
// want of memory puts the object back as it was, so that nothing is half done.
int fitTo(HWND window, GmHandle* text, GmHandle path, Placing how)
{
    // From here the function returns 0 without having touched the object, up to the straightening
    // below. A Bezier is accepted for the curve placements, a polyline or polygon for the nodes.
    if (!text || !*text || !isText(*text) || !path) return 0;
    const int16_t type = typeOf(path);
    if (how == Placing::Nodes ? (type != kObtPolyline && type != kObtPolygon) : type != kObtBezier) return 0;
    // The snapshot must be taken before txStraighten, which removes the old placement codes and
    // the rotation for good.
    Snapshot before(*text);
    if (!before.ok()) return 0;
    GmHandle h = txStraighten(*text);
    *text = h;
    int16_t count = 0;
    GmHandle points = how == Placing::Nodes ? plnGetPagePoints(path, &count) : bzGetPagePoints(path, &count);
    if (!points) {
        // A shape with enough points whose copy could not be made.
        int16_t stored = 0;
        {
            GmLock<ObjRec> r(path);
            if (r) obPointList(r.get(), &stored);
        }
        // Enough stored points means that the list existed but could not be copied, so the object
        // is put back. Too few is a failure of the input, and the text stays straightened.
        if (stored >= (how == Placing::Nodes ? 1 : 2)) before.restore();
        return 0;
    }
    bool usable;
    {
        GmLock<PagePoint> p(points);
        // A curve needs two points and a length of at least one page unit; for nodes a single
        // point will do.
        usable = how == Placing::Nodes ? count >= 1 : (count >= 2 && pathLength(p.get(), count) >= 1);
    }
    if (!usable) {
        gmFree(points);
        return 0;
    }
    const bool vertical = isVertical(h);
    GlyphArray glyphs;
    {
        HWND owner;
        HDC dc = pageDC(window, &owner);
        glyphs.h = txMeasureGlyphs(dc, h, &glyphs.n);
        if (dc) ReleaseDC(owner, dc);
    }
    if (!glyphs.h || glyphs.n <= 0) {
        gmFree(points);
        // No boxes although there is text points to a failed measurement, so the object is
        // restored; an empty text simply stays straightened.
        if (hasText(h)) before.restore();
        return 0;
    }
    RECT bound = {0, 0, 0, 0}, first = {0, 0, 0, 0};
    int32_t placed = 0;
    if (how == Placing::Nodes) txAlignToPath(h, path);
    {
        GmLock<TxGlyph> g(glyphs.h);
        GmLock<PagePoint> p(points);
        // The straight layout gives the boxes one common height, which the placement then uses for
        // the bounds. It reads the text's rectangle, so it has to run before the text is moved by
        // txAlignToPath below.
        if (how == Placing::Arc) {
            PageRect pr;
            obGetRect(h, &pr);
            const RECT rect = {pr.left, pr.top, pr.right, pr.bottom};
            txLayGlyphsStraight(g.get(), glyphs.n, &rect, vertical);
            placed = txPlaceAlongPath(vertical, g.get(), glyphs.n, p.get(), count, &bound, &first);
        } else if (how == Placing::Chord) {
            placed = txPlaceOnCurve(vertical, g.get(), glyphs.n, p.get(), count, &bound, &first);
        } else {
            placed = txPlaceOnNodes(g.get(), glyphs.n, p.get(), count, &bound, &first);
        }
    }
    gmFree(points);
    if (how != Placing::Nodes) txAlignToPath(h, path);
    // The curve cases have already been aligned here, so a text that is not restored stays
    // straight, moved to the start of the path.
    if (placed <= 0) {
        // The arc-length stops need memory: with boxes that have length, a
        // failed placement is a failed allocation.
        if (how == Placing::Arc && advanceSum(glyphs.h, glyphs.n, vertical) > 0) before.restore();
        return 0;
    }
    // Storing, flagging and placing the node fit is left to txApplyNodeFit, which works on its own
    // copy of the handle; the handle it returns is the one to keep.
    if (how == Placing::Nodes) {
        GmHandle out;
        {
            GmLock<TxGlyph> g(glyphs.h);
            out = txApplyNodeFit(window, h, g.get(), placed, &bound, &first);
        }
        if (!out) {
            before.restore();
            return 0;
        }
        *text = out;
        return 1;
    }
    GmHandle fitted;
    {
        const std::string plain = textOf(h);
        GmLock<TxGlyph> g(glyphs.h);
        // The arc placement writes explicit offsets; the chord placement writes turns alone,
        // without offsets.
        fitted = txBuildFittedText(plain.c_str(), g.get(), placed, how == Placing::Arc);
    }
    const bool stored = storeFitted(window, &h, fitted, false);
    gmFree(fitted);
    if (!stored) {
        before.restore();
        return 0;
    }
    // storeFitted may have replaced h, so the flag and the final placement must use the new
    // handle, and *text receives it.
    txSetCurveFit(h, true);
    *text = txPlaceFitted(h, &bound, &first);
    return 1;
}

} // namespace

// Undoes a fit in stages: placement codes out, line ends and stored breaks out, then a new layout
// without wrapping. Anything but a text object is returned unchanged. The fitted flags are not
// touched here; txUnfit clears them.
GmHandle txStraighten(GmHandle h)
{
    if (!isText(h)) return h;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        r->rotation = 0;
        if (char* t = txTextOf(r.get())) {
            for (int kind : {kTxOrientation, kTxEscapement, kTxFitB, kTxFitA, kTxPos}) txRemoveCodes(t, kind);
            removeLineEnds(t);
            for (int kind : {kTxLineInfo, kTxPageBreak, kTxColBreak}) txRemoveCodes(t, kind);
            // The stored length includes the NUL, so three bytes of text give 4. It must be
            // renewed after the removals and before the size is calculated.
            f->textLen = txstrlen(t) + 1;
            txCalcSizeLocked(r.get());
        }
        f->flags &= ~kTxfWrap;
    }
    // The layout runs after wrapping has been switched off, which is what leaves a single line of
    // free width.
    txRelayout(h, true, true);
    {
        GmLock<ObjRec> r(h);
        r->flags |= kObfNoRotate;
    }
    txSetOrigin(h, nullptr);
    return h;
}

// The wrap flag has to be set after txStraighten, which clears it. The layout that follows may
// return another handle, so the result replaces h.
GmHandle txUnfit(GmHandle h)
{
    if (!isText(h)) return h;
    txSetCurveFit(h, false);
    txSetNodeFit(h, false);
    h = txStraighten(h);
    {
        GmLock<ObjRec> r(h);
        txFormatOf(r.get())->flags |= kTxfWrap;
    }
    h = txRelayoutFit(nullptr, h);
    GmLock<ObjRec> r(h);
    // Lifts the turning ban that txStraighten set, except for vertical text, which keeps it.
    if (!(txFormatOf(r.get())->flags & kTxfVertical)) r->flags &= ~kObfNoRotate;
    return h;
}

// The state is held in two places, kTxfCurve in flags and bit 0 of layoutFlags; both are changed
// together so that they agree.
void txSetCurveFit(GmHandle h, bool on)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    if (!f) return;
    if (on) {
        f->flags |= kTxfCurve;
        f->layoutFlags |= 0x1;
    } else {
        f->flags &= ~kTxfCurve;
        f->layoutFlags &= ~0x1;
    }
}

// Unlike the curve state, this one lives in flags alone.
void txSetNodeFit(GmHandle h, bool on)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    if (!f) return;
    if (on) f->flags |= kTxfNodes;
    else f->flags &= ~kTxfNodes;
}

// Returns a new block of boxes that the caller frees. *count is cleared first, so each failing
// return leaves it at 0.
GmHandle txMeasureGlyphs(HDC dc, GmHandle h, int32_t* count)
{
    if (count) *count = 0;
    if (!isText(h)) return nullptr;
    const int32_t lineH = txObjLineHeight(h);
    int32_t n = 0, width;
    bool vertical;
    GmHandle glyphs;
    {
        GmLock<ObjRec> r(h);
        const char* t = txTextOf(r.get());
        if (!t || !*t) return nullptr;
        TxFmtState st;
        txInitFmtStateObj(r.get(), &st);
        vertical = (txFormatOf(r.get())->flags & kTxfVertical) != 0;
        width = r->width;
        glyphs = txCharBoxes(dc, t, txstrlen(t), &st, &n);
    }
    if (!glyphs) return nullptr;
    {
        GmLock<TxGlyph> g(glyphs);
        for (int32_t i = 0; i < n; ++i) {
            TxGlyph& c = g.get()[i];
            // The boxes arrive laid out along x. For vertical text the axes are swapped, so a box
            // from left 10 to right 22 runs from top 10 to bottom 22, and the object's width
            // becomes the box width.
            if (vertical) {
                std::swap(c.left, c.top);
                std::swap(c.right, c.bottom);
                c.right = c.left + width;
            } else {
                // Horizontal boxes all get the object's line height in place of their measured
                // one.
                c.bottom = c.top + lineH;
            }
        }
    }
    if (count) *count = n;
    return glyphs;
}

// Moves the text so that it starts at the first point of the path. A polygon is refused, and the
// text then stays where it is.
bool txAlignToPath(GmHandle text, GmHandle path)
{
    const int16_t type = typeOf(path);
    if (type != kObtBezier && type != kObtPolyline) return false;
    int16_t count = 0;
    GmHandle pts = plnGetPagePoints(path, &count);
    if (!pts || count <= 0) {
        gmFree(pts);
        return false;
    }
    PagePoint p0;
    {
        GmLock<PagePoint> p(pts);
        p0 = p.get()[0];
    }
    gmFree(pts);
    const bool vertical = isVertical(text);
    GmLock<ObjRec> r(text);
    if (!r) return false;
    PageRect rc;
    obGetRectLocked(r.get(), &rc);
    // Only the text itself moves, not its members.
    r->cx += p0.x - rc.left;
    // Horizontal text puts its bottom-left corner on the point, vertical text its top-left. With
    // left 100, bottom 300 and a point at (40, 250), the centre moves by -60 and -50.
    r->cy += p0.y - (vertical ? rc.top : rc.bottom);
    return true;
}

// Gives the object the rectangle of the placed characters and records where the first one starts,
// relative to the centre.
GmHandle txPlaceFitted(GmHandle h, const RECT* boundIn, const RECT* first)
{
    if (!isText(h) || !boundIn || !first) return h;
    const int32_t descent = txObjDescent(h);
    RECT bound = *boundIn;
    // Room for the descent is added below, and the same descent is subtracted from the origin's y
    // further down.
    bound.bottom += descent;
    const PageRect pr = {bound.left, bound.top, bound.right, bound.bottom};
    obSetRect(h, &pr);
    PagePoint centre;
    // The centre has to be read after obSetRect. For a centre of (100, 50), a first box at left 10
    // and top 30 and a descent of 20, horizontal text gets the origin (-90, -40).
    obGetCenter(h, &centre);
    const PagePoint origin = {(isVertical(h) ? first->right : first->left) - centre.x,
                              first->top - centre.y - descent};
    txSetOrigin(h, &origin);
    txSetTextSize(h, bound.right - bound.left, bound.bottom - bound.top);
    return h;
}

int txFitToCurve(HWND window, GmHandle* text, GmHandle curve) { return fitTo(window, text, curve, Placing::Chord); }
int txFitToCurveFull(HWND window, GmHandle* text, GmHandle curve) { return fitTo(window, text, curve, Placing::Arc); }
int txFitToNodes(HWND window, GmHandle* text, GmHandle shape) { return fitTo(window, text, shape, Placing::Nodes); }

GmHandle txApplyNodeFit(HWND window, GmHandle h, const TxGlyph* g, int32_t placed, const RECT* bound,
                        const RECT* first)
{
    if (!isText(h) || !g || placed <= 0) return nullptr;
    GmHandle fitted;
    {
        const std::string plain = textOf(h);
        // Offsets are always written here: node placement sets all angles to 0, so turns could not
        // carry the positions.
        fitted = txBuildFittedText(plain.c_str(), g, placed, true);
    }
    const bool stored = storeFitted(window, &h, fitted, true);
    gmFree(fitted);
    if (!stored) return nullptr;
    txSetNodeFit(h, true);
    return txPlaceFitted(h, bound, first);
}

void txRelayoutKeepCorner(GmHandle h)
{
    if (!isText(h)) return;
    PageRect before, after;
    obGetRect(h, &before);
    txRelayout(h, true, true);
    obGetRect(h, &after);
    // Horizontal text keeps its top-left corner and vertical text its top-right one. If the right
    // edge of a vertical text went from 500 to 470, the centre moves by +30.
    const bool vertical = isVertical(h);
    GmLock<ObjRec> r(h);
    r->cx += vertical ? before.right - after.right : before.left - after.left;
    r->cy += before.top - after.top;
}

namespace {

// The straight boxes of the text laid in its rectangle; none for no glyph.
GmHandle straightBoxes(HWND window, GmHandle h, int32_t* n)
{
    // The caller frees the result. The DC is released as soon as the measuring is done, before the
    // check for failure.
    HWND owner;
    HDC dc = pageDC(window, &owner);
    GmHandle glyphs = txMeasureGlyphs(dc, h, n);
    if (dc) ReleaseDC(owner, dc);
    if (!glyphs) return nullptr;
    PageRect pr;
    obGetRect(h, &pr);
    RECT rect = {pr.left, pr.top, pr.right, pr.bottom};
    GmLock<TxGlyph> g(glyphs);
    txLayGlyphsStraight(g.get(), *n, &rect, isVertical(h));
    return glyphs;
}

GmHandle guideFrom(const PagePoint* pts, int16_t n, int16_t type)
{
    // The temporary block is freed whether or not the shape could be made.
    GmHandle block = gmFromBytes(pts, n * static_cast<int32_t>(sizeof(PagePoint)));
    if (!block) return nullptr;
    GmHandle shape = plnNewPolyline(block, n);
    gmFree(block);
    if (!shape) return nullptr;
    GmLock<ObjRec> r(shape);
    // The shape is created as a polyline and relabelled here, which is how four points become a
    // Bezier curve.
    r->type = type;
    r->lineColor = 0;
    r->lineStyle = 0;
    r->lineWidth = 1;
    r->flags |= kObfTemporary;   // 0x4000: a guide, not a drawing of the user's
    return shape;
}

} // namespace

GmHandle txMakeBaseCurve(HWND window, GmHandle h)
{
    int32_t n = 0;
    GmHandle glyphs = straightBoxes(window, h, &n);
    if (!glyphs) return nullptr;
    PagePoint a, b;
    {
        GmLock<TxGlyph> g(glyphs);
        const TxGlyph& f = g.get()[0];
        const TxGlyph& l = g.get()[n - 1];
        // The guide follows the left edge from top to bottom for vertical text, and the bottom
        // edge from left to right otherwise.
        if (isVertical(h)) a = {f.left, f.top}, b = {l.left, l.bottom};
        else a = {f.left, f.bottom}, b = {l.right, l.bottom};
    }
    gmFree(glyphs);
    // Inner control points at the thirds keep the curve straight: ends at x 0 and 300 put them at
    // 100 and 200.
    const PagePoint pts[4] = {a,
                              {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
                              {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3},
                              b};
    return guideFrom(pts, 4, kObtBezier);
}

GmHandle txMakeBaseNodes(HWND window, GmHandle h)
{
    int32_t n = 0;
    GmHandle glyphs = straightBoxes(window, h, &n);
    if (!glyphs) return nullptr;
    // The count is passed on as int16_t, so it must stay within that range; characters beyond the
    // cap get no node.
    if (n > 16000) n = 16000;
    const bool vertical = isVertical(h);
    PageRect pr;
    obGetRect(h, &pr);
    std::vector<PagePoint> pts(n);
    {
        GmLock<TxGlyph> g(glyphs);
        // The size across the line starts from the text's rectangle and grows to the largest box.
        int32_t most = vertical ? pr.right - pr.left : pr.bottom - pr.top;
        for (int32_t i = 0; i < n; ++i) {
            const TxGlyph& c = g.get()[i];
            most = std::max(most, vertical ? c.right - c.left : c.bottom - c.top);
        }
        for (int32_t i = 0; i < n; ++i) {
            const TxGlyph& c = g.get()[i];
            // Each node lies in the middle of the character's advance and half of most in from the
            // top, or from the right edge for vertical text. A box from x 10 to 30 with top 0 and
            // most 40 gives (20, 20).
            pts[i] = vertical ? PagePoint{c.right - most / 2, (c.top + c.bottom) / 2}
                              : PagePoint{(c.left + c.right) / 2, c.top + most / 2};
        }
    }
    gmFree(glyphs);
    return guideFrom(pts.data(), static_cast<int16_t>(n), kObtPolyline);
}
