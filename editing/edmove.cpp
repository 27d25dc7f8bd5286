// Moving the selected object: by offsets, by keyboard steps, onto the grid
// and onto the page's inner rectangle.
#include "editing/edmove.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
const int kMoveTextLocked = 889;
const int kMoveCmdStatusRefresh = 910;

// True means the warning has already been shown, so a caller only has to return without changing
// anything.
bool refuseLocked(HWND ws, GmHandle obj)
{
    if (!obIsLocked(obj)) return false;
    msgWarningId(ws, kMoveTextLocked);
    return true;
}

// The auto-repeat of a held nudge key: an XOR frame walks, the object stays
// until the last step.
struct NudgeRepeat {
    HWND ws = nullptr;
    HDC dc = nullptr;
    GmHandle obj = nullptr;
    PageRect rect = {0, 0, 0, 0};
    int32_t dx = 0, dy = 0;
    bool shown = false;
};
// One repeat exists at a time, shared by all views. Its obj and ws tell edNudge whether the next
// key repeat still belongs to it.
NudgeRepeat g_repeat;

// Drawing is XOR, so a second call with the same dx and dy erases the frame. Offsets may therefore
// change only while the frame is erased.
void repeatFrame()
{
    if (!g_repeat.dc) return;
    wsSelectMapping(g_repeat.ws);
    PageRect r = g_repeat.rect;
    rcOffset(&r, g_repeat.dx, g_repeat.dy);
    dcXorFrame(g_repeat.dc, &r);
}

// The frame is erased first because that needs the DC and the offsets, which the next two steps
// give up.
void endRepeat()
{
    if (g_repeat.shown) repeatFrame();
    if (g_repeat.dc) ReleaseDC(g_repeat.ws, g_repeat.dc);
    g_repeat = NudgeRepeat{};
}

// Scrolls the view so that a target coordinate outside what it shows comes
// to its edge (or, for a centre, to its centre).
void bringIntoView(HWND ws, int32_t x, int32_t y, bool centreX, bool centreY, bool doX, bool doY)
{
    wsSelectMapping(ws);
    PageRect seen;
    wndGetClientPage(ws, &seen);
    if (doX && (x < seen.left || x > seen.right)) {
        // With 0 to 1000 in view, x = 1200 scrolls by 200 from the right edge, or by 700 from the
        // middle (500) when centred. A coordinate exactly on an edge counts as seen.
        const int32_t from = centreX ? (seen.left + seen.right) / 2 : (x < seen.left ? seen.left : seen.right);
        wsScrollH(ws, x - from);
        PostMessageA(ws, WM_COMMAND, 912, 0);
    }
    if (doY && (y < seen.top || y > seen.bottom)) {
        const int32_t from = centreY ? (seen.top + seen.bottom) / 2 : (y < seen.top ? seen.top : seen.bottom);
        wsScrollV(ws, y - from);
        PostMessageA(ws, WM_COMMAND, 913, 0);
    }
}
}  // namespace

bool edMoveObjBy(HWND ws, GmHandle obj, int32_t dx, int32_t dy)
{
    if (!obj || (dx == 0 && dy == 0)) return false;
    if (refuseLocked(ws, obj)) return false;
    // Undo is recorded before obOffset, while the object is still in its old place. If recording
    // fails, nothing has moved.
    if (!udRecord(ws, obj, nullptr, kUdMove, 0)) return false;
    // The old and the new area are painted again, the handles with them.
    selRedrawObj(ws, obj);
    obOffset(obj, dx, dy);
    selRedrawObj(ws, obj);
    if (obj == wsGetSelObj(ws)) selSetCurrentEx(ws, obj, true);
    PostMessageA(ws, WM_COMMAND, kMoveCmdStatusRefresh, 0);
    wsSetModified(ws);
    return true;
}

bool edNudge(HWND ws, GmHandle obj, int cmd, LPARAM lp)
{
    // Nudges act on a selection in selection mode only.
    if (!obj || wsGetMode(ws) != kSelMode) {
        msgBeep();
        return false;
    }
    if (refuseLocked(ws, obj)) return false;
    int32_t dx = 0, dy = 0;
    wsGetSnapStep(ws, &dx, &dy);
    selNudgeDir(cmd, &dx, &dy);
    const int phase = LOWORD(lp);
    if (phase == 0) return edMoveObjBy(ws, obj, dx, dy);
    // A later phase arriving for another object or view also starts afresh, so totals of two
    // objects never mix.
    if (phase == 1 || g_repeat.obj != obj || g_repeat.ws != ws) {
        endRepeat();
        g_repeat.ws = ws;
        g_repeat.obj = obj;
        obGetRect(obj, &g_repeat.rect);
        g_repeat.dc = wsGetDC(ws);
    }
    // The frame is erased at its old offset before the step is added, then drawn at the new one.
    if (g_repeat.shown) repeatFrame();
    g_repeat.dx += dx;
    g_repeat.dy += dy;
    repeatFrame();
    g_repeat.shown = true;
    // False here because only the frame has walked; the object has not moved yet.
    if (HIWORD(lp) == 0) return false;
    // The totals are copied out because endRepeat clears g_repeat. The whole walk then becomes one
    // move with one undo record.
    const int32_t tx = g_repeat.dx, ty = g_repeat.dy;
    endRepeat();
    return edMoveObjBy(ws, obj, tx, ty);
}

