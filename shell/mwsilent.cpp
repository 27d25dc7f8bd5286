// Greying what would do nothing, for both frames' menus.
#include "shell/mwsilent.h"
#include "foundation/app.h"
#include "foundation/cmdpend.h"
#include "foundation/mru.h"
#include "editing/epstate.h"
#include "editing/tbmode.h"
#include "editor/txanywnd.h"
#include "model/frm.h"
#include "tables/tbops.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

namespace {
const int kCmdHistory = 1120, kCmdArrangeIcons = 2003, kCmdUserKey = 683, kFieldFirst = 522;

void grey(HMENU popup, int id) { EnableMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED); }

bool anyMinimised(HWND frame)
{
    HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsIconic(c)) return true;
    return false;
}
// While a text or a table is edited in the design program, the editor or the
// table answers the Text and Paragraph (and a table the Field) menus'
// commands itself; what is still to come are the same commands on selected
// objects, which the pending table lists.
bool editorAnswers(HWND view, HMENU popup)
{
    if (appIsRuntime() || !view) return false;
    const UINT first = GetMenuItemID(popup, 0);
    switch (wsGetMode(view)) {
    case kTxEditMode: return first == 460 || first == 464;
    // The edited table's cells answer the Text, Paragraph and Field menus.
    case kTbEditMode: return first == 460 || first == 464 || first == kFieldFirst;
    default:
        // A table selected as an object sets every cell's alignment, border
        // style and edit option from the Field menu.
        return first == kFieldFirst && tbIsTable(wsGetSelObj(view));
    }
}
// Node editing answers the alignment, flip and size-step commands on the
// selected nodes; on objects they are still to come.
bool nodesAnswer(int id) { return (id >= 420 && id <= 426) || id == 256 || id == 257 || (id >= 751 && id <= 756); }
}  // namespace

void mwGreySilent(HWND frame, HWND view, HMENU popup)
{
    if (!popup) return;
    const int mode = view && !appIsRuntime() ? wsGetMode(view) : 0;
    const bool nodes = mode >= kEpModeReshape && mode <= kEpModeAppend;
    if (!editorAnswers(view, popup)) cmdGreyPending(popup, nodes ? nodesAnswer : nullptr);
    if (!histCanShow()) grey(popup, kCmdHistory);
    if (!anyMinimised(frame)) grey(popup, kCmdArrangeIcons);
    if (!appIsRuntime() && !(view && frmHasPassword(wsGetForm(view)))) grey(popup, kCmdUserKey);
}

void mwGreyPendingBar(HWND frame)
{
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    if (bar && cmdGreyPending(bar) > 0) DrawMenuBar(frame);
}
