// The page view's object-editing table, filled from this library.
#include "editing/edwshooks.h"
#include "editor/txchooser.h"
#include "editor/txsymbol.h"
#include "foundation/app.h"
#include "graphics/grfdraw.h"
#include "editing/edutil.h"
#include "editing/fillopt.h"
#include "editing/ptnlib.h"
#include "model/envdefaults.h"
#include "editing/udstep.h"
#include "formlogic/stydlg.h"
#include "workspace/wsedithooks.h"

void edInstallWsHooks()
{
    WsEditHooks h = {};
    h.utilityMenu = edUtilityMenu;
    h.imageFillOption = [](HWND owner, int, int16_t* option) { return imgFillOptDialog(owner, nullptr, option) == 1; };
    h.undoCleanup = udStepCleanup;
    wsSetEditHooks(&h);
    // New pages take the pattern library's first pattern as their default.
    envSetPatternSource(ptnLibDefault);
    // Charts draw their point symbols with the editor's symbols and record
    // a font change as an undo step of the design program (the runtime
    // keeps no undo steps of objects).
    GrfHooks g = {};
    g.drawSymbol = txDrawSymbol;
    g.recordChange = [](HWND ws, GmHandle obj) {
        if (!appIsRuntime()) udRecord(ws, obj, nullptr, kUdChange, 0);
    };
    // The property sheets choose symbols and border styles with the dialogs
    // of the editor and the form logic.
    g.chooseSymbol = txSymbolDlg;
    g.borderDlg = styBorderDlg;
    grfSetHooks(&g);
}
