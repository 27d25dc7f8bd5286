// Pattern brushes, hatch fills and the fill records of arrows and grids.
#include "graphics/grfill.h"
#include "graphics/grclip.h"
#include "model/obj.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include <cstring>

namespace {
const int32_t kArrowDataSize = 94;
const int32_t kGridFillOffset = 20;

// Only pattern and gradient fills carry a record. The size passed to obDataAt depends on the kind,
// so the kind is checked first.
unsigned char* fillAfter(ObjRec* r, int32_t off)
{
    if (!r || (r->fillKind != kFillPattern && r->fillKind != kFillGradient)) return nullptr;
    return obDataAt(r, off, obFillExtraSize(r->fillKind));
}

// The usable size of a pattern record: its own when the rows fit the 16
// bytes, else the 8 x 8 every record is made with.
void patternSize(const FillPattern* p, int32_t* w, int32_t* h)
{
    *w = p->width;
    *h = p->height;
    // Stored rows are padded to 16 bits: 16 x 8 needs 2 bytes times 8 rows, 16 in all, and fits;
    // 16 x 16 needs 32 and falls back to 8 x 8. The limits on width and height are tested first,
    // so the size calculation cannot overflow.
    if (*w <= 0 || *h <= 0 || *w > 128 || *h > 16 || ptnBitsSizeW(*w, 1, *h) > 16) *w = *h = 8;
}

// Division in C++ cuts towards zero, so negative values need their own branch. For b above zero,
// ceilDiv(-7, 3) is -2 and floorDiv(-7, 3) is -3.
int64_t ceilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The part of the extents the DC can show, in page units; lines outside it
// are never drawn, so a huge (damaged) rectangle costs no more than the
// visible area.
PageRect visiblePart(HDC dc, const PageRect& e)
{
    RECT box;
    // Without a clip box the full extents are used, which costs time but loses no lines.
    if (GetClipBox(dc, &box) == ERROR) return e;
    PageRect v = {box.left, box.top, box.right, box.bottom};
    PageRect out;
    // An inverted rectangle stands for nothing visible; hatchLines returns at once on it.
    if (!rcIntersect(&out, &e, &v)) return PageRect{0, 0, -1, -1};
    return out;
}

// Needs s of at least 1. Lines are counted from the edges of the full extents, not of the visible
// part, so the pattern stays in place when only a piece is repainted. The sums use 64 bits because
// extreme coordinates could overflow 32.
void hatchLines(HDC dc, int kind, int32_t s, const PageRect& e, const PageRect& vis)
{
    if (vis.right < vis.left || vis.bottom < vis.top) return;
    const int64_t L = e.left, T = e.top, R = e.right, B = e.bottom;
    switch (kind) {
    case 0: {
        // Only the visible k are walked: with T 0, s 120 and 500 to 1000 visible, k runs from 5 to
        // 8, at 600 to 960.
        int64_t k0 = ceilDiv(vis.top - T, s), k1 = floorDiv(vis.bottom - T, s);
        if (k0 < 0) k0 = 0;
        for (int64_t k = k0; k <= k1 && T + k * s <= B; ++k)
            drwLine(dc, e.left, static_cast<int32_t>(T + k * s), e.right, static_cast<int32_t>(T + k * s));
        break;
    }
    case 1: {
        int64_t k0 = ceilDiv(vis.left - L, s), k1 = floorDiv(vis.right - L, s);
        if (k0 < 0) k0 = 0;
        for (int64_t k = k0; k <= k1 && L + k * s <= R; ++k)
            drwLine(dc, static_cast<int32_t>(L + k * s), e.top, static_cast<int32_t>(L + k * s), e.bottom);
        break;
    }
    case 2: case 3: {
        // Line k joins (L, B - ks) and (L + ks, B) (kind 2) or (L, T + ks)
        // and (L + ks, T) (kind 3), while L + ks stays within the end.
        const int64_t end = B + R - T;
        int64_t vmin, vmax;
        if (kind == 2) {
            // A point lies on line k of kind 2 when (x - L) + (B - y) equals ks, so the lower left
            // and upper right corners of the visible part give the smallest and largest k. Kind 3
            // measures from the top, so its corners are the upper left and lower right.
            vmin = (vis.left - L) + (B - vis.bottom);
            vmax = (vis.right - L) + (B - vis.top);
        } else {
            vmin = (vis.left - L) + (vis.top - T);
            vmax = (vis.right - L) + (vis.bottom - T);
        }
        int64_t k0 = ceilDiv(vmin, s), k1 = floorDiv(vmax, s);
        if (k0 < 0) k0 = 0;
        for (int64_t k = k0; k <= k1 && L + k * s <= end; ++k) {
            int64_t ay = kind == 2 ? B - k * s : T + k * s;
            int64_t by = kind == 2 ? B : T;
            drwLine(dc, e.left, static_cast<int32_t>(ay), static_cast<int32_t>(L + k * s), static_cast<int32_t>(by));
        }
        break;
    }
    case 4:
        hatchLines(dc, 0, s, e, vis);
        hatchLines(dc, 1, s, e, vis);
        break;
    case 5:
        hatchLines(dc, 2, s, e, vis);
        hatchLines(dc, 3, s, e, vis);
        break;
    // The low nibble of a hatch byte can reach 15; kinds above 5 draw no lines.
    default:
        break;
    }
}
}  // namespace

