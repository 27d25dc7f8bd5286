// The spelling settings at the frames' start and end: the folders and the
// set-up file's language, and the dialog rectangle kept in the settings.
#include "editor/spstart.h"
#include "editor/spdict.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "model/envsetup.h"

namespace {
const char kDlgSetting[] = "SplChk_Dlg";
}

void spStartUp(HWND frame)
{
    char exe[kAppPathMax] = "", home[MAX_PATH] = "";
    appGetExeDir(exe);
    appGetHomeDir(home);
    spInitDictionaries(frame, exe, home, envGetLexiconIndex());
    char rect[kCfgMaxText] = "";
    if (cfgGetStr(kDlgSetting, rect) > 0) spLoadDlgPos(rect);
}

void spShutDown()
{
    char rect[kCfgMaxText] = "";
    if (spSaveDlgPos(rect)) cfgSetStr(kDlgSetting, rect);
    spFreeDictionaries();
}
