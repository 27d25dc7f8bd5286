// Thin version: of the node commands only Undo, Select All and Go To are taken (the others beep); the popup shows nothing.
#include "editing/epcmdthin.h"
#include "editing/epmode.h"
#include "editing/epstate.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "workspace/wsview.h"

namespace {
enum { kCmdSelectAll = 215, kCmdGoPrev = 408, kCmdGoNext = 409 };

// Commands that act on the selected nodes once the node commands land, and
// those on the whole object that node editing keeps from it (Cut, Paste,
// Clone): refused with a beep meanwhile, since the base procedure would
// apply them to the object the node edit holds.
bool refused(int id)
{
    switch (id) {
    case 201: case 203: case 205: case 206: case 212: case 213: case 214: case 250: case 251: case 252:
    case 253: case 254: case 256: case 257: case 258: case 259: case 267: case 278: case 279:
        return true;
    default:
        return (id >= 420 && id <= 426) || (id >= 751 && id <= 756) || (id >= 760 && id <= 767);
    }
}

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
    default:
        if (!refused(id)) return 1;
        msgBeep();
        return 0;
    }
}

int popReshapeMenu(HWND, LPARAM) { return 0; }
