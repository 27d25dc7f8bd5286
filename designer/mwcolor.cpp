// Thin version: the design frame's colour window, until the design frame lands.
#include "designer/mwcolor.h"
#include "designer/app.h"
#include "designer/appenv.h"
#include "designer/docframe.h"
#include "foundation/flpath.h"
#include "workspace/clr.h"
#include "workspace/palfile.h"

void mwColorStart(HINSTANCE inst)
{
    if (appIsRuntime()) return;
    clrRegisterClasses(inst);
    char dir[MAX_PATH], path[MAX_PATH];
    if (appGetExeDir(dir) && flJoinPath(path, dir, "quvane.pal")) palSetPath(path);
    // The set-up data keeps no custom colours yet: they start white.
    clrSetCustomColors(nullptr);
}

void mwColorCreate(HWND frame)
{
    if (appIsRuntime() || !frame) return;
    RECT r = {0, 0, 400, kColourBarHeight};
    clrCreateBar(frame, &r, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
}

int mwColorLayout(const RECT& room)
{
    if (!clrGetWnd()) return 0;
    RECT r = {room.left, room.top, room.right, room.top + kColourBarHeight};
    clrMoveWindow(&r);
    clrSetHomeRect(&r);
    return kColourBarHeight;
}

bool mwColorCommand(HWND frame, WPARAM wp, LPARAM lp)
{
    int id = LOWORD(wp);
    if (id >= 20 && id <= 25) {
        if (HWND view = mwGetActiveWs()) SendMessageA(view, WM_COMMAND, wp, lp);
        return true;
    }
    if (id >= 620 && id <= 623) return clrPaletteCommand(frame, id) == 0;
    if (id == 1243) return clrPaletteCommand(frame, id) == 0;
    return false;
}

void mwColorShutdown()
{
    if (appIsRuntime() || !clrGetWnd()) return;
    COLORREF custom[16];
    clrGetCustomColors(custom);   // kept by the set-up data once it has room for them
    char path[MAX_PATH];
    if (appHomePath(path, "quvane.pal")) palSaveAtExit(path);
}
