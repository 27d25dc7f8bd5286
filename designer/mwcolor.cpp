// Thin version: the design frame's colour window, until the design frame lands.
#include "designer/mwcolor.h"
#include "designer/app.h"
#include "designer/appenv.h"
#include "designer/docframe.h"
#include "foundation/flpath.h"
#include "workspace/clr.h"
#include "workspace/palfile.h"
#include "designer/envsetup.h"

void mwColorStart(HINSTANCE inst)
{
    if (appIsRuntime()) return;
    clrRegisterClasses(inst);
    char dir[MAX_PATH], path[MAX_PATH];
    if (appGetExeDir(dir) && flJoinPath(path, dir, "quvane.pal")) palSetPath(path);
    // The chooser's custom colours of the last run; white on the first.
    int32_t kept[16];
    // The Windows colour chooser works with exactly 16 custom colours. The settings keep them as
    // signed 32-bit numbers, so they are converted here and back again in mwColorShutdown.
    COLORREF custom[16];
    const bool have = envGetPalState(kept);
    if (have)
        for (int i = 0; i < 16; ++i) custom[i] = static_cast<COLORREF>(kept[i]);
    clrSetCustomColors(have ? custom : nullptr);
}

void mwColorCreate(HWND frame)
{
    if (appIsRuntime() || !frame) return;
    RECT r = {0, 0, 400, kColourBarHeight};
    clrCreateBar(frame, &r, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
}

int mwColorLayout(const RECT& room)
{
    // Without a colour window the answer is 0, so the caller reserves no height. Otherwise the bar
    // takes the full width and 36 pixels from the top, whatever the height of the room.
    if (!clrGetWnd()) return 0;
    RECT r = {room.left, room.top, room.right, room.top + kColourBarHeight};
    clrMoveWindow(&r);
    clrSetHomeRect(&r);
    return kColourBarHeight;
}

bool mwColorCommand(HWND frame, WPARAM wp, LPARAM lp)
{
    int id = LOWORD(wp);
    // These ids count as handled even when no page view is active to receive them.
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
    // Without a colour window nothing is written, so the colours and palette kept earlier stay as
    // they are.
    if (appIsRuntime() || !clrGetWnd()) return;
    COLORREF custom[16];
    clrGetCustomColors(custom);
    int32_t kept[16];
    for (int i = 0; i < 16; ++i) kept[i] = static_cast<int32_t>(custom[i]);
    envSetPalState(kept);
    char path[MAX_PATH];
    if (appHomePath(path, "quvane.pal")) palSaveAtExit(path);
}
