// The start-up's library names, clipboard formats and transfer folders, the
// creation's trace window and the message loop's choice of translator.
#include "designer/mwsteps.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "shell/fdlg.h"
#include "foundation/mwrec.h"
#include "editing/clipfmt.h"
#include "editing/edbrush.h"
#include "editor/txeditlife.h"
#include "editor/txfind.h"
#include "editing/ptnlib.h"
#include "editor/txedit.h"
#include "formlogic/dlgrect.h"
#include "formlogic/fldpropwnd.h"
#include "foundation/dw.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/helpwnd.h"
#include "foundation/wnd.h"
#include "graphics/imppath.h"
#include "graphics/xptpath.h"
#include "workspace/pcal.h"

void mwNamePatternLib()
{
    char path[kFlPathMax] = "";
    appJoinExeDir(path, "qzptn.evl");
    // Without a program folder the library is looked for by its bare name.
    if (!path[0] || !ptnSetLibPath(path)) ptnSetLibPath(nullptr);
}

bool mwRegisterClipFormats()
{
    txInitEditor();
    return clipInit("QZ32OBJFormat");
}

int16_t mwExportFormatOfPath(const char* path)
{
    char ext[kFlPathMax] = "";
    if (path && strlen(path) < sizeof ext) strcpy(ext, path);
    if (!flExtNoDot(ext) || !ext[0]) strcpy(ext, "jpg");
    const char* filter = fdlgSavePictureFilter();
    char copy[128];
    if (strlen(filter) >= sizeof copy) return 0;
    strcpy(copy, filter);
    return static_cast<int16_t>(fdlgFilterIndexOfExt(copy, ext));
}

void mwLoadTransferDirs()
{
    char text[kCfgMaxText];
    if (cfgGetStr("ImportDir", text) > 0) impSetLastPath(text);
    if (cfgGetStr("ExportDir", text) > 0 && xptSetLastPath(text)) xptSetFormat(mwExportFormatOfPath(text));
}

void mwStoreTransferDirs()
{
    char path[kFlPathMax];
    impGetLastPath(path);
    cfgSetStr("ImportDir", path);
    xptGetLastPath(path);
    cfgSetStr("ExportDir", path);
}

void mwRestoreDialogPlaces()
{
    char text[kCfgMaxText];
    if (cfgGetStr("entrydlg", text) > 0) dlgRectLoad(text);
    if (cfgGetStr("entry_prop_dlg", text) > 0) fldPropLoadPos(text);
    pcalLoadFromConfig();
}

void mwStoreDialogPlaces()
{
    char text[kCfgMaxText];
    if (dlgRectSave(text, sizeof text)) cfgSetStr("entrydlg", text);
    if (fldPropSavePos(text, sizeof text)) cfgSetStr("entry_prop_dlg", text);
    pcalStoreToConfig();
}

HWND mwOpenTraceWindow(HWND frame)
{
    if (!txGetTraceFlag()) return nullptr;
    HWND data = dwOpen(frame, reinterpret_cast<HFONT>(wndGetData(frame)));
    mwSetDataWnd(frame, data);
    return data;
}

bool mwTranslateLoopMessage(HWND frame, HWND client, HACCEL keys, MSG* msg)
{
    // The help window's keys are its own, never the frame's shortcuts.
    if (hlpWindowTakes(msg)) return true;
    // The sheet is modeless: without this its Tab and Enter keys would
    // never move between its controls, and the frame's keys would fire.
    if (HWND sheet = fldPropWnd())
        if (IsDialogMessageA(sheet, msg)) return true;
    // So is the brush tool's attribute window.
    if (HWND attr = blnAttrWindow())
        if (IsDialogMessageA(attr, msg)) return true;
    // And the Find window of the text being edited.
    if (HWND find = txFindGetDlg())
        if (IsDialogMessageA(find, msg)) return true;
    if (client && IsWindow(client) && TranslateMDISysAccel(client, msg)) return true;
    return keys && frame && IsWindow(frame) && TranslateAcceleratorA(frame, keys, msg);
}
