// Handle squares, turns and scratch copies of the shape handle modes.
#include "editing/shphandle.h"
#include <cmath>
#include <cstring>
#include "foundation/map.h"
#include "foundation/mrk.h"
#include "model/obj.h"
#include "workspace/wsview.h"
#include "editing/selcur.h"
#include "model/obdraw.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"

namespace {
// The record's fields between the length and the links.
const int32_t kFieldsAt = 4;
// Bytes 58 up to the header size hold the links. shpRestoreRecord steps over them, so a restored
// object keeps its own place on the page.
const int32_t kFieldsEnd = 58;
const int32_t kLinksEnd = kObHeaderSize;
}  // namespace

PagePoint shpPageAt(HWND ws, LPARAM lp)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

void shpDrawSquares(HDC dc, const PagePoint* pts, int count, COLORREF colour, bool filled, int mix)
{
    if (!dc || !pts || count <= 0) return;
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HBRUSH brush = filled ? CreateSolidBrush(colour) : nullptr;
    HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    const int oldMix = SetROP2(dc, mix);
    for (int i = 0; i < count; ++i) drwHandle(dc, pts[i], 0);
    // The old mix, brush and pen go back before the deletes, since GDI does not delete a pen or
    // brush that is still selected into a context.
    SetROP2(dc, oldMix);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (brush) DeleteObject(brush);
    if (pen) DeleteObject(pen);
}

PagePoint shpTurn(PagePoint p, double tenths)
{
    if (tenths == 0) return p;
    const double t = tenths * 0.1 * kGeoPi / 180.0;
    // With 900 tenths c is 0 and s is 1, so (100, 0) becomes (0, -100): a point to the right of
    // the origin moves straight above it.
    const double c = std::cos(t), s = std::sin(t);
    // Counter-clockwise on the page is clockwise in y-down numbers.
    return PagePoint{geoRound(p.x * c + p.y * s), geoRound(-p.x * s + p.y * c)};
}

int32_t shpNearest(double v) { return geoRound(v); }

GmHandle shpScratchCopy(GmHandle obj)
{
    if (!obj || gmSize(obj) < static_cast<uint32_t>(kObHeaderSize)) return nullptr;
    GmHandle copy = gmPrefixDup(obj);
    if (!copy) return nullptr;
    GmLock<ObjRec> r(copy);
    if (!r || gmSize(copy) < static_cast<uint32_t>(kObHeaderSize)) {
        gmFree(copy);
        return nullptr;
    }
    // The duplicate carries the original's link values. Left in place, they would make the copy
    // refer to neighbours and members that belong to the original.
    r->extra = r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = nullptr;
    return copy;
}

bool shpRestoreRecord(GmHandle obj, GmHandle saved)
{
    if (!obj || !saved) return false;
    const uint32_t have = gmSize(saved);
    int32_t length = 0;
    {
        GmLock<unsigned char> s(saved);
        if (!s || have < static_cast<uint32_t>(kObHeaderSize)) return false;
        memcpy(&length, s.get(), sizeof length);
    }
    // The stored length must cover at least the header and must not run past the saved block,
    // because it sets the size of the second copy below.
    if (length < kObHeaderSize || static_cast<uint32_t>(length) > have) return false;
    // Growing comes before both blocks are locked, so the pointers below are taken from the block
    // at its final size. A block that is already larger keeps its size, and the length field alone
    // marks the shorter record.
    if (gmSize(obj) < static_cast<uint32_t>(length) && !gmReAlloc(obj, length)) return false;
    GmLock<unsigned char> s(saved);
    GmLock<unsigned char> d(obj);
    if (!s || !d) return false;
    memcpy(d.get() + kFieldsAt, s.get() + kFieldsAt, kFieldsEnd - kFieldsAt);
    memcpy(d.get() + kLinksEnd, s.get() + kLinksEnd, static_cast<size_t>(length - kLinksEnd));
    memcpy(d.get(), &length, sizeof length);
    return true;
}

void shpInvalidate(HWND ws, GmHandle obj)
{
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
}

void shpLeaveMode(HWND ws, GmHandle obj, bool keepMode)
{
    wsExitMode(ws, false);
    tboxEnableTool(kShpRotateToolCmd, true);
    // An object that is no longer on the page is replaced by null, so neither selection call below
    // gets its handle.
    if (obj && !wsHasObj(ws, obj)) obj = nullptr;
    if (keepMode) selSetCurrent(ws, obj);
    else selSelectObj(ws, obj);
}