unsigned char* arwGetFillRec(ObjRec* r) { return fillAfter(r, kArrowDataSize); }
unsigned char* grdGetFillRec(ObjRec* r) { return fillAfter(r, kGridFillOffset); }

void ptnInitFill(void* pattern) { obPatternInit(pattern); }

bool ptnIsEmpty(const void* pattern)
{
    if (!pattern) return true;
    FillPattern p;
    memcpy(&p, pattern, sizeof p);
    int32_t w, h;
    patternSize(&p, &w, &h);
    int32_t n = ptnBitsSizeW(w, 1, h);
    // A set bit shows the background, so rows of nothing but 0xFF have no foreground. Whole stored
    // rows are compared, padding bits included.
    for (int32_t i = 0; i < n; ++i)
        if (p.rows[i] != 0xFF) return false;
    return true;
}

// Stored rows end on 16-bit words, DIB rows (ptnRowBytesD) on 32-bit ones: at 1 bit per pixel a
// width of 8 takes 2 bytes in the record and 4 in the DIB.
int32_t ptnRowBytesW(int32_t w, int32_t bpp) { return ((w * bpp + 15) / 16) * 2; }
int32_t ptnBitsSizeW(int32_t w, int32_t bpp, int32_t h) { return ptnRowBytesW(w, bpp) * h; }
int32_t ptnRowBytesD(int32_t w, int32_t bpp) { return ((w * bpp + 31) / 32) * 4; }

GmHandle ptnMakeDib(HDC, const void* pattern)
{
    if (!pattern) return nullptr;
    FillPattern p;
    memcpy(&p, pattern, sizeof p);
    int32_t w, h;
    patternSize(&p, &w, &h);
    const int32_t stride = ptnRowBytesD(w, 1), src = ptnRowBytesW(w, 1);
    const int32_t bits = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD);
    // For 8 x 8 this is 48 + 4 * 8 = 80 bytes. The caller owns the block and frees it with gmFree.
    GmHandle dib = gmReAlloc(nullptr, bits + stride * h);
    if (!dib) return nullptr;
    GmLock<unsigned char> d(dib);
    BITMAPINFOHEADER bh = {};
    bh.biSize = sizeof bh;
    bh.biWidth = w;
    bh.biHeight = h;
    bh.biPlanes = 1;
    bh.biBitCount = 1;
    bh.biSizeImage = static_cast<DWORD>(stride * h);
    memcpy(d.get(), &bh, sizeof bh);
    // Rows are stored top first; the DIB keeps them bottom first.
    for (int32_t y = 0; y < h; ++y) memcpy(d.get() + bits + (h - 1 - y) * stride, p.rows + y * src, src);
    return dib;
}

HBRUSH ptnBrushFromDib(HDC, GmHandle dib, COLORREF fill, COLORREF back)
{
    GmLock<unsigned char> d(dib);
    if (!d) return nullptr;
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(d.get() + sizeof(BITMAPINFOHEADER));
    RGBQUAD saved[2] = {table[0], table[1]};
    // RGBQUAD keeps blue first while COLORREF has red in its low byte, so the channels are moved
    // one at a time.
    table[0] = RGBQUAD{GetBValue(fill), GetGValue(fill), GetRValue(fill), 0};
    table[1] = RGBQUAD{GetBValue(back), GetGValue(back), GetRValue(back), 0};
    HBRUSH brush = CreateDIBPatternBrushPt(d.get(), DIB_RGB_COLORS);
    table[0] = saved[0];
    table[1] = saved[1];
    return brush;
}

