// Thin version: the alignment commands reach only the multiple selection's alignment until the alignment commands land.
#include "editing/edalignthin.h"
#include "editing/msel.h"
#include "editing/udstep.h"
#include "workspace/wsview.h"

// Drops the pending undo step, then hands the command to msAlign in multiple-selection mode and
// answers 1. edAlignFlagsForCmd stands apart from this: it computes a new alignment word from its
// arguments alone.
LRESULT edAlignCmd(HWND ws, GmHandle, int cmd, LPARAM)
{
    udClear(ws);
    if (wsGetMode(ws) == kMsMode) {
        msAlign(ws, cmd);
        return 1;
    }
    return 0;
}

uint16_t edAlignFlagsForCmd(uint16_t align, int cmd)
{
    // The mask 0x11F is 0x103 and 0x1C together, so rest holds the bits outside both parts; 0x112
    // with 421 gives 0x12.
    const uint16_t horizontal = align & 0x103, vertical = align & 0x1C, rest = align & ~0x11F;
    switch (cmd) {
    case 420: return static_cast<uint16_t>(rest | vertical);
    case 421: return static_cast<uint16_t>(rest | vertical | 0x2);
    case 424: return static_cast<uint16_t>(rest | vertical | 0x1);
    case 422: return static_cast<uint16_t>(rest | horizontal | 0x4);
    case 423: return static_cast<uint16_t>(rest | horizontal | 0x10);
    case 425: return static_cast<uint16_t>(rest | horizontal | 0x8);
    case 426: return static_cast<uint16_t>(rest | 0x9);
    default: return align;
    }
}
