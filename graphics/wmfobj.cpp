// Windows metafile objects (type 61): checking, making, importing, playing.
#include "graphics/wmfobj.h"
#include "graphics/imgwic.h"
#include "graphics/imglayer.h"
#include "model/obmake.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/obxform.h"
#include <cstdlib>
#include <cstring>

namespace {
// Metafile bytes are walked record by record before they are stored or handed to GDI.
// wmfNewObjFromBytes checks a block with wmfCheckBytes and builds a type 61 record round it; the
// two loaders feed it a file's contents, one with messages and one without. Drawing goes the other
// way: wmfFromRecord takes the stored bytes out of the record, checks them again and makes a GDI
// metafile, which wmfDraw maps onto the object's rectangle, plays and deletes.
enum { kMetaHeaderSize = 18, kWmfOffBytes = 16 };

uint16_t rdU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t rd32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The stored metafile of a record and its byte count (placeable header
// included), when the count at offset 4 fits the record.
const unsigned char* storedWmfBytes(const ObjRec* r, uint32_t* count)
{
    *count = 0;
    if (!r || r->type != kObtMetaPict) return nullptr;
    // The stored count includes the 8 bytes at offsets 8 to 15, so a metafile of 46 bytes is
    // stored as 54. A count that cannot be read gives -1 and fails the next test.
    int32_t n = obDataI32(r, 4, -1) - 8;
    if (n <= 0) return nullptr;
    const unsigned char* p = obDataAt(r, kWmfOffBytes, n);
    if (p) *count = static_cast<uint32_t>(n);
    return p;
}
// How many object-table indexes lead the record's parameters.
int handleParams(uint16_t fn)
{
    switch (fn) {
    case 0x012D:   // select object
    case 0x01F0:   // delete object
    case 0x0234:   // select palette
    case 0x012C:   // select clip region
    case 0x012A:   // invert region
    case 0x012B:   // paint region
        return 1;
    case 0x0228:   // fill region: region, brush
    case 0x0429:   // frame region: region, brush
        return 2;
    default: return 0;
    }
}
}  // namespace

uint32_t wmfCheckBytes(const unsigned char* p, uint32_t count, bool* placeable)
{
    *placeable = false;
    if (!p || count < kMetaHeaderSize) return 0;
    uint32_t at = 0;
    if (rd32(p) == kWmfPlaceableMagic) {
        // A placeable file needs at least 22 + 18 = 40 bytes and a zero handle field.
        if (count < sizeof(WmfPlaceable) + kMetaHeaderSize || rdU16(p + 4) != 0) return 0;
        *placeable = true;
        at = sizeof(WmfPlaceable);
    }
    const unsigned char* m = p + at;
    uint16_t type = rdU16(m), headerWords = rdU16(m + 2);
    // The header gives the size in 16-bit words; 64 bits keep the doubling from wrapping. The
    // smallest metafile, a header and an end record, is 12 words, 24 bytes.
    uint64_t bytes = 2ull * rd32(m + 6);
    if ((type != 1 && type != 2) || headerWords < kMetaHeaderSize / 2) return 0;
    // The whole metafile, and every record walked by its own size, lie
    // within the bytes there are.
    if (bytes < 2ull * headerWords || at + bytes > count) return 0;
    uint64_t pos = 2ull * headerWords;
    uint16_t objects = rdU16(m + 10);
    // Only the end record (function 0) leaves the loop with success; a metafile without one runs
    // into the bounds tests and is refused.
    for (;;) {
        if (pos + 6 > bytes) return 0;
        uint64_t words = rd32(m + pos);
        uint16_t fn = rdU16(m + pos + 4);
        // A record takes at least 3 words: a 4-byte size and a 2-byte function. Without this
        // minimum, a size of 0 would leave pos where it is and the loop would not end.
        if (words < 3 || pos + 2 * words > bytes) return 0;
        // Records that name entries of the object table name existing ones:
        // the player does not check them.
        int refs = handleParams(fn);
        // The indexes follow the 3 leading words, so one index needs 4 words and two need 5.
        if (refs && words < 3u + refs) return 0;
        for (int i = 0; i < refs; ++i)
            if (rdU16(m + pos + 6 + 2 * i) >= objects) return 0;
        pos += 2 * words;
        if (fn == 0) break;
    }
    // The length comes from the header, not from count, so bytes after the metafile are left out
    // of what gets stored.
    return static_cast<uint32_t>(at + bytes);
}

int wmfPlaceableRect(const WmfPlaceable* h, PageRect* out)
{
    if (!h || h->magic != kWmfPlaceableMagic) return 0;
    int32_t u = h->unitsPerInch;
    // Page units are 1440 to the inch: 500 at 1000 units per inch becomes 720. With 0 units per
    // inch the value passes through unchanged, which also avoids dividing by zero.
    auto conv = [u](int32_t v) { return u ? static_cast<int32_t>(static_cast<int64_t>(v) * 1440 / u) : v; };
    out->left = conv(h->left);
    out->top = conv(h->top);
    out->right = conv(h->right);
    out->bottom = conv(h->bottom);
    return 1;
}

// A null result has two meanings: status 1 says the bytes were refused, status 0 that the record
// could not be allocated or made.
GmHandle wmfNewObjFromBytes(const void* bytes, uint32_t count, int* status)
{
    if (status) *status = 0;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    bool placeable = false;
    uint32_t n = wmfCheckBytes(p, count, &placeable);
    if (!n) {
        if (status) *status = 1;
        return nullptr;
    }
    // A metafile without a placeable header names no size, so it starts as a square of two inches.
    PageRect rc = {0, 0, 2880, 2880};
    if (placeable) {
        WmfPlaceable h;
        memcpy(&h, p, sizeof h);
        wmfPlaceableRect(&h, &rc);
    }
    // Keeps n + 102 within a signed 32-bit length.
    if (n > 0x7FFFFF00u - 102) {
        if (status) *status = 1;
        return nullptr;
    }
    // 102 is the fixed 94 bytes plus the 8 counted in the stored size: 46 metafile bytes make a
    // record of 148.
    GmHandle rec = gmReAlloc(nullptr, static_cast<int32_t>(n) + 102);
    if (!rec) return nullptr;
    {
        GmLock<unsigned char> q(rec);
        memset(q.get(), 0, n + 102);
        ObjRec* r = reinterpret_cast<ObjRec*>(q.get());
        r->length = static_cast<int32_t>(n) + 102;
        int32_t stored = static_cast<int32_t>(n) + 8;
        memcpy(q.get() + kObHeaderSize + 4, &stored, 4);
        memcpy(q.get() + kObHeaderSize + kWmfOffBytes, p, n);
    }
    PagePoint c[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    if (!obMakeObj(rec, kObtMetaPict, c, 2)) {
        gmFree(rec);
        return nullptr;
    }
    GmLock<ObjRec> r(rec);
    // Set again after obMakeObj, so that the length covers the metafile whatever that call left
    // there.
    r->length = static_cast<int32_t>(n) + 102;
    return rec;
}

GmHandle wmfLoadQuiet(const char* path)
{
    GmHandle bytes = nullptr;
    if (imgReadFileBytes(path, &bytes) != kImgOk) return nullptr;
    GmHandle obj;
    {
        // The inner block ends the lock before the bytes are freed.
        GmLock<unsigned char> p(bytes);
        obj = wmfNewObjFromBytes(p.get(), gmSize(bytes), nullptr);
    }
    gmFree(bytes);
    return obj;
}

GmHandle wmfImportFile(HWND window, const char* path)
{
    if (!path || !path[0]) return nullptr;
    if (!flExists(path)) {
        flReportError(window, path, kFlErrMissing);
        return nullptr;
    }
    GmHandle bytes = nullptr;
    int rc = imgReadFileBytes(path, &bytes);
    // Content the reader does not recognise is let through, because wmfCheckBytes decides below
    // whether it is a metafile.
    if (rc != kImgOk && rc != kImgUnknownContent) {
        flReportError(window, path, kFlErrReadFailed);
        return nullptr;
    }
    GmHandle obj = nullptr;
    // Starts at 1 so that an empty or too short file also brings up message 606; a failed
    // allocation sets it to 0 and stays silent.
    int status = 1;
    if (bytes) {
        GmLock<unsigned char> p(bytes);
        if (gmSize(bytes) >= 22) obj = wmfNewObjFromBytes(p.get(), gmSize(bytes), &status);
    }
    gmFree(bytes);
    if (!obj) {
        if (status) msgErrorId(window, 606);
        return nullptr;
    }
    PageRect client, rect;
    wndGetClientPage(window, &client);
    obGetRect(obj, &rect);
    GmLock<ObjRec> r(obj);
    // Moves the object by the distance between the two top left corners, which leaves its size
    // alone.
    r->cx += client.left - rect.left;
    r->cy += client.top - rect.top;
    return obj;
}

int32_t wmfCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t n = obDataI32(r, 4, -1);
    int64_t want = 94 + static_cast<int64_t>(r->nameLen) + n;
    // The length can shrink here but not grow: a sum beyond the present length, or a count below
    // 8, leaves the record as it is.
    if (n < 8 || want > r->length) return r->length;
    r->length = static_cast<int32_t>(want);
    return r->length;
}

void wmfScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

PageRect* wmfRect(PageRect* out, GmHandle h)
{
    obGetRect(h, out);
    return out;
}

HMETAFILE wmfFromRecord(const ObjRec* r)
{
    uint32_t n = 0;
    const unsigned char* p = storedWmfBytes(r, &n);
    bool placeable = false;
    uint32_t need = wmfCheckBytes(p, n, &placeable);
    if (!need) return nullptr;
    uint32_t at = placeable ? sizeof(WmfPlaceable) : 0;
    // GDI takes only the standard metafile, so the placeable header is skipped and its 22 bytes
    // taken off the count.
    return SetMetaFileBitsEx(need - at, p + at);
}

HMETAFILE wmfFromObj(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? wmfFromRecord(r.get()) : nullptr;
}

void wmfDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    HMETAFILE mf = wmfFromRecord(r);
    if (!mf) return;
    uint32_t n = 0;
    const unsigned char* p = storedWmfBytes(r, &n);
    WmfPlaceable ph = {};
    bool placeable = n >= sizeof ph && rd32(p) == kWmfPlaceableMagic;
    if (placeable) memcpy(&ph, p, sizeof ph);
    PageRect rc;
    obGetRectLocked(r, &rc);
    POINT pt[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    // The corners must be converted while the caller's mapping is still in force, since viewport
    // origins and extents are in device units.
    LPtoDP(dc, pt, 2);
    // Restoring this state undoes both the mapping set below and whatever the played records
    // change.
    int saved = SaveDC(dc);
    if (placeable) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetViewportOrgEx(dc, pt[0].x, pt[0].y, nullptr);
        SetViewportExtEx(dc, pt[1].x - pt[0].x, pt[1].y - pt[0].y, nullptr);
        SetWindowOrgEx(dc, ph.left, ph.top, nullptr);
        SetWindowExtEx(dc, std::abs(ph.right - ph.left), std::abs(ph.bottom - ph.top), nullptr);
    } else {
        // Mode 0 means the metafile came from a file; the mapping mode in force is then kept.
        int16_t mode = obDataI16(r, 8);
        SetViewportOrgEx(dc, pt[0].x, pt[0].y, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        if (mode) SetMapMode(dc, mode);
        SetWindowExtEx(dc, 1, 1, nullptr);
        int16_t xe = obDataI16(r, 10), ye = obDataI16(r, 12);
        // In isotropic mode the window extents must be set before the viewport extents, because
        // GDI adjusts the viewport to their ratio. In the fixed-scale modes GDI ignores both
        // calls.
        if (mode == MM_ISOTROPIC && xe && ye) SetWindowExtEx(dc, xe, ye, nullptr);
        SetViewportExtEx(dc, pt[1].x - pt[0].x, pt[1].y - pt[0].y, nullptr);
    }
    PlayMetaFile(dc, mf);
    RestoreDC(dc, saved);
    DeleteMetaFile(mf);
}
