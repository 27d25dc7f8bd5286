// The write-back of node editing and the kind changes at its end.
#include "editing/epnodes.h"
#include <cstring>
#include <vector>
#include "editing/epstate.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/grpline.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
const char kDataError[] = "Error in object data";
const char kDataErrorCaption[] = "Press OK button to continue";

bool epWriteIsLineKind(int16_t k) { return k >= kObtLine && k <= kObtVLine; }

bool dropsDuplicates(int16_t k)
{
    return epWriteIsLineKind(k) || k == kObtPolyline || k == kObtPolygon || k == kObtPolyHV;
}

// The bytes after the point list (line ends or fill record); -1 when the
// record cannot hold what its flags and kind ask for.
int32_t trailingBytes(const ObjRec* r, int16_t n)
{
    const int64_t need = plnDataNeed(r);
    if (need < 0) return -1;
    const int64_t data = static_cast<int64_t>(kObHeaderSize) + r->nameLen;
    if (data + need > r->length) return -1;
    return static_cast<int32_t>(need - 2 - 8 * static_cast<int64_t>(n));
}
// Recomputes the record's size only when what the size asks for lies
// within the block: a damaged record keeps its length rather than being
// told of bytes it does not have.
void resize(ObjRec* r, GmHandle obj)
{
    const int64_t need = plnDataNeed(r);
    if (need < 0 || static_cast<int64_t>(kObHeaderSize) + r->nameLen + need > static_cast<int64_t>(gmSize(obj)))
        return;
    obSizeByType(r, 0);
}
}  // namespace

int16_t epDropDuplicates(PagePoint* pts, int16_t count)
{
    if (!pts || count <= 1) return count < 0 ? 0 : count;
    int16_t kept = 1;
    for (int16_t i = 1; i < count; ++i)
        if (pts[i].x != pts[kept - 1].x || pts[i].y != pts[kept - 1].y) pts[kept++] = pts[i];
    return kept;
}

bool epIsAxisRect(const PagePoint* p, int16_t count)
{
    if (!p || count != 4) return false;
    const bool a = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool b = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    return a || b;
}

GmHandle epWriteNodes(GmHandle obj, const PagePoint* pts, int16_t count, bool* changed)
{
    if (changed) *changed = false;
    if (!obj || !pts || count <= 0) return obj;
    int16_t oldCount = 0;
    int32_t trailing = 0, dataStart = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return obj;
        PagePoint* stored = obPointList(r.get(), &oldCount);
        if (!stored) return obj;
        if (oldCount == count) {
            bool same = true;
            for (int16_t i = 0; i < count && same; ++i)
                same = pts[i].x - r->cx == stored[i].x && pts[i].y - r->cy == stored[i].y;
            if (same) return obj;
        }
        trailing = trailingBytes(r.get(), oldCount);
        if (trailing < 0) return obj;
        dataStart = kObHeaderSize + r->nameLen;
    }
    const int32_t size = dataStart + 2 + 8 * static_cast<int32_t>(count) + trailing;
    // Handles are stable: growing keeps the handle; a failed growth leaves
    // the record (and its points) as they were.
    if (size > static_cast<int32_t>(gmSize(obj)) && !obReAlloc(obj, size)) return obj;
    GmLock<ObjRec> r(obj);
    unsigned char* data = reinterpret_cast<unsigned char*>(r.get()) + dataStart;
    memmove(data + 2 + 8 * count, data + 2 + 8 * oldCount, static_cast<size_t>(trailing));
    memcpy(data, &count, 2);
    r->length = size;
    PageRect box;
    rcBoundPts(pts, count, &box);
    obSetRectLocked(r.get(), &box);
    PagePoint* stored = reinterpret_cast<PagePoint*>(data + 2);
    for (int16_t i = 0; i < count; ++i) {
        const PagePoint q = {pts[i].x - r->cx, pts[i].y - r->cy};
        memcpy(&stored[i], &q, sizeof q);
    }
    if (count != oldCount) {
        if (count == 2) r->type = kObtLine;
        else if (epWriteIsLineKind(r->type)) r->type = kObtPolyline;
    }
    if (changed) *changed = true;
    return obj;
}

