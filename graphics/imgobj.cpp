// Image objects: stored picture bytes decoded at every paint.
#include "graphics/imgobj.h"
#include "graphics/imglayer.h"
#include "model/obmake.h"
#include "foundation/bmp.h"
#include "model/obdata.h"
#include <cstring>

// Keeps a picture file's bytes inside an object record and decodes them whenever it is painted or
// its pixel size is asked for. Painting, length and size queries get at the bytes through
// imgObjBytes, which checks the record type and the stored count first. The display size is held
// twice, in the type data and in the record's rectangle: imgObjScale writes both, and imgObjRect
// copies the type data back into the record.
const unsigned char* imgObjBytes(const ObjRec* r, uint32_t* count)
{
    *count = 0;
    if (!r || r->type != kObtImage) return nullptr;
    int32_t n = obDataI32(r, 16, -1);
    // Rejects an empty picture as well as the -1 given as fallback.
    if (n <= 0) return nullptr;
    const unsigned char* p = obDataAt(r, kImoFixedSize, n);
    if (p) *count = static_cast<uint32_t>(n);
    return p;
}

// Can shorten a record but never lengthen it. With a 5-character name and 1000 bytes it wants
// 1127: a length of 1200 drops to 1127, while 1100 stays.
int32_t imgObjCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t n = obDataI32(r, 16, -1);
    // Summed in 64 bits, since a damaged byte count near the 32-bit limit would overflow.
    int64_t want = 122 + static_cast<int64_t>(r->nameLen) + n;
    if (n < 0 || want > r->length) return r->length;
    r->length = static_cast<int32_t>(want);
    return r->length;
}

void imgObjDraw(HDC dc, ObjRec* r)
{
    uint32_t n = 0;
    const unsigned char* p = imgObjBytes(r, &n);
    if (!dc || !p) return;
    PageRect rc;
    obGetRectLocked(r, &rc);
    bool transparent = (obDataI16(r, 28) & kImoFlagTransparent) != 0;
    COLORREF colour = static_cast<COLORREF>(obDataI32(r, 32));
    // Raster operation and transparent colour are honoured like a bitmap's.
    imgPaintMemoryEx(dc, p, n, &rc, bmpRopFromFlags(r->flags), transparent, colour);
}

void imgObjDrawH(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) imgObjDraw(dc, r.get());
}

// Sets the type data along with the rectangle; if only the rectangle changed, the next imgObjRect
// would bring the old size back.
void imgObjScale(GmHandle h, const PageRect* rect)
{
    GmLock<ObjRec> r(h);
    if (!r || !rect) return;
    obDataSetI32(r.get(), 0, rect->right - rect->left);
    obDataSetI32(r.get(), 4, rect->bottom - rect->top);
    obSetRectLocked(r.get(), rect);
}

PageRect* imgObjRect(PageRect* out, GmHandle h)
{
    *out = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (!r) return out;
    int32_t w = obDataI32(r.get(), 0, -1), hh = obDataI32(r.get(), 4, -1);
    // Negative sizes are passed over and the record keeps its own.
    if (w >= 0 && hh >= 0) {
        r->width = w;
        r->height = hh;
    }
    obGetRectLocked(r.get(), out);
    return out;
}

// Rotation leaves image objects unchanged.
void imgObjRotate(GmHandle, PagePoint, int16_t) {}

int32_t imgObjDataLen(GmHandle h)
{
    GmLock<ObjRec> r(h);
    uint32_t n = 0;
    return r && imgObjBytes(r.get(), &n) ? static_cast<int32_t>(n) : 0;
}

const unsigned char* imgObjData(GmHandle h)
{
    // Locked without the GmLock guard, whose release on return would leave the caller with a
    // pointer into an unlocked block.
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    uint32_t n = 0;
    return r ? imgObjBytes(r, &n) : nullptr;
}

int imgObjGetPixelSize(GmHandle h, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    GmLock<ObjRec> r(h);
    uint32_t n = 0;
    const unsigned char* p = r ? imgObjBytes(r.get(), &n) : nullptr;
    return p ? imgGetMemorySize(p, n, width, height) : 0;
}

// Compares the object's page size with its pixel size, which costs a full decode; 0 when the
// picture can't be read.
int imgObjGetSizeMode(GmHandle h)
{
    int32_t w = 0, hh = 0;
    if (!imgObjGetPixelSize(h, &w, &hh)) return 0;
    return imgResolutionKind(obGetWidth(h), obGetHeight(h), w, hh);
}

// Resizes around the present centre. An unreadable picture leaves the object untouched.
void imgObjSetNaturalSize(GmHandle h, int16_t sizeMode)
{
    int32_t w = 0, hh = 0;
    if (!imgObjGetPixelSize(h, &w, &hh)) return;
    PagePoint c;
    obGetCenter(h, &c);
    {
        // The lock ends with this block, before imgObjScale takes its own.
        GmLock<ObjRec> r(h);
        obDataSetI32(r.get(), 20, w);
        obDataSetI32(r.get(), 24, hh);
    }
    int32_t pw = 0, ph = 0;
    // Mode 2 is passed on; every other mode counts as 1.
    imgPixToPage(sizeMode == 2 ? 2 : 1, w, hh, &pw, &ph);
    PageRect rc = {c.x - pw / 2, c.y - ph / 2, c.x + pw / 2, c.y + ph / 2};
    imgObjScale(h, &rc);
}

// Answers whether anything changed, not whether it worked: setting the same colour twice gives
// false the second time. Switching off also clears the stored colour to 0.
bool imgObjSetTransparent(GmHandle h, COLORREF colour, bool on)
{
    GmLock<ObjRec> r(h);
    if (!r || r->type != kObtImage) return false;
    int16_t flags = obDataI16(r.get(), 28);
    int32_t old = obDataI32(r.get(), 32);
    bool was = (flags & kImoFlagTransparent) != 0;
    int32_t want = on ? static_cast<int32_t>(colour) : 0;
    flags = static_cast<int16_t>(on ? flags | kImoFlagTransparent : flags & ~kImoFlagTransparent);
    if (!obDataSetI16(r.get(), 28, flags) || !obDataSetI32(r.get(), 32, want)) return false;
    return was != on || (on && old != want);
}

GmHandle imgObjNew(const void* bytes, uint32_t count, const PageRect* rect)
{
    // The upper bound keeps 122 + count within a signed 32-bit length.
    if (!bytes || !count || !rect || count > 0x7FFFFF00u - 122) return nullptr;
    int32_t size = 122 + static_cast<int32_t>(count);
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    {
        GmLock<unsigned char> p(h);
        // The pixel width and height at 20 and 24 start as zero; imgObjSetNaturalSize fills them
        // in.
        memset(p.get(), 0, static_cast<size_t>(size));
        reinterpret_cast<ObjRec*>(p.get())->length = size;
        unsigned char* d = p.get() + kObHeaderSize;
        int32_t kind = imgKindOfBytes(bytes, count), n = static_cast<int32_t>(count);
        memcpy(d + 12, &kind, 4);
        memcpy(d + 16, &n, 4);
        memcpy(d + kImoFixedSize, bytes, count);
    }
    // The object is made from two opposite corners of the rectangle.
    PagePoint c[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    if (!obMakeObj(h, kObtImage, c, 2)) {
        gmFree(h);
        return nullptr;
    }
    imgObjScale(h, rect);
    return h;
}