PagePoint edGridSnapOffset(PagePoint corner, int16_t divisions)
{
    // Snapping works on a copy, so the difference is the move: a corner at 130 that snaps to 144
    // gives 14.
    PagePoint c = corner;
    dcSnapPts(&c, 1, divisions);
    return PagePoint{c.x - corner.x, c.y - corner.y};
}

bool edSnapToGrid(HWND ws, GmHandle obj)
{
    // The lock is tested here as well as in edMoveObjBy, which returns on a zero offset before
    // testing it. A locked object already on the grid thus still gets the warning.
    if (!obj || refuseLocked(ws, obj)) return false;
    PageRect r;
    obGetRect(obj, &r);
    // edGridSnapOffset works in the current mapping, so the view's mapping must be selected first.
    wsSelectMapping(ws);
    const PagePoint d = edGridSnapOffset(PagePoint{r.left, r.top}, wsGetDivisions(ws));
    return edMoveObjBy(ws, obj, d.x, d.y);
}

PagePoint edSnapToAreaOffset(const PageRect& o, const PageRect& a, int cmd)
{
    // Halves are truncated: an object from 100 to 301 has its centre at 200, and an area from 0 to
    // 1000 at 500, giving a move of 300.
    const int32_t ocx = o.left + (o.right - o.left) / 2, ocy = o.top + (o.bottom - o.top) / 2;
    const int32_t acx = a.left + (a.right - a.left) / 2, acy = a.top + (a.bottom - a.top) / 2;
    switch (cmd) {
    case kEdCmdSnapLeft: return {a.left - o.left, 0};
    case kEdCmdSnapRight: return {a.right - o.right, 0};
    case kEdCmdSnapTop: return {0, a.top - o.top};
    case kEdCmdSnapBottom: return {0, a.bottom - o.bottom};
    case kEdCmdSnapCentre: return {acx - ocx, acy - ocy};
    case kEdCmdSnapHCentre: return {acx - ocx, 0};
    case kEdCmdSnapVCentre: return {0, acy - ocy};
    default: return {0, 0};
    }
}

bool edSnapToPage(HWND ws, GmHandle obj, int cmd)
{
    if (!obj || refuseLocked(ws, obj)) return false;
    GmHandle page = wsGetCurPage(ws);
    PageRect area;
    if (!page || !pgGetInnerRect(page, &area)) return false;
    PageRect r;
    obGetRect(obj, &r);
    const PagePoint d = edSnapToAreaOffset(r, area, cmd);
    // The result is kept rather than tested, so the view still scrolls to the target when the
    // object was already there.
    const bool moved = edMoveObjBy(ws, obj, d.x, d.y);
    const int32_t acx = area.left + (area.right - area.left) / 2, acy = area.top + (area.bottom - area.top) / 2;
    switch (cmd) {
    case kEdCmdSnapLeft: bringIntoView(ws, area.left, 0, false, false, true, false); break;
    case kEdCmdSnapRight: bringIntoView(ws, area.right, 0, false, false, true, false); break;
    case kEdCmdSnapTop: bringIntoView(ws, 0, area.top, false, false, false, true); break;
    case kEdCmdSnapBottom: bringIntoView(ws, 0, area.bottom, false, false, false, true); break;
    case kEdCmdSnapCentre: bringIntoView(ws, acx, acy, true, true, true, true); break;
    case kEdCmdSnapHCentre: bringIntoView(ws, acx, 0, true, false, true, false); break;
    case kEdCmdSnapVCentre: bringIntoView(ws, 0, acy, false, true, false, true); break;
    default: break;
    }
    return moved;
}

void edWordsToOffset(LPARAM lp, int32_t* dx, int32_t* dy)
{
    // Both words are signed offsets: 65526 is a move of -10. Read unsigned,
    // such a word moved the object 65526 twips the other way.
    *dx = static_cast<int16_t>(LOWORD(lp));
    *dy = static_cast<int16_t>(HIWORD(lp));
}

bool edMoveByWords(HWND ws, GmHandle obj, LPARAM lp)
{
    int32_t dx = 0, dy = 0;
    edWordsToOffset(lp, &dx, &dy);
    return edMoveObjBy(ws, obj, dx, dy);
}
