// Bitmap objects: the checked view of the stored picture, size and drawing.
#include "graphics/bmpobj.h"
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "foundation/msg.h"
#include "model/obdata.h"
#include "model/shadow.h"
#include "model/obdraw.h"
#include "foundation/pal.h"
#include <cstring>

namespace {
// The limit also bounds the later products. The widest 32-bit row is 65535 * 4 = 262140 bytes,
// which fits 32 bits, but times 65535 rows it does not, so image sizes are computed in 64 bits.
bool sideOk(int64_t v) { return v > 0 && v <= 65535; }

bool checkDib(const BmpData* d, unsigned char* header, int64_t room, BmpView* out)
{
    if (d->headerSize < kDibHeaderSize || room < d->headerSize) return false;
    const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(header);
    if (bh->biSize != kDibHeaderSize || bh->biPlanes != 1) return false;
    int bc = bh->biBitCount;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32) return false;
    if (bh->biCompression != BI_RGB && !(bh->biCompression == BI_BITFIELDS && (bc == 16 || bc == 32)))
        return false;
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    int64_t rows = bh->biHeight < 0 ? -static_cast<int64_t>(bh->biHeight) : bh->biHeight;
    if (!sideOk(bh->biWidth) || !sideOk(rows)) return false;
    // A palette cannot have more entries than the index can name: at most 16 for 4 bits.
    if (bc <= 8 && bh->biClrUsed > (1u << bc)) return false;
    if (bc > 8 && bh->biClrUsed > 256) return false;
    int64_t table = dibColorTableBytes(header);
    // The stored header size must match the table exactly, since the pixel bits are found by
    // adding it to the header address. For 8 bits with 256 colours that is 40 + 1024 = 1064.
    if (kDibHeaderSize + table != d->headerSize) return false;
    int64_t image = static_cast<int64_t>(dibRowStride(bh->biWidth, bc)) * rows;
    // The stored byte count may exceed what the rows need but not fall short of it, and header and
    // image together must end within the record.
    if (d->imageBytes < image || room < d->headerSize + static_cast<int64_t>(d->imageBytes)) return false;
    out->mode = kBmpModeDib;
    out->header = header;
    out->bits = header + d->headerSize;
    out->width = bh->biWidth;
    out->height = static_cast<int32_t>(rows);
    return true;
}

bool checkBitmap(const BmpData* d, unsigned char* header, int64_t room, BmpView* out)
{
    if (d->headerSize < static_cast<int32_t>(sizeof(BITMAP)) || room < d->headerSize) return false;
    BITMAP bm;
    // Copied out because the record gives no promise of alignment for a BITMAP at this address.
    memcpy(&bm, header, sizeof bm);
    int bc = bm.bmBitsPixel;
    if (bm.bmPlanes != 1 || (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32))
        return false;
    if (!sideOk(bm.bmWidth) || !sideOk(bm.bmHeight)) return false;
    // Rows of a device-dependent bitmap are padded to 16 bits: 10 pixels at 1 bit need 2 bytes, 17
    // pixels need 4.
    int64_t minBytes = (static_cast<int64_t>(bm.bmWidth) * bc + 15) / 16 * 2;
    if (bm.bmWidthBytes < minBytes || bm.bmWidthBytes > 4 * 65535 + 4) return false;
    int64_t image = static_cast<int64_t>(bm.bmWidthBytes) * bm.bmHeight;
    if (d->imageBytes < image || room < d->headerSize + static_cast<int64_t>(d->imageBytes)) return false;
    out->mode = kBmpModeBitmap;
    out->header = header;
    out->bits = header + d->headerSize;
    out->width = bm.bmWidth;
    out->height = bm.bmHeight;
    return true;
}

// A device-dependent bitmap of a mode-0 picture, pointed at its stored bits
// (the stored pointer itself means nothing); the caller deletes it.
HBITMAP bitmapOf(const BmpView& v)
{
    BITMAP bm;
    memcpy(&bm, v.header, sizeof bm);
    bm.bmBits = v.bits;
    return CreateBitmapIndirect(&bm);
}