HBRUSH ptnCreateBrush(HDC dc, const void* pattern, COLORREF fill, COLORREF back)
{
    GmHandle dib = ptnMakeDib(dc, pattern);
    if (!dib) return nullptr;
    HBRUSH brush = ptnBrushFromDib(dc, dib, fill, back);
    // The DIB is needed only while the brush is made, and is freed whether or not that worked.
    gmFree(dib);
    return brush;
}

HBRUSH shpMakeFillBrush(HDC dc, ObjRec* r)
{
    if (!r) return nullptr;
    if (r->fillKind == kFillSolid) return CreateSolidBrush(static_cast<COLORREF>(r->fillColor));
    if (r->fillKind != kFillPattern) return nullptr;
    unsigned char* rec = obGetFillRec(r);
    if (!rec) return nullptr;
    HBRUSH brush = ptnCreateBrush(dc, rec, static_cast<COLORREF>(r->fillColor), static_cast<COLORREF>(r->backColor));
    // GDI applies a new brush origin to the next brush selected, so the caller must select this
    // brush after the call.
    if (brush) obAlignBrushOrg(dc, r);
    return brush;
}

int16_t shpHatchStyle(uint8_t hatch) { return hatch & 0x0F; }
int16_t shpHatchSpacingPt(uint8_t hatch) { return hatch < 16 ? 6 : hatch >> 4; }
// Only 4 bits hold the spacing, so it should be 1 to 15. Kind 2 at 8 points gives 0x82; a spacing
// of 16 wraps to 0 and reads back as 6.
uint8_t shpMakeHatchByte(int16_t kind, int16_t spacingPt)
{
    return static_cast<uint8_t>((kind & 0x0F) | ((spacingPt & 0x0F) << 4));
}

int32_t shpHatchSpacing(uint8_t hatch)
{
    int32_t c = hatch < 16 ? 120 : unPointsToTwips(hatch >> 4);
    // At high zoom one pixel is less than a page unit; the spacing stays a
    // whole number of at least one unit so the drawing loops advance.
    int32_t p = dcPixelSize();
    if (p < 1) p = 1;
    // The spacing becomes a whole number of pixels, at least two, so lines stay evenly spread and
    // apart. With c 120, a pixel of 50 units gives 100, and one of 100 units gives 200.
    int32_t q = c / p;
    int32_t s = p * (q > 1 ? q : 2);
    return s < 1 ? 1 : s;
}

void shpDrawHatchFill(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    int16_t n = 0;
    GmHandle outline = obGetFlatOutlineLocked(r, &n);
    if (!outline) return;
    {
        GmLock<PagePoint> p(outline);
        GrClipGuard clip;
        // The hatch lines run past the shape, so the clip is set before they are drawn, on devices
        // that can clip and for metafile output.
        if (GetDeviceCaps(dc, CLIPCAPS) || dcIsMetafileOutput()) clip.clipToPolygon(dc, p.get(), n);
        obFillOutline(dc, r, p.get(), n);
        {
            // The selection is declared after the pen, so it is undone first and the pen is no
            // longer in use when deleted.
            ObGdiOwn pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(r->fillColor)));
            ObGdiSelect sel(dc, pen.get());
            PageRect e;
            obGetExtentsLocked(r, &e);
            hatchLines(dc, shpHatchStyle(r->hatch), shpHatchSpacing(r->hatch), e, visiblePart(dc, e));
        }
        // The clip must go before the outline is stroked, or the half of the line outside the
        // polygon would be cut off.
        clip.release();
        if (!(r->lineColor == r->fillColor && r->lineColor == r->backColor)) obStrokeOutline(dc, r, p.get(), n);
    }
    // The block above has ended by now, so the outline is unlocked before it is freed.
    gmFree(outline);
}

// True means the kind is dealt with here, even if shpDrawHatchFill got no outline and drew
// nothing; the caller then adds neither fill nor outline.
bool shpPaintsOwnFill(HDC dc, ObjRec* r)
{
    if (!r) return false;
    if (r->fillKind == kFillGradient) {
        shpDrawGradFill(dc, r);
        return true;
    }
    if (r->fillKind == kFillHatch) {
        shpDrawHatchFill(dc, r);
        return true;
    }
    return false;
}
