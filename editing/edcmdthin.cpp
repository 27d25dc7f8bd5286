// Thin version: object editing commands do nothing until the edit commands
// land, but for Undo, Paste, Delete and the commands of selection, moving,
// resizing, rotating and multiple selection.
#include "editing/edcmdthin.h"
#include "editing/edalignthin.h"
#include "editing/edclipcmd.h"
#include "editing/eddraw.h"
#include "editing/eddeletethin.h"
#include "editing/edmove.h"
#include "editing/edrotate.h"
#include "editing/msel.h"
#include "model/obj.h"

// Routes editing commands in stages: edDrawCommand is asked first, then a switch takes the single
// ids, then range tests take snapping, nudging and aligning. Every path returns 0, so an unknown
// id looks the same to the caller as a handled one.
LRESULT edCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    // A nonzero answer means the id is taken, so it never reaches the switch.
    if (edDrawCommand(view, sel, id, lp)) return 0;
    switch (id) {
    case kEdCmdUndo: edUndoCmd(view, sel); return 0;
    case kEdCmdPaste: edPasteMode(view); return 0;
    case kEdCmdPasteAt: edPasteAt(view, lp); return 0;
    case 205: edDelete(view, sel); return 0;
    case kEdCmdRotateMouse: edRotateMode(view, sel); return 0;
    case kEdCmdRotateDialog: edRotateByDialog(view, sel); return 0;
    case kEdCmdRotate90: edRotate90(view, sel); return 0;
    case kEdCmdSnapGrid: edSnapToGrid(view, sel); return 0;
    case kEdCmdMoveBy: edMoveByWords(view, sel, lp); return 0;
    case kMsCmdMergeText: msMergeText(view); return 0;
    case kMsCmdTakeList: msTakeList(view, reinterpret_cast<GmHandle>(lp)); return 0;
    default: break;
    }
    if (id >= kEdCmdSnapLeft && id <= kEdCmdSnapVCentre) {
        edSnapToPage(view, sel, id);
        return 0;
    }
    // Two ranges with a gap: 767 and 830 nudge, 768 does not.
    if ((id >= 760 && id <= 767) || (id >= 830 && id <= 833)) {
        edNudge(view, sel, id, lp);
        return 0;
    }
    if (id >= 420 && id <= 426) {
        edAlignCmd(view, sel, id, lp);
        return 0;
    }
    return 0;
}

bool obIsEditable(GmHandle obj)
{
    if (!obj) return false;
    GmLock<ObjRec> r(obj);
    // A handle that cannot be locked counts as not editable, and the flags are read only after
    // that test.
    return r && !(r->flags & kObfLock);
}