// Mode 0 drawn stretched from a memory context, or with its transparent
// colour left out.
void drawBitmap(HDC dc, const BmpView& v, const PageRect& rc, DWORD rop, bool transparent,
                COLORREF colour, int sx, int sy, int sw, int sh)
{
    HBITMAP b = bitmapOf(v);
    if (!b) return;
    int dw = rc.right - rc.left, dh = rc.bottom - rc.top;
    // Without a system transparent blit the colour is left out by masking, which takes the bitmap
    // itself and not a memory context. The raster operation counts only in the opaque case.
    if (transparent && !bmpHasTransparentBlt()) {
        bmpMaskedStretch(dc, b, rc.left, rc.top, dw, dh, sx, sy, sw, sh, colour);
    } else {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, b);
        if (transparent) bmpTransparentBlt(dc, rc.left, rc.top, dw, dh, mem, sx, sy, sw, sh, colour);
        else StretchBlt(dc, rc.left, rc.top, dw, dh, mem, sx, sy, sw, sh, rop);
        // The bitmap must be out of the context before DeleteObject, because GDI does not delete a
        // bitmap that is still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(b);
}
}  // namespace

bool bmpCheck(ObjRec* r, BmpView* out)
{
    if (!r || !out || r->type != kObtBitmap) return false;
    unsigned char* p = obDataAt(r, 0, sizeof(BmpData));
    if (!p) return false;
    BmpData d;
    memcpy(&d, p, sizeof d);
    if (d.headerSize < 0 || d.imageBytes < 0) return false;
    // What is left for header and bits after the object header, the name and the 16-byte block: a
    // length of 1166 without a name leaves 1166 - 86 - 16 = 1064.
    int64_t room = static_cast<int64_t>(r->length) - kObHeaderSize - r->nameLen - sizeof(BmpData);
    unsigned char* header = p + sizeof(BmpData);
    if (d.mode == kBmpModeDib) return checkDib(&d, header, room, out);
    if (d.mode == kBmpModeBitmap) return checkBitmap(&d, header, room, out);
    return false;
}

// Despite its name this also writes: it lowers r->length to what the picture needs. It never
// raises the length, and the memory block itself is not resized.
int32_t bmpCalcSize(ObjRec* r)
{
    if (!r) return 0;
    // A record whose picture does not check keeps its length: its bytes are
    // never cut on the strength of counts that may be damaged.
    BmpView v;
    if (!bmpCheck(r, &v)) return r->length;
    BmpData d;
    const unsigned char* p = obDataAt(r, 0, sizeof d);
    if (!p) return r->length;
    memcpy(&d, p, sizeof d);
    // A name of 5 bytes, a header of 40 and an image of 300 give 102 + 5 + 40 + 300 = 447.
    int64_t want = 102 + static_cast<int64_t>(r->nameLen) + d.headerSize + d.imageBytes;
    if (d.headerSize < 0 || d.imageBytes < 0 || want > r->length) return r->length;
    r->length = static_cast<int32_t>(want);
    return r->length;
}

int32_t bmpCalcSizeH(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? bmpCalcSize(r.get()) : 0;
}

int bmpGetTransparent(const ObjRec* r, COLORREF* colour)
{
    int16_t flags = obDataI16(r, 10);
    // With the flag clear *colour is left untouched, so callers set their own starting value, as
    // bmpDraw does.
    if (!(flags & kBmpFlagTransparent)) return 0;
    if (colour) *colour = static_cast<COLORREF>(obDataI32(r, 12));
    return 1;
}

int bmpDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r) return 0;
    int16_t mode = obDataI16(r, 0, -1);
    if (mode != kBmpModeDib && mode != kBmpModeBitmap) {
        msgError(nullptr, "Incorrect Bitmap Data Type");
        return 0;
    }
    BmpView v;
    // A stored picture that does not fit its record is shown as missing.
    if (!bmpCheck(r, &v)) {
        PageRect rc;
        obGetRectLocked(r, &rc);
        obDrawMissingBmp(nullptr, dc, &rc);
        return 1;
    }
    DWORD rop = bmpRopFromFlags(r->flags);
    COLORREF colour = 0;
    bool transparent = bmpGetTransparent(r, &colour) != 0;
    PageRect rc;
    obGetRectLocked(r, &rc);
    // The shadow goes down first so that the picture covers it. Under any other raster operation
    // it is left out.
    if (rop == SRCCOPY && (r->flags & kObfShadow)) shdFillShadowRect(dc, &rc);
    if (v.mode == kBmpModeDib) {
        dibDrawInRect(dc, v.header, rc, transparent, colour, rop);
        return 1;
    }
    // Only stored BITMAPs get here, as DIBs were drawn above. The origin and stretch mode are
    // saved and put back, so the caller's context keeps its settings.
    POINT org;
    SetWindowOrgEx(dc, 0, 0, &org);
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    drawBitmap(dc, v, rc, rop, transparent, colour, 0, 0, v.width, v.height);
    SetStretchBltMode(dc, oldMode);
    SetWindowOrgEx(dc, org.x, org.y, nullptr);
    return 1;
}

