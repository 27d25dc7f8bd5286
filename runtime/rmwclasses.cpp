// The runtime's window classes, registered once before its frame exists.
#include "runtime/rmwframe.h"
#include "foundation/app.h"
#include "shell/mwproc.h"
#include "foundation/cfg.h"
#include "shell/mwhand.h"
#include "fillin/msglinethin.h"
#include "foundation/ftw.h"
#include "foundation/stx.h"
#include "shell/mwshared.h"
#include "runtime/rws.h"
#include "workspace/bl.h"
#include "workspace/btnctl.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wsview.h"

namespace {
LRESULT CALLBACK utilProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

bool registerUtil(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(inst, "qz_util", &wc)) return true;
    wc.lpfnWndProc = utilProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "qz_util";
    return RegisterClassA(&wc) != 0;
}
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
    if (!registerUtil(inst)) return false;
    if (!rulRegisterClasses(inst)) return false;
    if (!msgLineRegister(inst)) return false;
    if (!btnRegisterClasses(inst)) return false;
    // Popup page windows and the forms of page views for form-relative names.
    mwStartPageServices(inst);
    stxRegister(inst);
    ftwRegister(inst);
    blRegisterClass(inst);
    return true;
}
