// 3-D rings, button faces and drop-down marks.
#include "foundation/drw3d.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/rgb.h"

namespace {
// Selects new solid pens one after another; the caller's pen comes back and
// the last pen made is deleted when the guard ends.
class PenSwap {
public:
    explicit PenSwap(HDC dc) : dc_(dc) {}
    ~PenSwap()
    {
        // The caller's pen has to go back first, because a pen must not be deleted while it is
        // selected.
        if (saved_) SelectObject(dc_, saved_);
        if (pen_) DeleteObject(pen_);
    }
    PenSwap(const PenSwap&) = delete;
    PenSwap& operator=(const PenSwap&) = delete;
    // The new pen is selected before the previous one is deleted, for the same reason. If no pen
    // can be made, the one already selected stays in use.
    void use(COLORREF colour, int width = 1)
    {
        HPEN pen = CreatePen(PS_SOLID, width, colour);
        if (!pen) return;
        HGDIOBJ old = SelectObject(dc_, pen);
        // The first pen replaced is the caller's; later ones are this guard's own and must not
        // overwrite it.
        if (!saved_) saved_ = old;
        if (pen_) DeleteObject(pen_);
        pen_ = pen;
    }
private:
    HDC dc_;
    HGDIOBJ saved_ = nullptr;
    HPEN pen_ = nullptr;
};

// Holds a mix mode for its lifetime. SetROP2 answers 0 when it fails, and then there is nothing to
// put back.
class MixMode {
public:
    MixMode(HDC dc, int mode) : dc_(dc), old_(SetROP2(dc, mode)) {}
    ~MixMode() { if (old_) SetROP2(dc_, old_); }
    MixMode(const MixMode&) = delete;
    MixMode& operator=(const MixMode&) = delete;
private:
    HDC dc_;
    int old_;
};

PageRect asPage(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

void topLeftEdge(HDC dc, const PageRect& r)
{
    PagePoint pts[3];
    rcTopLeftEdgePts(&r, pts);
    drwPolyline(dc, pts, 3);
}

void bottomRightEdge(HDC dc, const PageRect& r)
{
    PagePoint pts[3];
    rcBottomRightEdgePts(&r, pts);
    drwPolyline(dc, pts, 3);
}

// Zero and negative depths pass through unchanged, and the ring loop then does not run.
int32_t ringCount(int32_t depth) { return depth > 2 ? 2 : depth; }

// Works on a copy of the rectangle and draws two rings whatever its size. The pen width is one
// device pixel in page units, matching the step between the rings.
void pageRings(HDC dc, const PageRect* r, const COLORREF tl[2], const COLORREF br[2])
{
    if (!r) return;
    PageRect ring = *r;
    int width = dcPixelSize();
    PenSwap pens(dc);
    for (int i = 0; i < 2; ++i) {
        pens.use(tl[i], width);
        topLeftEdge(dc, ring);
        pens.use(br[i], width);
        bottomRightEdge(dc, ring);
        rcGrowPixels(&ring, -1, -1);
    }
}
}  // namespace

void drw3DRings(HDC dc, const RECT* r, int32_t n, const COLORREF* topLeft,
                const COLORREF* bottomRight)
{
    if (!r || !topLeft || !bottomRight) return;
    // The cap protects callers with two colours a side; with one-entry arrays, as in drw3DPairXor,
    // n must be 1.
    if (n > 2) n = 2;
    RECT ring = *r;
    PenSwap pens(dc);
    for (int32_t i = 0; i < n; ++i) {
        pens.use(topLeft[i]);
        topLeftEdge(dc, asPage(ring));
        pens.use(bottomRight[i]);
        bottomRightEdge(dc, asPage(ring));
        // Each pass moves in by one unit on all sides: (0, 0, 50, 20) becomes (1, 1, 49, 19).
        InflateRect(&ring, -1, -1);
    }
}

void drw3DFrame(HDC dc, const RECT* r, int raised, int32_t depth)
{
    COLORREF h = GetSysColor(COLOR_BTNHIGHLIGHT), l = GetSysColor(COLOR_3DLIGHT);
    COLORREF d = GetSysColor(COLOR_3DDKSHADOW), s = GetSysColor(COLOR_BTNSHADOW);
    COLORREF tl[2], br[2];
    if (raised) {
        // A single raised ring has the softer button shadow at the bottom right; the dark shadow
        // is used there when a second ring lies inside it.
        tl[0] = h, tl[1] = l, br[0] = depth == 1 ? s : d, br[1] = s;
    } else {
        tl[0] = d, tl[1] = s, br[0] = h, br[1] = l;
    }
    drw3DRings(dc, r, ringCount(depth), tl, br);
}

void drw3DButton(HDC dc, const RECT* r)
{
    if (!r) return;
    RECT b = *r;
    // A rectangle of (0, 0, 80, 24) is framed as (0, 0, 79, 22).
    b.right -= 1;
    b.bottom -= 2;
    drw3DFrame(dc, &b, 1, 2);
}

// In this mix a pen shows its own colour on a white ground, and a white pen leaves the screen as
// it is. Taking the frame away needs the same rectangle, raised flag and depth as drawing it.
void drw3DFrameXor(HDC dc, const RECT* r, int raised, int32_t depth)
{
    COLORREF tl[2], br[2];
    if (raised) {
        tl[0] = 0xD2D2D2, tl[1] = 0x141414;
        br[0] = depth == 1 ? 0x808080 : 0xFFFFFF, br[1] = 0x808080;
    } else {
        tl[0] = 0x808080, tl[1] = 0x808080, br[0] = 0xD2D2D2, br[1] = 0x141414;
    }
    // The guard must be alive while the rings are drawn; it restores the mix after drw3DRings has
    // put the pen back.
    MixMode mix(dc, R2_NOTXORPEN);
    drw3DRings(dc, r, ringCount(depth), tl, br);
}

// The arrays have one entry each, so the ring count passed on must stay 1.
void drw3DPairXor(HDC dc, const RECT* r, COLORREF colour)
{
    COLORREF tl[1] = {colour}, br[1] = {rgbInvert(colour)};
    MixMode mix(dc, R2_NOTXORPEN);
    drw3DRings(dc, r, 1, tl, br);
}

void drw3DPairXorSoft(HDC dc, const RECT* r, COLORREF colour)
{
    COLORREF tl[1] = {colour}, br[1] = {rgbBlend(rgbInvert(colour), 0xFFFFFF, 3, 1)};
    MixMode mix(dc, R2_NOTXORPEN);
    drw3DRings(dc, r, 1, tl, br);
}

// Uses fixed colours, not the system ones, so the look does not follow the user's colour scheme.
void drw3DRaisedPage(HDC dc, const PageRect* r)
{
    const COLORREF tl[2] = {0xFFFFFF, 0xD7D7D7}, br[2] = {0x000000, 0x808080};
    pageRings(dc, r, tl, br);
}

void drw3DSunkenPage(HDC dc, const PageRect* r)
{
    const COLORREF tl[2] = {0x808080, 0x808080}, br[2] = {0xFFFFFF, 0xD7D7D7};
    pageRings(dc, r, tl, br);
}

// No minimum size is kept: a width of 4 ends with left 2 units beyond right.
void rcShrink3(RECT* r)
{
    if (!r) return;
    r->left += 3;
    r->top += 3;
    r->right -= 3;
    r->bottom -= 3;
}

void drwDropButton(HDC dc, const RECT* r, int32_t arrowWidth, int32_t arrowHeight)
{
    if (!r) return;
    RECT face = *r;
    // FillRect stops short of the bottom coordinate, so one more row is added to fill it.
    face.bottom += 1;
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    {
        // The inner scope gives the caller's pen back before the arrow is drawn, since
        // drwDropArrow uses whichever pen is selected.
        PenSwap pens(dc);
        RECT edge = *r;
        pens.use(GetSysColor(COLOR_3DDKSHADOW));
        bottomRightEdge(dc, asPage(edge));
        // The highlight goes on the inner ring, so the outer top and left stay in the face colour.
        InflateRect(&edge, -1, -1);
        pens.use(GetSysColor(COLOR_BTNSHADOW));
        bottomRightEdge(dc, asPage(edge));
        pens.use(GetSysColor(COLOR_BTNHIGHLIGHT));
        topLeftEdge(dc, asPage(edge));
    }
    drwDropArrow(dc, r, arrowWidth, arrowHeight);
}

void drwDropArrow(HDC dc, const RECT* r, int32_t w, int32_t h)
{
    if (!r) return;
    // Here h serves to centre the mark vertically; the number of rows follows from w. For a
    // rectangle 20 wide and w = 7 the first row runs from 7 to 14, and with the end point left out
    // the rows are 7, 5, 3 and 1 pixels.
    int32_t x0 = (r->left + r->right - w) / 2 + 1;
    int32_t x1 = x0 + w;
    int32_t y = (r->top + r->bottom - h) / 2;
    while (x1 > x0) {
        drwLineXY(dc, x0, y, x1, y);
        x0 += 1;
        x1 -= 1;
        y += 1;
    }
    // An even width makes the two ends meet, where a line would draw nothing: w = 8 gives rows of
    // 8, 6, 4 and 2, then this pixel.
    if (x0 == x1) SetPixel(dc, x0, y, 0x000000);
}

void drwDropMark(HDC dc, POINT p, int32_t n, COLORREF colour, int16_t kind)
{
    if (kind != 1 || n < 0) return;
    // With n = 2 there are five rows of 9, 7, 5, 3 and 1 pixels centred on p.x; n = 0 sets the
    // single pixel p.
    for (int32_t r = 0; r <= 2 * n; ++r) {
        int32_t y = p.y - n + r;
        for (int32_t x = p.x - 2 * n + r; x <= p.x + 2 * n - r; ++x) SetPixel(dc, x, y, colour);
    }
}
