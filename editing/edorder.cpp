// The drawing order of the current page (its object list: the first object
// is drawn first, so it is the backmost) and the go-to commands.
#include <vector>
#include "editing/edcmds.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "workspace/wsobj.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// A top-level object of the current page.
bool onPage(HWND ws, GmHandle sel) { return sel && wsHasObj(ws, sel); }

// Records the whole list's order (kind 17); false when it could not be kept.
bool recordOrder(HWND ws, GmHandle obj)
{
    GmHandle snapshot = obListToCountedArray(wsGetFirstObj(ws));
    if (!snapshot) return false;
    return udRecord(ws, obj, snapshot, kUdOrder, 0);
}

// Moves obj after `after` (to the head when none) without freeing it.
void moveAfter(HWND ws, GmHandle after, GmHandle obj)
{
    if (!wsRemoveObj(ws, obj)) return;
    wsInsertObjAfter(ws, after, obj);
}

void redraw(HWND ws, GmHandle obj)
{
    wsSelectMapping(ws);
    if (obj) obInvalidate(ws, obj);
}

GmHandle restoreOrderStep(HWND ws, GmHandle current, const UndoStep* step)
{
    return step ? edRestoreOrder(ws, current, step->saved) : current;
}

bool inSelectionMode(HWND ws)
{
    if (wsGetMode(ws) == kSelMode) return true;
    msgBeep();
    return false;
}

GmHandle goTo(HWND ws, GmHandle target)
{
    if (!target) return nullptr;
    selShowObj(ws, target, wsGetSelObj(ws));
    return target;
}
}  // namespace

bool edSendToBack(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!onPage(ws, sel)) {
        msgBeep();
        return false;
    }
    if (!recordOrder(ws, sel)) return false;
    if (wsGetFirstObj(ws) != sel) {
        moveAfter(ws, nullptr, sel);
        selRedrawObj(ws, sel);
        wsSetModified(ws);
    }
    return true;
}

bool edBringToFront(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!onPage(ws, sel)) {
        msgBeep();
        return false;
    }
    if (!recordOrder(ws, sel)) return false;
    GmHandle last = wsGetLastObj(ws);
    if (last != sel) {
        moveAfter(ws, last, sel);
        selRedrawObj(ws, sel);
        wsSetModified(ws);
    }
    return true;
}

bool edSendBackward(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!onPage(ws, sel)) {
        msgBeep();
        return false;
    }
    // The first object stays where it is; the step is recorded all the same,
    // but with no command to send back: Bring Forward would move it.
    GmHandle prev = obGetPrev(sel);
    if (!udRecord(ws, sel, nullptr, kUdOrderStep, prev ? kEdCmdForward : 0)) return false;
    if (!prev) return true;
    moveAfter(ws, obGetPrev(prev), sel);
    redraw(ws, prev);
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}

bool edBringForward(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!onPage(ws, sel)) {
        msgBeep();
        return false;
    }
    // The last object likewise stays, and so does its undo.
    GmHandle next = obGetNext(sel);
    if (!udRecord(ws, sel, nullptr, kUdOrderStep, next ? kEdCmdBackward : 0)) return false;
    if (!next) return true;
    moveAfter(ws, next, sel);
    redraw(ws, next);
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}

bool edOrderByPosition(HWND ws)
{
    udClear(ws);
    GmHandle head = wsGetFirstObj(ws);
    if (!head) return false;
    if (!recordOrder(ws, nullptr)) return false;
    GmHandle sorted = head;
    obSortListInPlace(&sorted);
    if (sorted && sorted != head) wsSetFirstObj(ws, sorted);
    InvalidateRect(ws, nullptr, TRUE);
    wsSetModified(ws);
    return true;
}

GmHandle edRestoreOrder(HWND ws, GmHandle current, GmHandle snapshot)
{
    // Only handles still on the page come back, in the saved order; objects
    // the snapshot does not name follow them as they are.
    std::vector<GmHandle> saved, order;
    if (GmLock<int32_t> p{snapshot}) {
        const uint32_t held = gmSize(snapshot);
        int32_t bytes = p.get()[0];
        if (bytes < 4 || static_cast<uint32_t>(bytes) > held) bytes = 4;
        const int32_t n = (bytes - 4) / 4;
        const GmHandle* h = reinterpret_cast<const GmHandle*>(p.get() + 1);
        saved.assign(h, h + n);
    }
    std::vector<GmHandle> page;
    for (GmHandle h = wsGetFirstObj(ws); h; h = obGetNext(h)) page.push_back(h);
    auto onList = [](const std::vector<GmHandle>& v, GmHandle h) {
        for (GmHandle x : v)
            if (x == h) return true;
        return false;
    };
    for (GmHandle h : saved)
        if (onList(page, h) && !onList(order, h)) order.push_back(h);
    for (GmHandle h : page)
        if (!onList(order, h)) order.push_back(h);
    if (order.empty()) return current;
    for (size_t i = 0; i < order.size(); ++i) {
        obSetPrev(order[i], i > 0 ? order[i - 1] : nullptr);
        obSetNext(order[i], i + 1 < order.size() ? order[i + 1] : nullptr);
    }
    wsSetFirstObj(ws, order.front());
    InvalidateRect(ws, nullptr, TRUE);
    wsSetModified(ws);
    return current;
}

void edInstallOrderUndo()
{
    UdRestorers t = udGetRestorers();
    t.order = restoreOrderStep;
    udSetRestorers(&t);
}

GmHandle edGoFirst(HWND ws)
{
    udClear(ws);
    if (!inSelectionMode(ws)) return nullptr;
    return goTo(ws, wsGetFirstObj(ws));
}

GmHandle edGoLast(HWND ws)
{
    udClear(ws);
    if (!inSelectionMode(ws)) return nullptr;
    return goTo(ws, wsGetLastObj(ws));
}

GmHandle edGoPrev(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!inSelectionMode(ws)) return nullptr;
    GmHandle prev = onPage(ws, sel) ? obGetPrev(sel) : nullptr;
    return goTo(ws, prev ? prev : wsGetLastObj(ws));
}

GmHandle edGoNext(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!inSelectionMode(ws)) return nullptr;
    GmHandle next = onPage(ws, sel) ? obGetNext(sel) : nullptr;
    return goTo(ws, next ? next : wsGetFirstObj(ws));
}
