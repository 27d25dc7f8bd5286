// Bitmap objects: natural size, transparency, replacing the picture and the
// exchange with the imaging layer's descriptor.
#include "graphics/bmpobj.h"
#include "graphics/imglayer.h"
#include "graphics/bmpmake.h"
#include "foundation/dib.h"
#include "foundation/msg.h"
#include "model/obdata.h"
#include <cstring>

// Works on the stored picture of a bitmap object: its pixel size, the page size that follows from
// it, its transparent colour, and the exchange of its DIB. The size functions start from the
// checked pixel size, convert it to page units and either apply it to the object or compare it
// with the object's current width and height. New pictures go through bmpReplaceDib, which the
// descriptor import also uses, so resizing, refilling and rescaling the record happen in one
// place.
bool bmpGetSrcSize(GmHandle h, int32_t* width, int32_t* height)
{
    GmLock<ObjRec> r(h);
    BmpView v;
    if (!r || !bmpCheck(r.get(), &v)) return false;
    if (width) *width = v.width;
    if (height) *height = v.height;
    return true;
}

// Answers 1 only when the rectangle really changed; an unreadable picture and an object already of
// that size both give 0. The centre stays put: with cx 100 and a new width of 51, left is 100 - 25
// = 75 and right is 126.
int bmpSetNaturalSize(GmHandle h, int16_t sizeMode)
{
    int32_t pw = 0, ph = 0;
    if (!bmpGetSrcSize(h, &pw, &ph)) return 0;
    int32_t w = 0, hh = 0;
    imgPixToPage(sizeMode == 2 ? 2 : 1, pw, ph, &w, &hh);
    GmLock<ObjRec> r(h);
    if (r->width == w && r->height == hh) return 0;
    PageRect rc;
    rc.left = r->cx - w / 2;
    rc.right = rc.left + w;
    rc.top = r->cy - hh / 2;
    rc.bottom = rc.top + hh;
    obSetRectLocked(r.get(), &rc);
    return 1;
}

int bmpIsScreenSize(GmHandle h)
{
    int32_t pw = 0, ph = 0;
    if (obGetType(h) != kObtBitmap || !bmpGetSrcSize(h, &pw, &ph)) return 0;
    int32_t w = 0, hh = 0;
    imgPixToPage(1, pw, ph, &w, &hh);
    return obGetWidth(h) == w && obGetHeight(h) == hh ? 1 : 0;
}

int bmpGetSizeMode(GmHandle h)
{
    int32_t pw = 0, ph = 0;
    if (!bmpGetSrcSize(h, &pw, &ph)) return 0;
    return imgResolutionKind(obGetWidth(h), obGetHeight(h), pw, ph);
}

// The answer tells whether the look changed, not whether the write worked: switching on again with
// another colour gives true, switching off what was already off gives false. Off also stores
// colour 0, which keeps the type data's rule for a clear flag.
bool bmpSetTransparent(GmHandle h, COLORREF colour, bool on)
{
    GmLock<ObjRec> r(h);
    if (!r || r->type != kObtBitmap) return false;
    int16_t flags = obDataI16(r.get(), 10);
    int32_t old = obDataI32(r.get(), 12);
    bool was = (flags & kBmpFlagTransparent) != 0;
    int32_t want = on ? static_cast<int32_t>(colour) : 0;
    flags = static_cast<int16_t>(on ? flags | kBmpFlagTransparent : flags & ~kBmpFlagTransparent);
    if (!obDataSetI16(r.get(), 10, flags) || !obDataSetI32(r.get(), 12, want)) return false;
    return was != on || (on && old != want);
}

GmHandle bmpReplaceDib(GmHandle h, GmHandle dib)
{
    int32_t total = dibTotalSizeOf(dib);
    if (!h || total <= 0 || obGetType(h) != kObtBitmap) return nullptr;
    int32_t oldW = 0, oldH = 0;
    // The old pixel size has to be read now, because the copy below overwrites the old header.
    bool hadSize = bmpGetSrcSize(h, &oldW, &oldH);
    int32_t hdr = obGetHdrLen(h);
    int32_t size = hdr + 16 + total;
    {
        GmLock<BITMAPINFOHEADER> bh(dib);
        if (bh->biSize != kDibHeaderSize || bh->biWidth <= 0 || bh->biHeight == 0) return nullptr;
    }
    if (static_cast<int32_t>(gmSize(h)) != size && !gmReAlloc(h, size)) return nullptr;
    GmLock<ObjRec> r(h);
    GmLock<unsigned char> d(dib);
    const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(d.get());
    // bmpCheck measures the room for the picture from this length, so it must follow the new block
    // size.
    r->length = size;
    unsigned char* data = reinterpret_cast<unsigned char*>(r.get()) + hdr;
    memcpy(data + 16, d.get(), static_cast<size_t>(total));
    int16_t mode = kBmpModeDib;
    int16_t headerSize = static_cast<int16_t>(bh->biSize + dibColorTableBytes(d.get()));
    // Whatever is not header or colour table counts as image: a total of 11064 with a 40-byte
    // header and 256 colours gives 1064 and 10000.
    int32_t image = total - headerSize;
    memcpy(data, &mode, 2);
    memcpy(data + 2, &headerSize, 2);
    memcpy(data + 4, &image, 4);
    int32_t newW = bh->biWidth, newH = bh->biHeight < 0 ? -bh->biHeight : bh->biHeight;
    // An old picture of no size (or none readable) keeps the object's size.
    if (hadSize && oldW > 0 && oldH > 0) {
        // Keeps the page units per pixel: an object 300 wide showing 100 pixels becomes 150 wide
        // for a 50-pixel picture. The product is taken in 64 bits so that it cannot overflow.
        int32_t w = static_cast<int32_t>(static_cast<int64_t>(r->width) * newW / oldW);
        int32_t hh = static_cast<int32_t>(static_cast<int64_t>(r->height) * newH / oldH);
        PageRect rc;
        rc.left = r->cx - w / 2;
        rc.right = rc.left + w;
        rc.top = r->cy - hh / 2;
        rc.bottom = rc.top + hh;
        obSetRectLocked(r.get(), &rc);
    }
    return h;
}

int imgBmpToDesc(ImgBitmapDesc* desc, GmHandle h)
{
    memset(desc, 0, sizeof *desc);
    desc->size = sizeof *desc;
    GmHandle copy = bmpGetDibCopy(h);
    if (!copy) return 0;
    if (imgDibToDesc(desc, copy) != kImgOk) {
        msgError(nullptr, "Failed to convert the bitmap");
        gmFree(copy);
        return 0;
    }
    return 1;
}

GmHandle imgDescToBmp(GmHandle h, ImgBitmapDesc* desc, int* status)
{
    // Set to failure first, so each early return reports -2 and only the last step reports 0.
    if (status) *status = -2;
    GmHandle dib = imgDescToDibConsume(desc);
    if (!dib) {
        imgDescFree(desc);
        return nullptr;
    }
    GmHandle out = bmpReplaceDib(h, dib);
    gmFree(dib);
    if (!out) {
        imgDescFree(desc);
        return nullptr;
    }
    if (status) *status = 0;
    return out;
}
