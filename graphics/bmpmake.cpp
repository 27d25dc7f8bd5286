// Bitmap objects made from DIBs, and their DIB copied out.
#include "graphics/bmpmake.h"
#include "model/obmake.h"
#include "graphics/bmpobj.h"
#include "foundation/dib.h"
#include "foundation/img.h"
#include <cstring>

GmHandle bmpNewFromDib(const void* dib, uint32_t room, PagePoint topLeft, int16_t sizeMode)
{
    if (!dib) return nullptr;
    int32_t total = dibTotalSizeIn(const_cast<void*>(dib), room);
    const BITMAPINFOHEADER* bh = static_cast<const BITMAPINFOHEADER*>(dib);
    if (total <= 0 || bh->biSize != kDibHeaderSize || bh->biWidth <= 0 || bh->biHeight == 0) return nullptr;
    int32_t size = 102 + total;
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    int32_t rows = bh->biHeight < 0 ? -bh->biHeight : bh->biHeight;
    {
        GmLock<unsigned char> p(h);
        memset(p.get(), 0, static_cast<size_t>(size));
        ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
        r->length = size;
        BmpData d = {};
        d.mode = kBmpModeDib;
        d.headerSize = static_cast<int16_t>(kDibHeaderSize + dibColorTableBytes(dib));
        d.imageBytes = total - d.headerSize;
        memcpy(p.get() + kObHeaderSize, &d, sizeof d);
        memcpy(p.get() + kObHeaderSize + sizeof d, dib, static_cast<size_t>(total));
    }
    int32_t w = 0, hh = 0;
    imgPixToPage(sizeMode == 2 ? 2 : 1, bh->biWidth, rows, &w, &hh);
    PagePoint corners[2] = {topLeft, {topLeft.x + w, topLeft.y + hh}};
    if (!obMakeObj(h, kObtBitmap, corners, 2)) {
        gmFree(h);
        return nullptr;
    }
    GmLock<ObjRec> r(h);
    r->flags = kBmpNewFlags;
    return h;
}

GmHandle bmpNewFromDibH(GmHandle dib, PagePoint topLeft, int16_t sizeMode)
{
    if (!dib) return nullptr;
    GmLock<unsigned char> p(dib);
    return p ? bmpNewFromDib(p.get(), gmSize(dib), topLeft, sizeMode) : nullptr;
}

GmHandle bmpGetDibCopy(GmHandle h)
{
    GmLock<ObjRec> r(h);
    BmpView v;
    if (!r || !bmpCheck(r.get(), &v) || v.mode != kBmpModeDib) return nullptr;
    const BmpData* d = reinterpret_cast<const BmpData*>(v.header - sizeof(BmpData));
    return gmFromBytes(v.header, d->headerSize + d->imageBytes);
}
