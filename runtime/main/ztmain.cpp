// Entry of the runtime.
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/fnt.h"
#include "foundation/dlgplace.h"
#include "foundation/msg.h"
#include "runtime/rtstart.h"
#include "shell/mwservices.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdLine, int show)
{
    // Every dialog of the program opens over the window it belongs to.
    dlgPlaceOverOwners(true);
    mwInstallServices();
    rtInitSwitches();
    // The tool bar is made while the frame is created.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    HWND client = nullptr;
    HWND frame = rtStartApp(inst, prev, "Quillvane Pro", "Zolt", "Zolt", nullptr, &client, cmdLine, show);
    if (!frame) return 0;
    char help[MAX_PATH] = "";
    // The help is the local pages beside the program (their contents page).
    appJoinExeDir(help, "help\\zolt\\index.htm");
    hlpUseHtmlHelp();
    if (help[0]) hlpSetFile(help);
    int rc = rtMessageLoop(frame, client);
    fntFreeSizes();
    return rc;
}
