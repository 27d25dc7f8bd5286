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
#include "editing/clipwatch.h"
#include "editing/edclipcmd.h"
#include "editing/edmake.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editing/uoactivate.h"
#include "editing/edalign.h"
#include "editor/txanywnd.h"
#include "editor/txhost.h"
#include "formlogic/fldaligndlg.h"
#include "workspace/tooltables.h"
#include "model/obmake.h"
#include "shell/fdlg.h"
#include "shell/mwarea.h"
#include "shell/mwproc.h"
#include "shell/mwtoolflags.h"
#include "richtext/txformat.h"
#include "tables/tbhooks.h"
#include "workspace/docframe.h"
#include "workspace/wshooks.h"
#include "designer/autosave.h"
#include "workspace/wsview.h"

namespace {
bool closeAll(HWND frame) { return mwCloseAllDocs(frame) && mwShutdown(frame) != 0; }

void initMenu(HWND, HMENU popup) { menuOnInitPopup(popup); }

// The page view's text mode: its prompt and tool, the frame's menu fillers
// and the commands of object editing it runs on the edited label.
void textModeEntered(HWND)
{
    sbarShowPrompt(917);
    tboxSelectTool(401);
    tboxEnableTool(217, false);
}

void fillTextModeMenu(HWND view, HMENU popup, int kind)
{
    switch (kind) {
    case kTxMenuFile: menuInitFile(view, popup); return;
    case kTxMenuEdit: menuInitTxEditPopup(view, popup); return;
    case kTxMenuText: menuInitTxStyle(view, popup); return;
    case kTxMenuPara: menuInitTxPara(view, popup); return;
    case kTxMenuPreference: menuInitPreference(view, popup); return;
    default: return;
    }
}

int alignDialog(HWND view, uint16_t* align)
{
    return fldAlignDlg(view, nullptr, align) ? 1 : 0;
}

void installTextModeHooks()
{
    TxHostHooks h = txGetHostHooks();
    h.clearViewUndo = udClear;
    h.selectObj = selSelectObj;
    h.textModeEntered = textModeEntered;
    h.fillMenu = fillTextModeMenu;
    h.alignForCmd = edAlignFlagsForCmd;
    h.alignDlg = alignDialog;
    // No Border Style command yet: the border dialog counts as cancelled.
    h.borderStyle = nullptr;
    txSetHostHooks(&h);
}

// Table cell editing shows the selected cell's font in the status window's
// font boxes besides what object editing shows of the selection.
TbSelStateFn g_tbSelState = nullptr;

void tableSelState(HWND view, const int32_t colours[3], const LOGFONTA* font, const char* name, bool textOpen,
                   bool cutCopy)
{
    if (g_tbSelState) g_tbSelState(view, colours, font, name, textOpen, cutCopy);
    if (!font) return;
    TxFormat f = {};
    f.font = *font;
    sbarShowFont(&f);
}

void installTableStatus()
{
    TbViewHooks h = tbGetViewHooks();
    // Installed once per start-up path: never wrap the wrapper.
    if (h.showSelState == tableSelState) return;
    g_tbSelState = h.showSelState;
    h.showSelState = tableSelState;
    tbSetViewHooks(&h);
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
    frame.drawClipboard = clipWatchDrawClipboard;
    mwSetProgramHooks(&frame);
    WsShellHooks views = {};
    views.command = wsCommand;
    views.setSizeOrigin = sbarBeginDrag;
    views.clearSizeOrigin = sbarEndDrag;
    views.showPos = sbarShowPos;
    views.clearPos = sbarClearPos;
    views.showPosText = sbarSetPosText;
    views.enableUndo = mwEnableUndoBtn;
    views.enableCutCopyPaste = mwEnableCutCopyPaste;
    views.enableCutCopy = mwEnableCutCopyBtns;
    views.resetInsertLabel = menuSetInsertLabel;
    views.autoSaveInterval = asGetInterval;
    views.autoSaveBackup = asBackupDoc;
    views.dropBackup = asDropBackup;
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
    uoSetFitRectFn(imgGetFitRect);
    // The label text mode's services.
    installTextModeHooks();
    installTableStatus();
}
