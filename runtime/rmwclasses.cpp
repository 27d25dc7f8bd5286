// The runtime's window classes, registered once before its frame exists.
#include "runtime/rmwframe.h"
#include "foundation/app.h"
#include "shell/mwproc.h"
#include "foundation/cfg.h"
#include "shell/mwhand.h"
#include "fillin/msgline.h"
#include "foundation/ftw.h"
#include "foundation/stx.h"
#include "graphics/imgviewer.h"
#include "shell/mwshared.h"
#include "runtime/grfwin.h"
#include "runtime/rws.h"
#include "rtdatabase/rptbgraph.h"
#include "workspace/bl.h"
#include "workspace/btnctl.h"
#include "workspace/doc.h"
#include "workspace/pcal.h"
#include "workspace/rulpair.h"
#include "workspace/aooc.h"
#include "workspace/fsv.h"
#include "workspace/ovw.h"
#include "workspace/wsutilwnd.h"
#include "workspace/wsview.h"

namespace {
// The drag-zoom window of the runtime's page window does nothing of its own.
LRESULT CALLBACK utilProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }
}  // namespace

bool rmwRegisterClasses(HINSTANCE inst, const char* className)
{
    rmwInstallHooks();
    char menuName[kCfgMaxText] = "";
    cfgGetStr("MenuLanguage", menuName);
    // A menu of another language that this program does not have falls back to its own.
    if (menuName[0] && !FindResourceA(inst, menuName, reinterpret_cast<LPCSTR>(RT_MENU))) menuName[0] = 0;
    if (!mwRegisterFrameClass(inst, className, menuName[0] ? menuName : nullptr, mwWndProc)) return false;
    if (!docRegisterClass(inst)) return false;
    if (!wsRegisterClass(inst, "vxkz_ws", rwsWndProc)) return false;
    if (!wsRegisterUtilClass(inst, utilProc)) return false;
    if (!rulRegisterClasses(inst)) return false;
    if (!msgwRegisterClass(inst)) return false;
    if (!btnRegisterClasses(inst)) return false;
    // Popup page windows and the forms of page views for form-relative names.
    mwStartPageServices(inst);
    stxRegister(inst);
    ftwRegister(inst);
    blRegisterClass(inst);
    ivwRegisterClass(inst);
    pcalRegister(inst);
    // The full-screen viewer, the object viewer and the animated library control.
    fsvRegister(inst);
    ovwRegister(inst);
    aoocRegister(inst);
    grfwinRegister(inst);
    rptbSetGraphWindowMaker(grfwinCreate);
    return true;
}
