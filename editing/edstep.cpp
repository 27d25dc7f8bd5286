// Step resizing: one rectangle, a step counter and a rubber-band context
// live between the messages of a repeated press.
#include "editing/edstep.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Resizes an object in steps, either at once or over a run of numbered messages from a held
// button. During such a run the object stays as it is: the growing rectangle lives in g_press and
// is shown as an XOR frame. Each message computes a candidate with edStepRect, and edStepCollapse
// repairs it if it came out empty. The message that ends the run removes the frame, and stepApply
// then changes the object once, so the whole run is one undo step.
const int kStepCmdStatusRefresh = 910;

struct StepPress {
    HWND ws = nullptr;
    GmHandle obj = nullptr;
    HDC dc = nullptr;
    // The rectangle reached so far. It is the base of the next step and also what the frame on
    // screen was drawn with.
    PageRect rect = {0, 0, 0, 0};
    int16_t count = 0;
    bool shown = false;
};
StepPress g_press;

// Drawing the same frame twice erases it, so one call both shows and hides. The rectangle must not
// change between the two, and shown keeps track of which state the screen is in.
void toggleFrame()
{
    if (!g_press.dc) return;
    wsSelectMapping(g_press.ws);
    dcXorFrame(g_press.dc, &g_press.rect);
    g_press.shown = !g_press.shown;
}

// Works with no press under way too. The frame has to go while the context still exists; the reset
// then makes the next message start afresh.
void endPress()
{
    if (g_press.shown) toggleFrame();
    if (g_press.dc) dcEndXor(g_press.ws, g_press.dc);
    g_press = StepPress{};
}

bool collapsesToMiddle(int16_t type)
{
    return type == kObtLine || type == kObtPolyline || type == kObtBezier || type == 20;
}

bool stepApply(HWND ws, GmHandle obj, const PageRect& rect)
{
    PageRect now;
    obGetRect(obj, &now);
    // A step that changes nothing leaves no undo record and does not mark the document modified.
    if (rcEqual(&now, &rect)) return false;
    // Recorded while the object still has its old shape; if that fails, the object is left alone.
    if (!udRecordDelete(ws, obj)) return false;
    // The old and the new area are painted again, the handles with them.
    selRedrawObj(ws, obj);
    obFitToRect(obj, &rect);
    selRedrawObj(ws, obj);
    if (obj == wsGetSelObj(ws)) selSetCurrentEx(ws, obj, true);
    PostMessageA(ws, WM_COMMAND, kStepCmdStatusRefresh, 0);
    wsSetModified(ws);
    return true;
}
}  // namespace

PageRect edStepRect(int cmd, const PageRect& in, int32_t dx, int32_t dy)
{
    PageRect r = in;
    switch (cmd) {
    case 751: r.left -= dx, r.right += dx; break;
    case 752: r.top -= dy, r.bottom += dy; break;
    case 753: r.left += dx, r.right -= dx; break;
    case 754: r.top += dy, r.bottom -= dy; break;
    case 755: r.left -= dx, r.right += dx, r.top -= dy, r.bottom += dy; break;
    case 756: r.left += dx, r.right -= dx, r.top += dy, r.bottom -= dy; break;
    case 771: r.right += dx; break;
    case 772: r.right -= dx; break;
    case 773: r.left -= dx; break;
    case 774: r.left += dx; break;
    case 775: r.bottom += dy; break;
    case 776: r.bottom -= dy; break;
    case 777: r.top -= dy; break;
    case 778: r.top += dy; break;
    default: break;
    }
    return r;
}

PageRect edStepCollapse(int16_t type, const PageRect& stepped, const PageRect& prev)
{
    // Equal edges count as empty, and so do edges that have crossed.
    const bool flatX = stepped.left >= stepped.right, flatY = stepped.top >= stepped.bottom;
    if (!flatX && !flatY) return stepped;
    PageRect r = stepped;
    if (collapsesToMiddle(type)) {
        if (flatX && flatY) return prev;
        // With edges 100 and 110 and a step of 8 inwards, stepped is 108 to 102, and 108 + (-6) /
        // 2 puts both edges at 105.
        if (flatX) r.left = r.right = stepped.left + (stepped.right - stepped.left) / 2;
        if (flatY) r.top = r.bottom = stepped.top + (stepped.bottom - stepped.top) / 2;
        return r;
    }
    if (type == kObtHLine) {
        if (flatX) r = prev;
        r.top = r.bottom = prev.top;
        return r;
    }
    if (type == kObtVLine) {
        if (flatY) r = prev;
        r.left = r.right = prev.left;
        return r;
    }
    return prev;
}

bool edStepResize(HWND ws, GmHandle obj, int cmd, LPARAM lp)
{
    if (!obj || wsGetMode(ws) != kSelMode) {
        // A refused message also drops a press under way, so its frame and context are not left
        // behind.
        endPress();
        msgBeep();
        return false;
    }
    if (!obIsEditable(ws, obj)) {
        endPress();
        selLockedMessage(ws, "resize");
        return false;
    }
    udClear(ws);
    const int n = LOWORD(lp);
    const bool ends = n != 0 && HIWORD(lp) != 0;
    // A press released before its first repeat is one plain step.
    const bool single = n == 0 || (ends && (n == 1 || g_press.obj != obj || g_press.ws != ws));
    if (single) endPress();
    PageRect prev;
    if (single) {
        obGetRect(obj, &prev);
    } else if (n == 1 || g_press.obj != obj || g_press.ws != ws) {
        // Another object or window took over: the earlier press is dropped without being applied.
        endPress();
        g_press.ws = ws;
        g_press.obj = obj;
        g_press.dc = dcBeginXor(ws);
        obGetRect(obj, &prev);
    } else {
        prev = g_press.rect;
    }
    int32_t dx = 0, dy = 0;
    // The message that ends a run adds no step of its own. With a step of 5, messages 1, 2 and an
    // ending 3 widen the object by 10 on each side.
    if (!ends || single) wsGetSnapStep(ws, &dx, &dy);
    const PageRect next = edStepCollapse(obGetType(obj), edStepRect(cmd, prev, dx, dy), prev);
    if (single) return stepApply(ws, obj, next);
    // Erase before the rectangle changes, or the old frame would stay on the screen.
    if (g_press.shown) toggleFrame();
    g_press.rect = next;
    ++g_press.count;
    if (!ends) {
        toggleFrame();
        return false;
    }
    endPress();
    return stepApply(ws, obj, next);
}
