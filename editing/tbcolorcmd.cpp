// Colour window commands on the cells of the edited table.
#include "editing/tbcolorcmd.h"
#include "editing/edcolor.h"
#include "tables/tbcolor.h"
#include "workspace/clr.h"

// Turns colour window commands into tbApplyColor calls. The swatch command asks clrGetSwatchKind
// which part to colour, while 22 to 24 name the part themselves. The style switch leaves the cells
// alone, hence its false.
bool tbApplyCurColor(HWND view, int32_t colour) { return tbApplyColor(view, colour, clrGetSwatchKind()); }

bool tbColorCmd(HWND view, int id, int32_t colour)
{
    switch (id) {
    case kClrCmdColour: return tbApplyCurColor(view, colour);
    case 22: return tbApplyColor(view, colour, kTbColourText);
    case 23: return tbApplyColor(view, colour, kTbColourBack);
    case 24: return tbApplyColor(view, colour, kTbColourFrame);
    case kClrCmdSwitch: edSwitchColorStyle(); return false;
    default: return false;
    }
}
