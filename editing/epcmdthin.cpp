// Thin version: of the node commands only Undo, Select All and Go To are taken; the popup shows nothing.
#include "editing/epcmdthin.h"
#include "editing/epmode.h"
#include "editing/epstate.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "workspace/wsview.h"

namespace {
enum { kCmdSelectAll = 215, kCmdGoPrev = 408, kCmdGoNext = 409 };

void undoNodes(HWND ws)
{
    if (!udCheck(ws)) return;
    epInvalidateNodes(ws);
    GmHandle restored = udUndo(ws, epGetObj());
    if (!restored) return;
    selClearCurrent(ws);
    if (wsGetMode(ws) == kEpModeRotate) {
        epReloadNodes(ws, restored);
    } else {
        // The change hook stays with the node edit across the restart.
        const EpChangeHook hook = epGetHook();
        epBeginEdit(ws, restored);
        epSetHook(hook);
        epSetProcByType(ws);
    }
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, restored);
    UpdateWindow(ws);
}
}  // namespace

int epCommand(HWND ws, int id, LPARAM)
{
    switch (id) {
    case kUdCmdUndo: undoNodes(ws); return 0;
    case kCmdSelectAll:
        epSelectAll();
        epInvalidateNodes(ws);
        return 0;
    case kCmdGoPrev:
    case kCmdGoNext:
        epInvalidateNodes(ws);
        if (id == kCmdGoNext) epSelectNext();
        else epSelectPrev();
        epInvalidateNodes(ws);
        return 0;
    case kEpCmdReshape: return 0;
    default: return 1;
    }
}

int popReshapeMenu(HWND, LPARAM) { return 0; }
