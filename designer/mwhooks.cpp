// The design program's bodies of the shared frame procedure and of the page
// views' documents, and its new-object factory.
#include "designer/app.h"
#include "designer/guidecmd.h"
#include "designer/mwcmd.h"
#include "designer/mwframe.h"
#include "designer/mwmenudraw.h"
#include "designer/mwtxmenu.h"
#include "designer/menustate.h"
#include "designer/sbar.h"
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

void initMenu(HWND, HMENU popup) { menuOnInitPopup(popup); }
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
    views.setSizeOrigin = sbarBeginDrag;
    views.clearSizeOrigin = sbarEndDrag;
    views.showPos = sbarShowPos;
    views.clearPos = sbarClearPos;
    views.enableUndo = mwEnableUndoBtn;
    views.enableCutCopyPaste = mwEnableCutCopyPaste;
    views.enableCutCopy = mwEnableCutCopyBtns;
    views.resetInsertLabel = menuSetInsertLabel;
    wsSetShellHooks(&views);
    // Object editing's read-outs in the status window.
    sbarInstallHooks();
    // Selection changes, the selection tool and the undo of multiple
    // selections are the design program's.
    edInstallSelHooks();
    // A right click on a design guide opens the guide's popup.
    guideInstallPopup();
    // New objects, pictures and shape templates included, take the current
    // page's defaults.
    obSetFactory(edMakeObj);
}