bool epFinalKind(HWND ws, GmHandle obj)
{
    int16_t n = 0;
    std::vector<PagePoint> pts;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        PagePoint* p = obPointList(r.get(), &n);
        if (!p) return false;
        if (n == 2) {
            // A line has no fill record: the record shrinks by the fill's bytes.
            r->type = kObtLine;
            r->fillKind = 0;
            resize(r.get(), obj);
            return true;
        }
        if (n > 2 && epWriteIsLineKind(r->type)) {
            r->type = kObtPolyline;
            return true;
        }
        if (r->type != kObtPolygon || n != 4) return true;
        pts.assign(p, p + n);
    }
    if (!epIsAxisRect(pts.data(), n)) return true;
    GmLock<ObjRec> r(obj);
    const int64_t need = plnDataNeed(r.get());
    const int32_t dataStart = kObHeaderSize + r->nameLen;
    if (need < 0 || dataStart + need > static_cast<int64_t>(gmSize(obj)) || dataStart + need > r->length) {
        msgBoxCaption(ws, kDataError, kDataErrorCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const int32_t fill = static_cast<int32_t>(need) - 2 - 8 * n;
    unsigned char* data = reinterpret_cast<unsigned char*>(r.get()) + dataStart;
    const int32_t wh[2] = {r->width, r->height};
    memmove(data + 8, data + 2 + 8 * n, static_cast<size_t>(fill));
    memcpy(data, wh, 8);
    r->type = r->width == r->height ? kObtSquare : kObtRectangle;
    r->rotation = 0;
    r->length = dataStart + 8 + fill;
    return true;
}

bool epNodesDiffer(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    int16_t n = 0;
    const PagePoint* stored = r ? obPointList(r.get(), &n) : nullptr;
    if (!stored || n != epNodeCount()) return true;
    for (int16_t i = 0; i < n; ++i) {
        PagePoint q;
        epGetNode(i, &q);
        if (q.x - r->cx != stored[i].x || q.y - r->cy != stored[i].y) return true;
    }
    return false;
}

GmHandle epCommit(HWND ws, GmHandle obj, bool final)
{
    if (!obj) return obj;
    udRecord(ws, obj, nullptr, kUdChange, 0);
    int16_t n = epNodeCount();
    const int16_t kindBefore = obGetType(obj);
    bool written = false;
    if (n > 0) {
        std::vector<PagePoint> pts(static_cast<size_t>(n));
        for (int16_t i = 0; i < n; ++i) epGetNode(i, &pts[static_cast<size_t>(i)]);
        if (dropsDuplicates(kindBefore)) {
            const int16_t kept = epDropDuplicates(pts.data(), n);
            if (kept != n && epSetNodes(pts.data(), kept)) n = kept;
            else if (kept != n) n = 0;   // the merged list could not be kept: nothing written
        }
        if (n > 0) obj = epWriteNodes(obj, pts.data(), n, &written);
    }
    bool recognised = true;
    if (final) recognised = epFinalKind(ws, obj);
    const int16_t kind = obGetType(obj);
    if (epIsCurveKind(kind) && written) {
        PageRect r;
        bzCalcRect(&r, obj);
    }
    {
        GmLock<ObjRec> r(obj);
        if (r && recognised) resize(r.get(), obj);
    }
    if (!recognised) {
        epSetObj(nullptr);
        return obj;
    }
    epSetObj(obj);
    epSetKind(kind);
    // At the end the kind is compared with the one the edit began with, so a
    // rectangle that went through node editing unchanged leaves the form so.
    if (written || kind != (final ? epGetStartKind() : kindBefore)) wsSetModified(ws);
    epCallHook(ws, 1, obj);
    return obj;
}