int bmpDrawH(HDC dc, GmHandle h)
{
    // No object counts as nothing to draw, not as a failure, so the answer is 1.
    if (!h) return 1;
    GmLock<ObjRec> r(h);
    return r ? bmpDraw(dc, r.get()) : 1;
}

// Tiling: tiles of the object's size from the area's top-left corner; the
// last column and row are cut, with the same share of the source.
namespace {
// One loop serves all three tilings: a direction that is switched off gets a single tile, which is
// not cut at the area's edge.
int drawTiles(HDC dc, GmHandle h, const PageRect* area, bool across, bool down)
{
    GmLock<ObjRec> r(h);
    if (!r || !dc || !area) return 0;
    int16_t mode = obDataI16(r.get(), 0, -1);
    if (mode != kBmpModeDib && mode != kBmpModeBitmap) {
        msgError(nullptr, "Incorrect Bitmap Data Type");
        return 0;
    }
    BmpView v;
    if (!bmpCheck(r.get(), &v)) return 1;
    int32_t tw = r->width, th = r->height;
    // The loops step by these sizes, so zero would never end them.
    if (tw <= 0 || th <= 0) return 1;
    DWORD rop = bmpRopFromFlags(r->flags);
    // One shadow is drawn for the object's own rectangle, not one per tile.
    if (rop == SRCCOPY && (r->flags & kObfShadow)) {
        PageRect rc;
        obGetRectLocked(r.get(), &rc);
        shdFillShadowRect(dc, &rc);
    }
    POINT org;
    SetWindowOrgEx(dc, 0, 0, &org);
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    HPALETTE pal = nullptr, oldPal = nullptr;
    if (v.mode == kBmpModeDib) {
        // The palette has to be selected and realized before the first tile, so that colours are
        // matched to it on a palette display.
        pal = palFromDib(v.header);
        if (pal) {
            oldPal = SelectPalette(dc, pal, FALSE);
            RealizePalette(dc);
        }
    }
    // When a direction is off the end is start + 1, so the loop body runs once for any tile size
    // of at least 1.
    int32_t rowsEnd = down ? area->bottom : area->top + 1;
    int32_t colsEnd = across ? area->right : area->left + 1;
    for (int32_t y = area->top; y < rowsEnd; y += th) {
        // In an area 250 high with tiles of 100, the third tile starts at 200 and keeps 50; a
        // source of 60 rows then gives 60 * 50 / 100 = 30. Scaling stays the same as in whole
        // tiles.
        int32_t dh = down && y + th > area->bottom ? area->bottom - y : th;
        int32_t sh = dh == th ? v.height : static_cast<int32_t>(static_cast<int64_t>(v.height) * dh / th);
        for (int32_t x = area->left; x < colsEnd; x += tw) {
            int32_t dw = across && x + tw > area->right ? area->right - x : tw;
            int32_t sw = dw == tw ? v.width : static_cast<int32_t>(static_cast<int64_t>(v.width) * dw / tw);
            // A narrow cut can round down to no source pixels: 1 of 100 units from a 50-pixel
            // source gives 0. Such a tile is skipped.
            if (sw <= 0 || sh <= 0) continue;
            PageRect d = {x, y, x + dw, y + dh};
            if (v.mode == kBmpModeDib) {
                // DIB rows count from the bottom: a cut tile shows the top rows,
                // which start at (source height - rows).
                StretchDIBits(dc, d.left, d.top, dw, dh, 0, v.height - sh, sw, sh, v.bits,
                              reinterpret_cast<const BITMAPINFO*>(v.header), DIB_RGB_COLORS, rop);
            } else {
                // Transparency is passed as false, so tiles are drawn whole even when the object
                // has a transparent colour.
                drawBitmap(dc, v, d, rop, false, 0, 0, 0, sw, sh);
            }
        }
    }
    if (pal) {
        // The old palette goes back in before the delete, since a palette still selected in a
        // context must not be deleted.
        SelectPalette(dc, oldPal, FALSE);
        DeleteObject(pal);
    }
    SetStretchBltMode(dc, oldMode);
    SetWindowOrgEx(dc, org.x, org.y, nullptr);
    return 1;
}
}  // namespace

int bmpDrawTiled(HDC dc, GmHandle h, const PageRect* area) { return drawTiles(dc, h, area, true, true); }
int bmpDrawTiledRow(HDC dc, GmHandle h, const PageRect* area) { return drawTiles(dc, h, area, true, false); }
int bmpDrawTiledColumn(HDC dc, GmHandle h, const PageRect* area) { return drawTiles(dc, h, area, false, true); }
