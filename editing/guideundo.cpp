// The page view's guide moves and their undo steps.
#include "editing/guide.h"
#include <climits>
#include <cstring>
#include <vector>
#include "editing/udstep.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// The strip of the page a guide line takes, a few pixels wide, at pos.
void repaintBand(HWND view, GmHandle page, int32_t pos, int dir)
{
    // The strip spans the whole page along the guide line. The code below narrows only the other
    // axis, so this size has to be set first.
    PageRect r = {0, 0, 0, 0};
    if (PgLock p{page}) rcSet(&r, 0, 0, p.rec()->width, p.rec()->height);
    wsSelectMapping(view);
    // The conversion depends on the mapping selected just above. The extra unit makes up for
    // rounding: if 3 pixels come to 40 page units, half is 41 and the band runs from pos - 41 to
    // pos + 41.
    const int32_t half = dcDevToPageCX(3) + 1;
    if (dir == kGuideVert) {
        r.left = pos - half;
        r.right = pos + half;
    } else {
        r.top = pos - half;
        r.bottom = pos + half;
    }
    wndInvalidatePage(view, &r, 1);
}

int32_t guideUndoRead32(const uint8_t* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}
}  // namespace

bool guideMove(HWND view, int i, int32_t pos, int dir)
{
    GmHandle page = wsGetCurPage(view);
    GmHandle old = pgGetGuidesOf(page);
    // The move is made on a duplicate, so the old block stays unchanged and can be handed to the
    // undo step.
    GmHandle work = old ? gmDup(old) : nullptr;
    if (!work) {
        gmFree(old);
        return false;
    }
    int32_t from = 0;
    bool moved;
    {
        GmLock<GuideBlock> b(work);
        // Read before the move, because sorting can give index i to another guide. With guides at
        // 100, 200 and 300, moving index 0 to 250 leaves 200 at index 0.
        from = guideAt(b.get(), i, dir);
        moved = guideMove(b.get(), i, pos, dir);
    }
    // A move that did nothing records no step. The old block is freed here only in that case; once
    // udRecord has been called, the block is no longer this function's to free.
    if (!moved || !udRecord(view, nullptr, old, kUdGuides, 0)) {
        if (!moved) gmFree(old);
        gmFree(work);
        return false;
    }
    pgSetGuides(page, work);
    gmFree(work);
    repaintBand(view, page, from, dir);
    repaintBand(view, page, pos, dir);
    wsSetModified(view);
    return true;
}

// Takes over guides on every path, success or failure, so the caller must not free or use the
// handle afterwards. The objs array is only read.
bool guideRecordMoveUndo(HWND view, GmHandle guides, int32_t count, int dir, int32_t offset, const GmHandle* objs)
{
    int32_t glen = 0;
    {
        GmLock<GuideBlock> g(guides);
        glen = g ? gbLength(g.get(), gmSize(guides)) : 0;
    }
    // The limit on count is written as a division so that the sum below cannot overflow an int32.
    if (!glen || count < 0 || (count > 0 && !objs) || count > (INT32_MAX - kGuideMoveHead - glen) / 4) {
        gmFree(guides);
        udDiscard(view, true);
        return false;
    }
    // For two objects and an empty 38-byte block this is 16 + 8 + 38 = 62, with the block starting
    // at offset 24.
    const int32_t length = kGuideMoveHead + 4 * count + glen;
    GmHandle data = gmReAlloc(nullptr, length);
    if (data) {
        GmLock<uint8_t> p(data);
        GmLock<uint8_t> g(guides);
        const int16_t d = static_cast<int16_t>(dir);
        memcpy(p.get(), &length, 4);
        memcpy(p.get() + 4, &count, 4);
        memcpy(p.get() + 8, &offset, 4);
        memcpy(p.get() + 12, &d, 2);
        if (count > 0) memcpy(p.get() + kGuideMoveHead, objs, static_cast<size_t>(count) * 4);
        memcpy(p.get() + kGuideMoveHead + 4 * count, g.get(), static_cast<size_t>(glen));
    }
    gmFree(guides);
    if (!data) {
        udDiscard(view, true);
        return false;
    }
    return udRecord(view, nullptr, data, kUdGuideMove, 0);
}

void guideRestore(HWND view, GmHandle guides)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return;
    pgSetGuides(page, guides);
    wsSetModified(view);
    InvalidateRect(view, nullptr, TRUE);
}

bool guideUndoMove(HWND view, GmHandle data)
{
    GmHandle guides = nullptr;
    std::vector<GmHandle> objs;
    int32_t offset = 0;
    int dir = 0;
    {
        GmLock<uint8_t> p(data);
        const uint32_t held = gmSize(data);
        // The fixed head must be present before its fields are read. The stored length is then
        // checked against the real size, and count against that length: a length of 62 allows at
        // most (62 - 16) / 4 = 11 handles.
        if (!p || held < kGuideMoveHead) return false;
        const int32_t length = guideUndoRead32(p.get()), count = guideUndoRead32(p.get() + 4);
        if (length < kGuideMoveHead || static_cast<uint32_t>(length) > held || count < 0 ||
            count > (length - kGuideMoveHead) / 4)
            return false;
        const int32_t at = kGuideMoveHead + 4 * count;
        if (!gbIsSound(p.get() + at, length - at)) return false;
        offset = guideUndoRead32(p.get() + 8);
        int16_t d;
        memcpy(&d, p.get() + 12, 2);
        dir = d;
        objs.resize(static_cast<size_t>(count));
        if (count > 0) memcpy(objs.data(), p.get() + kGuideMoveHead, static_cast<size_t>(count) * 4);
        // Everything needed is copied out before the first object moves, so data that fails a
        // check leaves the page untouched.
        guides = gmFromBytes(p.get() + at, gbLength(p.get() + at, length - at));
        if (!guides) return false;
    }
    wsSelectMapping(view);
    for (GmHandle h : objs) {
        // Only objects still on the page go back; the others are gone.
        if (!wsHasObj(view, h)) continue;
        // Invalidated before and after the shift, so that both the place it leaves and the place
        // it returns to are repainted.
        obInvalidate(view, h);
        if (dir == kGuideVert) obOffset(h, -offset, 0);
        else obOffset(h, 0, -offset);
        obInvalidate(view, h);
    }
    guideRestore(view, guides);
    gmFree(guides);
    return true;
}
