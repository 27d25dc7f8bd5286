// The design frame's closing work, after every document agreed to close:
// the settings of the run, the palette, the set-up file, then the modules'
// states are released.
#include "designer/tmplcoll.h"
#include "editor/spstart.h"
#include "editor/txfind.h"
#include "designer/mwframe.h"
#include <cstdio>
#include <cstring>
#include "designer/app.h"
#include "foundation/appenv.h"
#include "designer/autosave.h"
#include "foundation/cfg.h"
#include "shell/olbprog.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "foundation/mwfont.h"
#include "foundation/mwrec.h"
#include "designer/mwsteps.h"
#include "designer/mwtoolpop.h"
#include "editing/clipfmt.h"
#include "editing/epprefs.h"
#include "editing/ptnlib.h"
#include "formlogic/fldpropwnd.h"
#include "foundation/bmp.h"
#include "foundation/dt.h"
#include "foundation/dw.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/wnd.h"
#include "workspace/clr.h"
#include "workspace/palfile.h"
#include "workspace/wsfind.h"

namespace {
// "%d %d %d %d" of a window's screen rectangle.
bool formatPlace(HWND w, char* out, size_t size)
{
    RECT r;
    // A null handle or a window already gone leaves out untouched, so the caller must supply its
    // own fallback text.
    if (!w || !GetWindowRect(w, &r)) return false;
    snprintf(out, size, "%d %d %d %d", static_cast<int>(r.left), static_cast<int>(r.top),
             static_cast<int>(r.right), static_cast<int>(r.bottom));
    return true;
}

// One buffer serves all the settings in turn, so each value has to be stored before the next call
// overwrites it.
void storeSettings()
{
    char text[kCfgMaxText];
    if (appGetExeDir(text)) cfgSetStr("ExeDir", text);
    char quick[MAX_PATH];
    // A path already in the settings is written back unchanged; the home folder's QuickNote is
    // only the default for an empty setting.
    if (cfgGetStr("QuickNotePath", text) > 0)
        cfgSetStr("QuickNotePath", text);
    else if (appHomePath(quick, "QuickNote"))
        cfgSetStr("QuickNotePath", quick);
    mwStoreTransferDirs();
    mwStoreDialogPlaces();
    // Without this "None" the buffer would still hold the text of an earlier setting, and that
    // would be stored as the window's place.
    if (!formatPlace(mwGetMoreObjectsWnd(), text, sizeof text)) strcpy(text, "None");
    cfgSetStr("motool_Win", text);
    mwTextToolPlace(text, sizeof text);
    cfgSetStr("txtool_Win", text);
    epSavePrefs(text);
    cfgSetStr(kEpPrefsKey, text);
}

void savePalette()
{
    if (!clrGetWnd()) return;
    COLORREF custom[16];
    clrGetCustomColors(custom);
    int32_t kept[16];
    // The cast keeps all 32 bits, and loadCustomColours casts them back at the next start.
    for (int i = 0; i < 16; ++i) kept[i] = static_cast<int32_t>(custom[i]);
    envSetPalState(kept);
    char path[MAX_PATH];
    if (appHomePath(path, "quvane.pal")) palSaveAtExit(path);
}
}  // namespace

// The order matters: places and preferences are read while their windows and modules still exist,
// and the files are written before appFreePaths drops the paths. The frame's own record goes last,
// after the calls that take the frame.
int mwShutdown(HWND frame)
{
    fldPropClose();
    storeSettings();
    olbCloseManager(frame);
    // SetWindowLongPtrA answers the old value, so the slot is already 0 when the font is deleted
    // and no later read finds a dead handle.
    mwDeleteFont(reinterpret_cast<HFONT>(SetWindowLongPtrA(frame, kMwLongFont, 0)));
    hlpFreeFile();
    clipEmptyOwn(frame);
    findResetState();
    txFindReset();
    dcExitMapping();
    savePalette();
    char path[MAX_PATH];
    if (appHomePath(path, envSetupName())) envSaveSetup(frame, path);
    spShutDown();
    bmpExitTransparent();
    ptnFreeLibPath();
    tmplCloseCollection();
    prnFree();
    mruTerm();
    findFreeState();
    dtFreeNames();
    asStop(frame);
    appFreePaths();
    whlTerm();
    fntFreeDlgFont();
    fntFreeSizes();
    mwFreeFrameData(frame);
    return 1;
}
