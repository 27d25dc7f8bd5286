// The design program's bodies of the shared frame procedure and of the page
// views' documents, and its new-object factory.
#include "designer/app.h"
#include "designer/mwcmd.h"
#include "designer/mwframe.h"
#include "designer/mwmenudraw.h"
#include "designer/mwtxmenu.h"
#include "designer/sbarthin.h"
#include "designer/wsproc.h"
#include "editing/edclipcmd.h"
#include "editing/edmake.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editor/txanywnd.h"
#include "model/obmake.h"
#include "shell/mwarea.h"
#include "shell/mwproc.h"
#include "shell/mwtoolflags.h"
#include "shell/shellthin.h"
#include "workspace/docframe.h"
#include "workspace/wshooks.h"
#include "workspace/wsview.h"

namespace {
bool closeAll(HWND frame) { return mwCloseAllDocs(frame) && mwShutdown(frame) != 0; }

// Undo and Paste are offered only when they would do something: a stored
// undo step, something on the clipboard to paste (edit modes 0, 2 and 5).
void greyEditItems(HMENU popup)
{
    HWND view = mwGetActiveWs();
    const int state = view ? wsGetEditBtnState(view) : 0;
    if (!(state & kWsBtnUndo)) EnableMenuItem(popup, kUdCmdUndo, MF_BYCOMMAND | MF_GRAYED);
    if (!(state & kWsBtnPaste)) EnableMenuItem(popup, kEdCmdPaste, MF_BYCOMMAND | MF_GRAYED);
}

// While a text is edited in place (mode 20) the Edit, Text and Paragraph
// popups are the text editor's.
bool initTextEditPopup(HMENU popup)
{
    HWND view = mwGetActiveWs();
    if (!view || !popup || wsGetMode(view) != kTxEditMode) return false;
    switch (GetMenuItemID(popup, 0)) {
    case 200: menuInitTxEditPopup(view, popup); return true;
    case 460: menuInitTxStyle(view, popup); return true;
    case 464: menuInitTxPara(view, popup); return true;
    default: return false;
    }
}

void initMenu(HWND, HMENU popup)
{
    menuOnInitPopup(popup);
    if (initTextEditPopup(popup)) return;
    greyEditItems(popup);
}
}  // namespace

void mwInstallDesignHooks()
{
    MwProgramHooks frame = {};
    frame.onCreate = mwOnCreateDesign;
    frame.closeAll = closeAll;
    frame.command = mwCommand;
    frame.copyData = mwOpenCopyData;
    frame.layout = mwLayout;
    frame.initMenu = initMenu;
    frame.drawItem = mwOnDrawItem;
    frame.measureItem = mwOnMeasureItem;
    frame.toolFlags = mwGetToolFlags;
    mwSetProgramHooks(&frame);
    WsShellHooks views = {};
    views.command = wsCommand;
    views.setSizeOrigin = sbarSetSizeOrigin;
    views.clearSizeOrigin = sbarClearSizeOrigin;
    views.showPos = sbarShowPos;
    views.clearPos = sbarClearPos;
    views.enableUndo = mwEnableUndoBtn;
    views.enableCutCopyPaste = mwEnableCutCopyPaste;
    wsSetShellHooks(&views);
    // Selection changes, the selection tool and the undo of multiple
    // selections are the design program's.
    edInstallSelHooks();
    // New objects, pictures and shape templates included, take the current
    // page's defaults.
    obSetFactory(edMakeObj);
}
