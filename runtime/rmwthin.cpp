// Thin version: the runtime frame's bodies behind the shared frame procedure.
#include "runtime/rmwthin.h"
#include "designer/appenv.h"
#include "designer/envsetup.h"
#include "designer/mwfont.h"
#include "designer/mwrec.h"
#include "foundation/dt.h"
#include "foundation/dw.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "runtime/rmwframe.h"
#include "workspace/wsfind.h"

// Fits the MDI client to the frame, turns frame commands into window messages or passes them to
// the page window, and saves and frees what the frame holds at closing.
void rmwLayout(HWND frame)
{
    HWND client = mwGetMDIClient(frame);
    if (!client) return;
    RECT r;
    GetClientRect(frame, &r);
    MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
}

int rmwShutdown(HWND frame)
{
    char path[MAX_PATH];
    if (appHomePath(path, envSetupName())) envSaveSetup(frame, path);
    rmwFreeRecord(frame);
    // SetWindowLongPtrA returns the old value, so the font slot is already empty when the font is
    // deleted.
    mwDeleteFont(reinterpret_cast<HFONT>(SetWindowLongPtrA(frame, kMwLongFont, 0)));
    hlpFreeFile();
    dtFreeNames();
    mruTerm();
    fntFreeDlgFont();
    findFreeState();
    return 1;
}

void rmwToolTip(HWND, NMHDR*) {}

LRESULT rmwCommand(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp)
{
    switch (LOWORD(wp)) {
    // Posted, so this handler returns before the frame starts to close.
    case 109: PostMessageA(frame, WM_CLOSE, 0, 0); return 0;
    case 2000: SendMessageA(client, WM_MDITILE, 0, 0); return 0;
    case 2001: SendMessageA(client, WM_MDICASCADE, 0, 0); return 0;
    case 2003: SendMessageA(client, WM_MDIICONARRANGE, 0, 0); return 0;
    default: break;
    }
    // The full wp goes on, so the page window still gets the notification code in its high word.
    if (view) return SendMessageA(view, WM_COMMAND, wp, lp);
    return 1;
}

void rmwInitMenu(HWND, HMENU) {}
