// The node commands' dispatcher, the reshape popup and the menu state of
// node editing.
#include <algorithm>
#include "editing/epcmd.h"
#include "editing/epmode.h"
#include "editing/epstate.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// The reshape tables and epCommand share these ids, so an entry added to a table also needs a case
// in the dispatcher, or its command falls to the base procedure.
enum {
    kEpCmdUndo = 200, kCmdCut = 201, kCmdCopy = 202, kEpCmdPaste = 203, kEpCmdDelete = 205, kCmdInsert = 206,
    kCmdClone = 212, kCmdRotateMouse = 213, kCmdRotateDialog = 214, kCmdSelectAll = 215, kEpCmdClose = 251,
    kCmdOpen = 252, kCmdToBezier = 253, kCmdToPolyline = 254, kCmdFlipH = 256, kCmdFlipV = 257,
    kCmdConnectAll = 258, kCmdSmoothNode = 259, kCmdAppend = 267, kCmdSmoothFit = 278, kCmdThin = 279,
    kCmdGoPrev = 408, kCmdGoNext = 409,
};

// The entries follow from whether a shape is open: open ones offer Append, while closed ones offer
// Open in place of Append and Close.
const MenuItemDef kLines[] = {{kCmdAppend, "&Append"}};
const MenuItemDef kPolyline[] = {{kCmdInsert, "&Insert Node"}, {kCmdAppend, "&Append"}, {kEpCmdClose, "&Close"},
                                 {kCmdThin, "&Thin"}, {kCmdToBezier, "To &Bezier"}, {kCmdSmoothFit, "&Smooth Fit"}};
const MenuItemDef kPolygon[] = {{kCmdInsert, "&Insert Node"}, {kCmdOpen, "&Open"}, {kCmdThin, "&Thin"},
                                {kCmdToBezier, "To Closed &Bezier"}, {kCmdSmoothFit, "&Smooth Fit"}};
// "To Polyline" would leave a Poly-HV as it is: the entry is left out.
const MenuItemDef kPolyHV[] = {{kCmdInsert, "&Insert Node"}, {kCmdAppend, "&Append"}, {kEpCmdClose, "&Close"},
                               {kCmdToBezier, "To &Bezier"}, {kCmdSmoothFit, "&Smooth Fit"}};
const MenuItemDef kBezier[] = {{kCmdInsert, "&Insert Node"}, {kCmdAppend, "&Append"},
                               {kCmdSmoothNode, "&Smooth Node"}, {kEpCmdClose, "&Close"},
                               {kCmdToPolyline, "To &Polyline"}};
const MenuItemDef kClosedCurve[] = {{kCmdInsert, "&Insert Node"}, {kCmdSmoothNode, "&Smooth Node"},
                                    {kCmdOpen, "&Open"}, {kCmdToPolyline, "To &Polygon"}};

// N comes from the array itself, so the answered count always matches the table.
template <size_t N>
int tableOf(const MenuItemDef (&t)[N], const MenuItemDef** out)
{
    *out = t;
    return static_cast<int>(N);
}

// Undoes the last step while nodes are edited. The node edit has to be pointed at the object that
// udUndo answers: in rotate mode the nodes are reloaded and the rotation control is centred again,
// otherwise the whole edit is restarted on it. Nodes are invalidated before and after, so that
// both the old and the new marks are repainted.
void undoNodes(HWND ws)
{
    if (!udCheck(ws)) return;
    epInvalidateNodes(ws);
    GmHandle restored = udUndo(ws, epGetObj());
    if (!restored) return;
    selClearCurrent(ws);
    if (wsGetMode(ws) == kEpModeRotate) {
        epReloadNodes(ws, restored);
        epCenterRotCtl(ws);
    } else {
        epRestart(ws, restored);
    }
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, restored);
    UpdateWindow(ws);
}

// A command that changes the object: the node edit follows the result.
void epCmdOnObject(HWND ws, GmHandle (*fn)(HWND, GmHandle))
{
    if (GmHandle obj = epGetObj()) fn(ws, obj);
}

// The nodes are invalidated on both sides of the move, so the node left and the node reached are
// both repainted.
void epCmdGoTo(HWND ws, int id)
{
    epInvalidateNodes(ws);
    if (id == kCmdGoNext) epSelectNext();
    else epSelectPrev();
    epInvalidateNodes(ws);
}
}  // namespace

void epRestart(HWND ws, GmHandle obj)
{
    // The change hook stays with the node edit across the restart.
    const EpChangeHook hook = epGetHook();
    // Read before epBeginEdit and put back after it, like the hook, so the restart does not lose
    // it.
    const int16_t startKind = epGetStartKind();
    epBeginEdit(ws, obj);
    epSetHook(hook);
    epSetStartKind(startKind);
    epSetProcByType(ws);
}

// The four line kinds share one table. A kind without a table sets the pointer to null and answers
// 0, so a caller must test the count before using the table.
int epReshapeTable(int16_t kind, const MenuItemDef** table)
{
    switch (kind) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: return tableOf(kLines, table);
    case kObtPolyline: return tableOf(kPolyline, table);
    case kObtPolygon: return tableOf(kPolygon, table);
    case kObtPolyHV: return tableOf(kPolyHV, table);
    case kObtBezier: return tableOf(kBezier, table);
    case kObtClosedCurve: return tableOf(kClosedCurve, table);
    default: *table = nullptr; return 0;
    }
}

