// Moving objects with their members and attached objects.
#include "model/obgeo.h"
#include "model/objtree.h"
#include "foundation/map.h"

namespace {
// Moves every object of the sibling chain from h with its members and
// attached object. Chains are walked iteratively; members and attached
// objects nest at most kObMaxTreeDepth deep.
void offsetTree(GmHandle h, int32_t dx, int32_t dy, int depth)
{
    if (depth >= kObMaxTreeDepth) return;
    int32_t guard = 0;
    // s advances inside the body, while the record is locked; guard ends a chain that loops.
    for (GmHandle s = h; s && guard < 65536; ++guard) {
        GmHandle child, attached;
        {
            // The links are copied out under the lock, and the block ends before the recursion, so
            // no lock is held while members and attached objects move.
            GmLock<ObjRec> r(s);
            if (!r) return;
            obOffsetCentreLocked(r.get(), dx, dy);
            child = r->firstChild;
            attached = r->attached;
            s = r->nextSibling;
        }
        if (child) offsetTree(child, dx, dy, depth + 1);
        if (attached) offsetTree(attached, dx, dy, depth + 1);
    }
}

// Added in 64 bits so that two large coordinates can't overflow.
int32_t middleOf(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2); }
}  // namespace

void obOffsetCentreLocked(ObjRec* r, int32_t dx, int32_t dy)
{
    if (!r) return;
    r->cx += dx;
    r->cy += dy;
}

void obOffsetSelf(GmHandle h, int32_t dx, int32_t dy)
{
    GmLock<ObjRec> r(h);
    obOffsetCentreLocked(r.get(), dx, dy);
}

// Moves the following siblings too, not just r and what hangs from it. Siblings start at depth 0
// because they are on r's own level; members and attached objects are one deeper.
void obOffsetLocked(ObjRec* r, int32_t dx, int32_t dy)
{
    if (!r || (dx == 0 && dy == 0)) return;
    offsetTree(r->firstChild, dx, dy, 1);
    offsetTree(r->nextSibling, dx, dy, 0);
    offsetTree(r->attached, dx, dy, 1);
    obOffsetCentreLocked(r, dx, dy);
}

void obOffset(GmHandle h, int32_t dx, int32_t dy)
{
    GmLock<ObjRec> r(h);
    obOffsetLocked(r.get(), dx, dy);
}

void obOffsetAlone(GmHandle h, int32_t dx, int32_t dy)
{
    if (!h) return;
    GmHandle next = obGetNextSibling(h);
    // Cutting the link for the duration keeps obOffset from reaching the siblings; the saved link
    // must be restored afterwards or the rest of the chain is lost.
    obSetNextSibling(h, nullptr);
    obOffset(h, dx, dy);
    obSetNextSibling(h, next);
}

void obOffsetList(GmHandle first, int32_t dx, int32_t dy)
{
    for (GmHandle s = first; s; s = obGetNext(s)) obOffset(s, dx, dy);
}

void obMoveCenterTo(GmHandle h, PagePoint p)
{
    if (!h) return;
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    // The move is passed on as a difference: from centre x 120 to 300 is dx 180. Since obOffset
    // does the work, following siblings shift equally.
    obOffset(h, p.x - c.x, p.y - c.y);
}

void obMoveTo(GmHandle h, const PageRect* rect)
{
    if (!h || !rect) return;
    PageRect r;
    obGetRect(h, &r);
    // Only the left and top of rect matter; the object keeps its size.
    obOffset(h, rect->left - r.left, rect->top - r.top);
}

void obMoveTopRightTo(GmHandle h, PagePoint p)
{
    PageRect r;
    obGetRect(h, &r);
    obOffset(h, p.x - r.right, p.y - r.top);
}

void obMoveBottomLeftTo(GmHandle h, PagePoint p)
{
    PageRect r;
    obGetRect(h, &r);
    obOffset(h, p.x - r.left, p.y - r.bottom);
}

void obMoveBottomRightTo(GmHandle h, PagePoint p)
{
    PageRect r;
    obGetRect(h, &r);
    obOffset(h, p.x - r.right, p.y - r.bottom);
}

void obCenterInWnd(HWND window, GmHandle h)
{
    if (!h) return;
    PageRect client;
    wndGetClientPage(window, &client);
    obMoveCenterTo(h, PagePoint{middleOf(client.left, client.right), middleOf(client.top, client.bottom)});
}
