// What the design page view does when it takes the focus, when files are
// dropped on it and when a menu of it opens.
#include <windows.h>
#include <shellapi.h>
#include <vector>
#include "workspace/docframe.h"
#include "designer/mwframe.h"
#include "model/envsetup.h"
#include "designer/wsproc.h"
#include "editing/clipfmt.h"
#include "editing/edcmd.h"
#include "editing/selhit.h"
#include "foundation/flfile.h"
#include "editing/edimport.h"
#include "editing/edpiccmd.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "designer/tbmenuinit.h"
#include "editing/tbundoavail.h"
#include "tables/tbmenu.h"
#include "workspace/bl.h"
#include "workspace/tooltables.h"
#include "editing/udstep.h"
#include "workspace/wsview.h"

namespace {
const int kFocusCut = 201, kFocusCopy = 202, kFocusPaste = 203, kFocusUndo = 200;
// In this mode the button state comes from the table's cells instead of the selected object.
const int16_t kFocusTableEditMode = 21;

// Cut, Copy and Paste follow the cells while a table is edited.
int tableEditBtnState(HWND view)
{
    // Undo is asked of tbUndoAvailable here, not of udCheck, which serves the other modes.
    bool cut = false, copy = false, paste = false;
    tbEditState(view, &cut, &copy, &paste);
    int state = 0;
    if (cut) state |= kWsBtnCut;
    if (copy) state |= kWsBtnCopy;
    if (paste) state |= kWsBtnPaste;
    if (tbUndoAvailable(view)) state |= kWsBtnUndo;
    return state;
}
}  // namespace

// Returns a set of kWsBtn bits that wsOnFocus turns into enabled buttons. In mode 2, a selected
// object that is not editable gives Copy without Cut; Paste and Undo do not depend on the
// selection.
int wsGetEditBtnState(HWND view)
{
    const int16_t mode = wsGetMode(view);
    if (mode == kFocusTableEditMode) return tableEditBtnState(view);
    // Other modes yield no bits, so all four buttons go off.
    if (mode != 0 && mode != 2 && mode != 5) return 0;
    GmHandle sel = wsGetSelObj(view);
    int state = 0;
    if (sel && obIsEditable(sel)) state |= kWsBtnCut;
    if (sel) state |= kWsBtnCopy;
    if (clipCanPasteQuiet(view)) state |= kWsBtnPaste;
    if (udCheck(view)) state |= kWsBtnUndo;
    return state;
}

void wsOnFocus(HWND view)
{
    const int state = wsGetEditBtnState(view);
    mwEnableCutCopyPaste((state & kWsBtnCut) != 0, (state & kWsBtnCopy) != 0, (state & kWsBtnPaste) != 0);
    mwEnableUndoBtn((state & kWsBtnUndo) != 0);
    if (!tboxGetWnd()) return;
    // Everything is switched on first to undo the limits set for an earlier selection; the calls
    // below then narrow four tools. With no selection they all stay on.
    tboxEnableAll(true);
    GmHandle sel = wsGetSelObj(view);
    if (!sel) return;
    const bool editable = wsGetMode(view) == 2 && obIsEditable(sel);
    const int16_t type = obGetType(sel);
    tboxEnableTool(401, editable);
    tboxEnableTool(217, editable && obCanRotate(sel));
    // These two go by type alone, whatever the mode: type 80 gets 405 but not 403, type 84 gets
    // both.
    tboxEnableTool(403, type == 84);
    tboxEnableTool(405, type == 80 || type == 84);
}

void wsOnDropFiles(HWND view, HDROP drop)
{
    if (!drop) return;
    // A negative state means the key is down. The drop handle then goes to mwOpenDroppedFiles, and
    // the DragFinish below is not reached.
    if (GetKeyState(VK_SHIFT) < 0) {
        mwOpenDroppedFiles(mwGetFrameOf(view), drop);
        return;
    }
    POINT at = {0, 0};
    DragQueryPoint(drop, &at);
    ImpDrop file = {nullptr, PagePoint{0, 0}};
    dcDevToPagePt(MAKELPARAM(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)), &file.at);
    const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    // An import may change the active view, so the test is repeated before each file. All files
    // share the one drop point.
    for (UINT i = 0; i < n && view == mwGetActiveWs(); ++i) {
        // Each name is read whole, whatever its length: the import refuses
        // the ones too long for a file name with the file-name error.
        const UINT len = DragQueryFileA(drop, i, nullptr, 0);
        if (len == 0) continue;
        // The reported length excludes the terminating null, hence the extra byte.
        std::vector<char> path(len + 1, 0);
        if (DragQueryFileA(drop, i, path.data(), len + 1) != len) continue;
        // The pointer is into this round's buffer and is valid just until the round ends.
        file.path = path.data();
        imgCommand(view, nullptr, kCmdImportDropped, reinterpret_cast<LPARAM>(&file));
    }
    // This releases the drop's memory, so it must follow the last query.
    DragFinish(drop);
    SetFocus(view);
}

void wsOnInitMenu(HWND view, HMENU popup)
{
    if (wsGetMode(view) != 2 || !popup) return;
    // The popup is recognised by the id of its first item; moving another item to the top would
    // stop its set-up.
    switch (GetMenuItemID(popup, 0)) {
    case 416:
    case 475:
    case 594: edCommand(view, wsGetSelObj(view), static_cast<int>(GetMenuItemID(popup, 0)), reinterpret_cast<LPARAM>(popup)); return;
    case 665: tbMenuInit(view, popup); return;
    default: return;
    }
}
