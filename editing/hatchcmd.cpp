// The Fill menu's Hatch commands.
#include "editing/hatchcmd.h"
#include "editing/edattr.h"
#include "editing/edfill.h"
#include "editing/hatchmenu.h"
#include "editing/hatchscale.h"
#include "model/objtree.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// A null target counts as not hatchable, which sends the commands to the page defaults.
bool isHatchable(GmHandle obj) { return obj && obIsClosedShape(obGetType(obj)); }

// Fill kind 4 with the hatch byte; a pattern or gradient record is cut out
// of the record. False when the record is not sound.
bool setHatchFill(GmHandle obj, uint8_t hatch)
{
    // This comes before the lock because it can cut bytes out of the record.
    if (!edSetPlainFill(obj, kFillHatch)) return false;
    GmLock<ObjRec> r(obj);
    if (!r) return false;
    r->hatch = hatch;
    return true;
}

bool defaultHatch(HWND ws, int style)
{
    uint8_t kind = kFillHatch, hatch = 0;
    wsGetPageProp(ws, kPgaHatch, &hatch);
    // Only the style nibble changes: 0x60 with style 3 becomes 0x63. A spacing of 0 stays 0 here.
    hatch = static_cast<uint8_t>((hatch & 0xF0) | (style & 0x0F));
    wsSetPageProp(ws, kPgaFillKind, &kind);
    wsSetPageProp(ws, kPgaHatch, &hatch);
    return true;
}
}  // namespace

bool edHatch(HWND ws, GmHandle sel, int id)
{
    udClear(ws);
    const int style = hatchStyleOfCmd(id) & 0xFFFF;
    GmHandle obj = edAttrTarget(sel);
    if (!isHatchable(obj)) return defaultHatch(ws, style);
    // The edit check, the undo step and the redraw work on sel, while the fill is written to obj,
    // the target found from it.
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "the hatch patten of");
        return false;
    }
    uint8_t oldKind = 0, oldHatch = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        oldKind = r->fillKind;
        oldHatch = r->hatch;
    }
    // Recorded while the shape still has its old fill. If this fails, the shape is left as it was.
    if (!udRecordDelete(ws, sel)) return false;
    // The spacing the shape has kept in its hatch byte, whatever its fill.
    const int spacing = oldHatch >> 4;
    // An old byte of 0x92 with style 4 gives 0x94. An old byte of 0x00 gives 0x64, the default
    // spacing being written out.
    const uint8_t hatch = static_cast<uint8_t>(((spacing ? spacing : kHatchDefaultSpacing) << 4) | style);
    if (!setHatchFill(obj, hatch)) return false;
    selRedrawObj(ws, sel);
    // Turning a spacing of 0 into 6 does not count as a change, since both stand for the same
    // spacing.
    if (oldKind != kFillHatch || (oldHatch & 0x0F) != style) wsSetModified(ws);
    return true;
}

bool edHatchSpacing(HWND ws, GmHandle sel)
{
    udClear(ws);
    GmHandle obj = edAttrTarget(sel);
    // Unlike edHatch, a closed shape with another kind of fill is not touched; the page default is
    // edited instead.
    if (isHatchable(obj) && obGetFillKind(obj) == kFillHatch) {
        if (!obIsEditable(ws, sel)) {
            selLockedMessage(ws, "the hatch spacing of");
            return false;
        }
        // The dialog edits a copy, so the record is not kept locked while it is open.
        uint8_t hatch = 0;
        {
            GmLock<ObjRec> r(obj);
            if (!r) return false;
            hatch = r->hatch;
        }
        if (!hatchSpacingDlg(ws, &hatch)) return false;
        // Recorded only after OK, so cancelling adds no undo step.
        if (!udRecordDelete(ws, sel)) return false;
        {
            GmLock<ObjRec> r(obj);
            if (r) r->hatch = hatch;
        }
        selRedrawObj(ws, sel);
        wsSetModified(ws);
        return true;
    }
    uint8_t hatch = 0;
    wsGetPageProp(ws, kPgaHatch, &hatch);
    if (!hatchSpacingDlg(ws, &hatch)) return false;
    wsSetPageProp(ws, kPgaHatch, &hatch);
    return true;
}
