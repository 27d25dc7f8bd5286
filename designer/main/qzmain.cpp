// Entry of the design program.
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include "designer/app.h"
#include "designer/pglayout.h"
#include "designer/tmplcoll.h"
#include "foundation/appenv.h"
#include "foundation/fnt.h"
#include "foundation/dlgplace.h"
#include "foundation/msg.h"
#include "shell/mwservices.h"
#include "shell/tipshow.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR commandLine, int show)
{
    // Every dialog of the program opens over the window it belongs to.
    dlgPlaceOverOwners(true);
    mwInstallServices();
    appSetRuntime(0);
    appSetLevel(1);
    appSetVersion("522", "Build 014", "3.0");
    tipSetFile("qzptips.txt");
    // New pages and new forms are laid out in the page layout sheet.
    pgLayoutInstall();
    HWND client = nullptr;
    HWND frame = mwStartApp(inst, prev, "Quillvane Pro", "Quillvane Pro", "qzedit", &client, commandLine, show);
    if (!frame) return 0;
    // The page templates live as long as the frame; a missing control file
    // is told about when the templates are first shown.
    tmplOpenCollection(frame, kTmplCollection, true);
    char help[MAX_PATH] = "";
    // The help is the local pages beside the program (their contents page).
    appJoinExeDir(help, "help\\qzedit\\index.htm");
    hlpSetFile(help);
    hlpUseHtmlHelp();
    InitCommonControls();
    HACCEL keys = LoadAcceleratorsA(inst, "QZEDIT");
    int rc = mwRunLoop(frame, client, keys);
    fntFreeSizes();
    return rc;
}
