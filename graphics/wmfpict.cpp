// Clipboard metafile pictures made into metafile objects and back.
#include "graphics/wmfobj.h"
#include "model/obmake.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include "model/obdata.h"
#include <cstring>

// Turns a clipboard METAFILEPICT into a type 61 object and back. wmfNewObjFromPict takes the
// stored count from wmfPictBytes, which is 8 more than the metafile's bytes, and the page size
// from wmfPictSize, then keeps the mapping mode and extents beside the bits. wmfPictFromObj
// refills a picture from those fields, or derives the extents from the object's rectangle when the
// mode is 0.
int32_t wmfPictBytes(const METAFILEPICT* pict)
{
    if (!pict || !pict->hMF) return 0;
    UINT n = GetMetaFileBitsEx(pict->hMF, 0, nullptr);
    return n ? static_cast<int32_t>(8 + n) : 0;
}

// Packs the size into one value, width in the low 16 bits and height in the high: 1440 by 720
// gives 0x02D005A0. Null gives 0.
int32_t wmfPictSize(const METAFILEPICT* pict)
{
    if (!pict) return 0;
    double x = pict->xExt, y = pict->yExt;
    int32_t w, h;
    switch (pict->mm) {
    case MM_TEXT: w = unScreenToPageX(pict->xExt); h = unScreenToPageY(pict->yExt); break;
    // Tenths of a millimetre to page units: 254 is 25.4 mm, one inch, so 1440.
    case MM_LOMETRIC: w = geoRound(x * 0.1 / 25.4 * 1440); h = geoRound(y * 0.1 / 25.4 * 1440); break;
    case MM_HIMETRIC: w = geoRound(x * 0.01 / 25.4 * 1440); h = geoRound(y * 0.01 / 25.4 * 1440); break;
    case MM_LOENGLISH: w = geoRound(x * 0.01 * 1440); h = geoRound(y * 0.01 * 1440); break;
    case MM_HIENGLISH: w = geoRound(x * 0.001 * 1440); h = geoRound(y * 0.001 * 1440); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        if (x > 0) {
            w = geoRound(x * 0.01 / 25.4 * 1440);
            h = geoRound(y * 0.01 / 25.4 * 1440);
        } else if (x < 0) {
            // Negative extents give only a ratio, so the width becomes one inch: -200 by -100
            // makes 1440 by 720.
            w = 1440;
            h = geoRound(y / x * 1440);
        } else {
            w = h = 1440;
        }
        break;
    default: w = pict->xExt; h = pict->yExt; break;
    }
    // One zero side replaces both, so the object does not start out flat.
    if (w == 0 || h == 0) w = h = 1440;
    return (w & 0xFFFF) | (static_cast<int32_t>(h) << 16);
}

GmHandle wmfNewObjFromPict(const METAFILEPICT* pict)
{
    int32_t n = wmfPictBytes(pict);
    if (n <= 8) return nullptr;
    // n already counts the 8 extra bytes: a 24-byte metafile gives n = 32 and a record of 126.
    GmHandle rec = gmReAlloc(nullptr, n + 94);
    if (!rec) return nullptr;
    {
        GmLock<unsigned char> p(rec);
        memset(p.get(), 0, static_cast<size_t>(n) + 94);
        reinterpret_cast<ObjRec*>(p.get())->length = n + 94;
        unsigned char* d = p.get() + kObHeaderSize;
        int16_t mm = static_cast<int16_t>(pict->mm), xe = static_cast<int16_t>(pict->xExt),
                ye = static_cast<int16_t>(pict->yExt);
        memcpy(d + 4, &n, 4);
        memcpy(d + 8, &mm, 2);
        memcpy(d + 10, &xe, 2);
        memcpy(d + 12, &ye, 2);
        // Copies the bits only; the picture's metafile stays with the caller.
        GetMetaFileBitsEx(pict->hMF, static_cast<UINT>(n - 8), d + 16);
    }
    int32_t size = wmfPictSize(pict);
    // The casts to 16 bits bring back the sign of each half.
    PagePoint c[2] = {{0, 0}, {static_cast<int16_t>(size & 0xFFFF), static_cast<int16_t>(size >> 16)}};
    if (!obMakeObj(rec, kObtMetaPict, c, 2)) {
        gmFree(rec);
        return nullptr;
    }
    GmLock<ObjRec> r(rec);
    r->length = n + 94;
    return rec;
}

void wmfObjHimetric(GmHandle h, int32_t* width, int32_t* height)
{
    PageRect rc;
    // Himetric is 2540 to the inch, so 1440 page units become 2540.
    obGetRect(h, &rc);
    *width = geoRound((rc.right - rc.left) * 25.4 * 100 / 1440);
    *height = geoRound((rc.bottom - rc.top) * 25.4 * 100 / 1440);
}

GmHandle wmfPictFromObj(GmHandle h)
{
    GmHandle block = gmReAlloc(nullptr, sizeof(METAFILEPICT));
    if (!block) return nullptr;
    GmLock<ObjRec> r(h);
    int16_t mm = r ? obDataI16(r.get(), 8) : 0;
    METAFILEPICT pict = {};
    if (mm) {
        pict.mm = mm;
        pict.xExt = obDataI16(r.get(), 10);
        pict.yExt = obDataI16(r.get(), 12);
    } else {
        pict.mm = MM_ANISOTROPIC;
        int32_t w = 0, hh = 0;
        wmfObjHimetric(h, &w, &hh);
        pict.xExt = w;
        pict.yExt = hh;
    }
    // Null when the stored bytes fail their check; the block is returned all the same. A metafile
    // made here goes to the caller with the block.
    pict.hMF = r ? wmfFromRecord(r.get()) : nullptr;
    GmLock<METAFILEPICT> out(block);
    *out.get() = pict;
    return block;
}