int popReshapeMenu(HWND owner, LPARAM screenPos)
{
    const MenuItemDef* table = nullptr;
    const int n = epReshapeTable(epGetKind(), &table);
    if (n == 0) {
        msgError(owner, "Incorrect object type in popReshapeMenu()");
        return 0;
    }
    HMENU menu = mnuCreatePopup(table, static_cast<int16_t>(n));
    if (!menu) return 0;
    // The halves are cast to signed 16-bit values, since screen points left of or above the
    // primary monitor are negative: 0xFF9C becomes -100, not 65436.
    const POINT p = {static_cast<int16_t>(LOWORD(screenPos)), static_cast<int16_t>(HIWORD(screenPos))};
    mnuTrackPopup(menu, owner, p, TPM_LEFTALIGN | TPM_LEFTBUTTON);
    DestroyMenu(menu);
    return 1;
}

// Walks the first places of the Edit menu by position and enables what node editing serves: Undo
// when there is a step, Delete when epCanDelete allows it, Insert and Select All. Other commands
// among these places are greyed.
void epMenuState(HWND ws, HMENU edit)
{
    if (!edit) return;
    const int16_t mode = wsGetMode(ws);
    // Node editing governs the Edit menu's own eleven places (Undo to
    // Clone); what the design program adds after them keeps its state.
    const int kOwnPlaces = 11;
    // A menu with fewer entries ends the loop sooner; a failed count is -1, and the loop does not
    // run.
    const int count = std::min(GetMenuItemCount(edit), kOwnPlaces);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(edit, i);
        if (id == static_cast<UINT>(-1)) continue;   // a separator or a submenu
        bool on = false;
        switch (id) {
        case kEpCmdUndo: on = wsHasUndo(ws); break;
        case kEpCmdDelete: on = epCanDelete(); break;
        case kCmdInsert:
            on = true;
            // The same id is passed back, so the wording changes but the entry still sends Insert.
            ModifyMenuA(edit, i, MF_BYPOSITION | MF_STRING, id, "&Insert");
            break;
        case kCmdSelectAll: on = true; break;
        default: on = false; break;
        }
        // While a node is being inserted the places handled here are greyed, Undo and Delete
        // included.
        if (mode == kEpModeInsert) on = false;
        EnableMenuItem(edit, i, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
}

void epAttributeMenuState(HWND, HMENU attribute)
{
    if (attribute) mnuEnableByPos(attribute, nullptr, 0);
}

int epCommand(HWND ws, int id, LPARAM lp)
{
    switch (id) {
    case kEpCmdUndo: undoNodes(ws); return 0;
    case kEpCmdDelete: epDeleteNodes(ws); return 0;
    case kCmdInsert: epBeginInsert(ws); return 0;
    case kEpCmdReshape: {
        // The palette button gives the screen position it was pressed at.
        POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
        // A zero lp means no position came with the command, as from a menu, so the popup opens at
        // the cursor.
        if (!lp) GetCursorPos(&p);
        popReshapeMenu(GetAncestor(ws, GA_ROOT), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case kCmdRotateMouse: epBeginRotate(ws); return 0;
    case kCmdRotateDialog: epRotateByDialog(ws); return 0;
    case kCmdSelectAll:
        epSelectAll();
        epInvalidateNodes(ws);
        return 0;
    case kEpCmdSnapToNode: epCmdOnObject(ws, epSnapControlsToNode); return 0;
    case kEpCmdClose: epCmdOnObject(ws, epCloseShape); return 0;
    case kCmdOpen: epCmdOnObject(ws, epOpenShape); return 0;
    case kCmdToBezier: epCmdOnObject(ws, epToBezier); return 0;
    case kCmdToPolyline: epCmdOnObject(ws, epToPolyline); return 0;
    case kCmdFlipH:
    case kCmdFlipV:
        // One function does both flips; its last argument is true for command 257.
        if (GmHandle obj = epGetObj()) epFlip(ws, obj, id == kCmdFlipV);
        return 0;
    case kCmdConnectAll: epCmdOnObject(ws, epToggleConnectAll); return 0;
    case kCmdSmoothNode: epCmdOnObject(ws, epSmoothNodes); return 0;
    case kCmdAppend: epBeginAppend(ws); return 0;
    case kCmdSmoothFit: epCmdOnObject(ws, epSmoothFit); return 0;
    case kCmdThin: epCmdOnObject(ws, epThin); return 0;
    case kCmdGoPrev:
    case kCmdGoNext: epCmdGoTo(ws, id); return 0;
    // Commands on the whole object that node editing keeps from it: the
    // base procedure would apply them to the object the node edit holds.
    case kCmdCut:
    case kEpCmdPaste:
    case kCmdClone: msgBeep(); return 0;
    default:
        // These commands come in id ranges, and the called function gets the id to tell them
        // apart. An id outside the ranges answers 1, which leaves it to the base procedure.
        if (id >= 420 && id <= 426) epAlignNodes(ws, id);
        else if (id >= 751 && id <= 756) epStepSize(ws, id, lp);
        else if (id >= 760 && id <= 767) epStepMove(ws, id, lp);
        else return 1;
        return 0;
    }
}
