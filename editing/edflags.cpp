// Display flags, flipping, grouping, ungrouping and swapping of the
// selection.
#include "editing/edcmds.h"
#include "editing/edhandle.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/grgroup.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obxform.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
bool flagsIsGroupOrChain(GmHandle h)
{
    const int16_t t = obGetType(h);
    return t == kObtGroup || t == kObtChain;
}

// Both directions share this path. The checks run before udRecordDelete, so a refused flip records
// no step, though the previous step is already cleared.
bool flip(HWND ws, GmHandle sel, bool horizontal)
{
    udClear(ws);
    if (!sel) {
        msgBeep();
        return false;
    }
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, horizontal ? "flip left-right" : "flip up-down");
        return false;
    }
    if (!edIsFlippable(obGetType(sel))) {
        msgBeep();
        return false;
    }
    if (!udRecordDelete(ws, sel)) return false;
    selRedrawObj(ws, sel);
    // The centre is taken once, before anything moves, and serves as the axis for the whole tree,
    // so the members of a group also trade sides. With the centre at x = 100, a point at 80 lands
    // at 120.
    PagePoint c = {0, 0};
    obGetCenter(sel, &c);
    if (horizontal)
        obFlipHTree(sel, c.x);
    else
        obFlipVTree(sel, c.y);
    wsSetModified(ws);
    selRedrawObj(ws, sel);
    return true;
}
// Whether setting the bit to on over the tree changes a record the form
// keeps. A chain (a multiple selection) is no such record: it exists only
// while it is selected, so only its members count.
bool changesStoredFlags(GmHandle sel, uint32_t bit, bool on)
{
    bool changes = false;
    // The walk stops at the first record whose bit differs from the wanted state, which leaves
    // changes true. If the bit is to be set and one member has it while the next does not, that
    // second member decides.
    obWalkTree(sel, true, [&](GmHandle h) {
        GmLock<ObjRec> r(h);
        if (!r || r->type == kObtChain) return false;
        changes = ((r->flags & bit) != 0) != on;
        return changes;
    });
    return changes;
}
}  // namespace

uint32_t edDisplayFlagOf(int id)
{
    switch (id) {
    case kEdCmdShadow: return kObfShadow;
    case kEdCmdTransparent: return kObfTransparent;
    case kEdCmdNoPrint: return kObfNoPrint;
    case kEdCmdLock: return kObfLock;
    case kEdCmdHide: return kObfHide;
    case kEdCmdFlag200: return kObfUntouchedText;
    case kEdCmdFlag100: return kObfEditOnClick;
    case kEdCmdFlag400: return kObfToggle840;
    // An id without a flag gives 0, which edToggleDisplayFlag refuses before it touches anything.
    default: return 0;
    }
}

bool edToggleDisplayFlag(HWND ws, GmHandle sel, uint32_t bit)
{
    udClear(ws);
    if (!bit) return false;
    if (!sel) {
        uint32_t flags = 0;
        if (!wsGetPageProp(ws, kEdPageDefaultFlags, &flags)) return false;
        // Without a selection the bit is flipped in the page's defaults: bit 4 on flags 5 gives 1,
        // and on 1 gives 5 again. No undo step is recorded for this.
        flags ^= bit;
        wsSetPageProp(ws, kEdPageDefaultFlags, &flags);
        wsSetModified(ws);
        return true;
    }
    if (!udRecordDelete(ws, sel)) return false;
    selRedrawObj(ws, sel);
    bool had = false;
    {
        GmLock<ObjRec> r(sel);
        had = r && (r->flags & bit) != 0;
    }
    // Must be asked before obSetFlagsTree, since afterwards the records would already agree with
    // the new state and no change would be seen.
    const bool stored = changesStoredFlags(sel, bit, !had);
    // The object's own bit decides for the whole tree, members that already
    // agree included.
    obSetFlagsTree(sel, bit, !had);
    if (bit == kObfLock) edCalcHandles(sel);
    selRedrawObj(ws, sel);
    // The last redraw above still needs the selection, so it is given up only after that.
    if (bit == kObfToggle840) selSetCurrent(ws, nullptr);
    if (stored) wsSetModified(ws);
    return true;
}

bool edIsFlippable(int16_t type)
{
    // Types 9 and 16 lie outside these ranges and are decided by the switch below, like those
    // above 19.
    if ((type >= 2 && type <= 8) || (type >= 10 && type <= 15) || (type >= 17 && type <= 19)) return true;
    switch (type) {
    case kObtBrushLine:
    case kObtCube:
    case kObtBitmap:
    case kObtGroup:
    case kObtChain:
    case kObtArrow:
    case kObtComposite: return true;
    default: return false;
    }
}

bool edFlipH(HWND ws, GmHandle sel) { return flip(ws, sel, true); }
bool edFlipV(HWND ws, GmHandle sel) { return flip(ws, sel, false); }

bool edGroup(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (obGetType(sel) != kObtChain) {
        msgBeep();
        return false;
    }
    if (!udRecordDelete(ws, sel)) return false;
    // The chain's own record is turned into the group, so the same handle is selected again.
    msChainToGroup(sel);
    selSetCurrent(ws, sel);
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}

bool edUngroup(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!flagsIsGroupOrChain(sel)) {
        msgBeep();
        return false;
    }
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "ungroup");
        return false;
    }
    if (!udRecordDelete(ws, sel)) return false;
    selRedrawObj(ws, sel);
    // Only this branch marks the form modified, because letting go of a chain alters no stored
    // record. The selection is cleared before the group is dissolved, so that it does not point to
    // a record that is gone.
    if (obGetType(sel) == kObtGroup) {
        // The members take the group's place; the group record goes.
        selClearCurrent(ws);
        wsUngroupObj(ws, sel);
        PostMessageA(ws, WM_PAINT, 0, 0);
        wsSetModified(ws);
    }
    // A chain only stops being the selection: its members stay where they
    // are.
    selSetCurrent(ws, nullptr);
    return true;
}

bool edSwapPair(HWND ws, GmHandle sel)
{
    udClear(ws);
    // Exactly two direct children are needed; with one or three the command does nothing and gives
    // no beep.
    if (!flagsIsGroupOrChain(sel) || obCountChildren(sel) != 2) return false;
    if (!udRecordDelete(ws, sel)) return false;
    selRedrawObj(ws, sel);
    grpSwapPair(sel);
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}
