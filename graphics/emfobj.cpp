// Enhanced-metafile objects (type 293).
#include "graphics/wmfobj.h"
#include "model/obmake.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include <cstring>

namespace {
// Finds the metafile bits inside a record, past the 8 bytes of width and height. The result points
// into the record, so it holds only while the record stays locked; *count is the header's own byte
// count, or 0 on failure.
const unsigned char* storedBytes(const ObjRec* r, uint32_t* count)
{
    *count = 0;
    if (!r || r->type != kObtEnhancedMF) return nullptr;
    // Done in 64 bits so that a damaged length or name length gives a small or negative n for the
    // next test to refuse, not a wrapped one.
    int64_t n = static_cast<int64_t>(r->length) - kObHeaderSize - r->nameLen - 8;
    if (n < static_cast<int64_t>(sizeof(ENHMETAHEADER))) return nullptr;
    const unsigned char* p = obDataAt(r, 8, static_cast<int32_t>(n));
    if (!p) return nullptr;
    // The header's own byte count must lie within the stored bytes.
    ENHMETAHEADER h;
    memcpy(&h, p, sizeof h);
    if (h.iType != EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE || h.nBytes < sizeof h ||
        h.nBytes > n)
        return nullptr;
    *count = h.nBytes;
    return p;
}
}  // namespace

int32_t emfCalcSize(ObjRec* r) { return r ? r->length : 0; }

// The caller owns the returned handle and must delete it. SetEnhMetaFileBits copies the bits, so
// the record may be unlocked afterwards.
HENHMETAFILE emfFromRecord(const ObjRec* r)
{
    uint32_t n = 0;
    const unsigned char* p = storedBytes(r, &n);
    return p ? SetEnhMetaFileBits(n, p) : nullptr;
}

HENHMETAFILE emfFromObj(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? emfFromRecord(r.get()) : nullptr;
}

void emfDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    HENHMETAFILE mf = emfFromRecord(r);
    if (!mf) return;
    PageRect rc;
    obGetRectLocked(r, &rc);
    // Played over the object's whole rectangle, in 32-bit coordinates.
    RECT box = {rc.left, rc.top, rc.right, rc.bottom};
    ObDrawState st;
    obBeginDraw(dc, r, &st);
    PlayEnhMetaFile(dc, mf, &box);
    obEndDraw(dc, &st);
    DeleteEnhMetaFile(mf);
}

void emfScale(GmHandle h, const PageRect* rect)
{
    // Takes the handle itself, so it runs before the lock below. The bits stay as they are, since
    // emfDraw stretches them to the rectangle.
    obSetRect(h, rect);
    GmLock<ObjRec> r(h);
    if (!r || !rect) return;
    obDataSetI32(r.get(), 0, rect->right - rect->left);
    obDataSetI32(r.get(), 4, rect->bottom - rect->top);
}

PageRect* emfRect(PageRect* out, GmHandle h)
{
    obGetRect(h, out);
    return out;
}

void emfRotate(GmHandle, PagePoint, int16_t) {}

GmHandle emfNewObj(HENHMETAFILE emf)
{
    if (!emf) return nullptr;
    ENHMETAHEADER hd = {};
    // The upper limit keeps n + 94 within int32: the largest size accepted gives 0x7FFFFF00.
    if (!GetEnhMetaFileHeader(emf, sizeof hd, &hd) || hd.nBytes == 0 || hd.nBytes > 0x7FFFFF00u - 94)
        return nullptr;
    int32_t n = static_cast<int32_t>(hd.nBytes);
    // The bounds are device pixels of the reference device: at screen
    // resolution they become page units.
    int32_t w = unScreenToPageX(hd.rclBounds.right - hd.rclBounds.left + 1);
    // rclBounds includes its right and bottom edges, hence the + 1: top 0 and bottom 99 span 100
    // pixels.
    int32_t h = unScreenToPageY(hd.rclBounds.bottom - hd.rclBounds.top + 1);
    int32_t x = unScreenToPageX(hd.rclBounds.left), y = unScreenToPageY(hd.rclBounds.top);
    GmHandle rec = gmReAlloc(nullptr, n + 94);
    if (!rec) return nullptr;
    {
        // The block ends this lock before obMakeObj receives the handle.
        GmLock<unsigned char> p(rec);
        memset(p.get(), 0, static_cast<size_t>(n) + 94);
        reinterpret_cast<ObjRec*>(p.get())->length = n + 94;
        unsigned char* d = p.get() + kObHeaderSize;
        memcpy(d, &w, 4);
        memcpy(d + 4, &h, 4);
        GetEnhMetaFileBits(emf, static_cast<UINT>(n), d + 8);
    }
    PagePoint c[2] = {{x, y}, {x + w, y + h}};
    if (!obMakeObj(rec, kObtEnhancedMF, c, 2)) {
        gmFree(rec);
        return nullptr;
    }
    GmLock<ObjRec> r(rec);
    // Set again so that the length is n + 94 whatever obMakeObj left there.
    r->length = n + 94;
    return rec;
}

GmHandle emfLoadQuiet(const char* path)
{
    if (!path || !path[0] || !flExists(path)) return nullptr;
    HENHMETAFILE mf = GetEnhMetaFileA(path);
    if (!mf) return nullptr;
    // The object holds its own copy of the bits, so the metafile is deleted whether or not this
    // succeeds.
    GmHandle obj = emfNewObj(mf);
    DeleteEnhMetaFile(mf);
    return obj;
}

GmHandle emfImportFile(HWND window, const char* path)
{
    if (!path || !path[0]) return nullptr;
    if (!flExists(path)) {
        flReportError(window, path, kFlErrMissing);
        return nullptr;
    }
    return emfLoadQuiet(path);
}
