// Bitmap objects made from DIBs, and their DIB copied out.
#include "graphics/bmpmake.h"
#include "model/obmake.h"
#include "graphics/bmpobj.h"
#include "foundation/dib.h"
#include "foundation/img.h"
#include <cstring>

namespace {
// Where the DIB of a new bitmap record starts: the header and the bitmap block.
const int32_t kBmpDibAt = kObHeaderSize + static_cast<int32_t>(sizeof(BmpData));
// bmpCalcSize counts with the literal 102, so a change to the size of either part has to be
// carried over there too.
static_assert(kObHeaderSize + sizeof(BmpData) == 102, "a bitmap record's DIB starts at 102");
}  // namespace

GmHandle bmpNewFromDib(const void* dib, uint32_t room, PagePoint topLeft, int16_t sizeMode)
{
    if (!dib) return nullptr;
    int32_t total = dibTotalSizeIn(const_cast<void*>(dib), room);
    if (total <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kBmpDibAt + total);
    if (!h) return nullptr;
    {
        GmLock<unsigned char> p(h);
        if (p) memcpy(p.get() + kBmpDibAt, dib, static_cast<size_t>(total));
    }
    // From here the record belongs to bmpCompleteDibRecord, which frees it on failure, so this
    // function must not free it again.
    return bmpCompleteDibRecord(h, topLeft, sizeMode);
}

GmHandle bmpCompleteDibRecord(GmHandle h, PagePoint topLeft, int16_t sizeMode)
{
    int32_t total = 0, width = 0, rows = 0;
    {
        GmLock<unsigned char> p(h);
        const uint32_t held = gmSize(h);
        if (p && held > static_cast<uint32_t>(kBmpDibAt)) {
            unsigned char* dib = p.get() + kBmpDibAt;
            total = dibTotalSizeIn(dib, held - kBmpDibAt);
            const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
            // A total of 0 is the one mark of failure: it skips the writing below and leads to the
            // freeing after the lock has gone.
            if (total > 0 && (bh->biSize != kDibHeaderSize || bh->biWidth <= 0 || bh->biHeight == 0)) total = 0;
            if (total > 0) {
                width = bh->biWidth;
                rows = bh->biHeight < 0 ? -bh->biHeight : bh->biHeight;
                const int32_t size = kBmpDibAt + total;
                // Clears only the bytes before the DIB, so the picture already in place survives.
                // Anything the caller left in the first 102 bytes is lost.
                memset(p.get(), 0, kBmpDibAt);
                ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
                r->length = size;
                BmpData d = {};
                d.mode = kBmpModeDib;
                d.headerSize = static_cast<int16_t>(kDibHeaderSize + dibColorTableBytes(dib));
                d.imageBytes = total - d.headerSize;
                memcpy(p.get() + kObHeaderSize, &d, sizeof d);
            }
        }
    }
    if (total <= 0) {
        gmFree(h);
        return nullptr;
    }
    int32_t w = 0, hh = 0;
    imgPixToPage(sizeMode == 2 ? 2 : 1, width, rows, &w, &hh);
    // The object is made from two opposite corners: top left (10, 20) with a size of 300 x 200
    // gives (310, 220) as the second.
    PagePoint corners[2] = {topLeft, {topLeft.x + w, topLeft.y + hh}};
    if (!obMakeObj(h, kObtBitmap, corners, 2)) {
        gmFree(h);
        return nullptr;
    }
    GmLock<ObjRec> r(h);
    // Assigned, not combined, so it replaces whatever flags the record had after obMakeObj.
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
    // The view does not carry the two byte counts, so they are read from the block just before the
    // header. bmpCheck has already shown that both fit the record; spare bytes after the image are
    // not copied.
    const BmpData* d = reinterpret_cast<const BmpData*>(v.header - sizeof(BmpData));
    return gmFromBytes(v.header, d->headerSize + d->imageBytes);
}
