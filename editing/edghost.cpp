// NOT-XOR outlines of objects and trees.
#include "editing/edghost.h"
#include <vector>
#include "model/obdisp.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"

namespace {
// Shifts the object's flat outline by (dx, dy) and draws it; with fewer than two usable points the
// object's rectangle stands in. Pen and raster mode stay as the caller set them.
void drawOne(HDC dc, GmHandle obj, int32_t dx, int32_t dy)
{
    const int16_t type = obGetType(obj);
    int16_t n = 0;
    GmHandle block = obGetFlatOutline(obj, &n);
    std::vector<POINT> pts;
    {
        // The inner scope ends the lock before gmFree gives the block back; the size test keeps
        // the loop inside the block whatever n says.
        GmLock<PagePoint> p(block);
        if (p && n > 0 && gmSize(block) >= n * sizeof(PagePoint))
            for (int16_t i = 0; i < n; ++i) pts.push_back(POINT{p.get()[i].x + dx, p.get()[i].y + dy});
    }
    gmFree(block);
    // Polygon and Rectangle fill with the selected brush, which would cover the inside of the
    // shape as well as its edge.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (pts.size() >= 2) {
        if (edIsOpenOutline(type))
            Polyline(dc, pts.data(), static_cast<int>(pts.size()));
        else
            Polygon(dc, pts.data(), static_cast<int>(pts.size()));
    } else {
        PageRect r;
        obGetRect(obj, &r);
        Rectangle(dc, r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    }
    SelectObject(dc, oldBrush);
}

// Walks first and its following siblings. A group or chain draws nothing of its own, just its
// members one level deeper, until the depth limit ends the descent.
void drawTree(HDC dc, GmHandle first, int32_t dx, int32_t dy, int depth)
{
    if (depth >= kObMaxTreeDepth) return;
    for (GmHandle h = first; h; h = obGetNextSibling(h)) {
        const int16_t type = obGetType(h);
        if (type == kObtGroup || type == kObtChain)
            drawTree(dc, obGetFirstChild(h), dx, dy, depth + 1);
        else
            drawOne(dc, h, dx, dy);
    }
}
}  // namespace

bool edIsOpenOutline(int16_t type)
{
    switch (type) {
    case 2: case 4: case 5: case 12: case 14: case 17: case 18: case 31: case 32: case 33: case 34:
        return true;
    default: return false;
    }
}

void edDrawGhost(HDC dc, GmHandle obj) { edGhostBy(dc, obj, 0, 0); }

void edDrawGhostTree(HDC dc, GmHandle first)
{
    if (dc) drawTree(dc, first, 0, 0, 0);
}

void edGhostBy(HDC dc, GmHandle obj, int32_t dx, int32_t dy)
{
    if (!dc || !obj) return;
    const int16_t type = obGetType(obj);
    if (type == kObtGroup || type == kObtChain)
        drawTree(dc, obGetFirstChild(obj), dx, dy, 1);
    else
        drawOne(dc, obj, dx, dy);
}

void edGhostAt(HDC dc, GmHandle obj, PagePoint centre)
{
    PagePoint c = {0, 0};
    obGetCenter(obj, &c);
    // A centre now at (100, 50) and a target of (130, 40) give the offset (30, -10).
    edGhostBy(dc, obj, centre.x - c.x, centre.y - c.y);
}
