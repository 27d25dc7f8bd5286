// The runtime's bodies of the shared frame procedure and of the page views'
// documents.
#include "fillin/fisstate.h"
#include "foundation/mwfont.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "runtime/rmwcmd.h"
#include "runtime/rmwframe.h"
#include "runtime/rmwpastetool.h"
#include "runtime/rmwsearch.h"
#include "runtime/rtcounter.h"
#include "runtime/rws.h"
#include "shell/mwproc.h"
#include "workspace/wshooks.h"

namespace {
// The runtime builds its own children; until its body makes the MDI client
// the shared one is made here.
bool onCreate(HWND frame)
{
    if (!rmwOnCreate(frame)) return false;
    if (!wndGetData(frame))
        SetWindowLongPtrA(frame, kMwLongFont, reinterpret_cast<LONG_PTR>(mwCreateFont(frame, nullptr, 0)));
    if (mwGetMDIClient(frame)) return true;
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    if (!client) {
        CLIENTCREATESTRUCT ccs = {};
        ccs.idFirstChild = 2010;
        RECT r;
        GetClientRect(frame, &r);
        client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                 WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, r.right,
                                 r.bottom, frame, reinterpret_cast<HMENU>(3244),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), &ccs);
    }
    mwSetMDIClient(frame, client);
    return client != nullptr;
}

bool closeAll(HWND frame) { return rmwCloseAllDocs(frame, mwGetMDIClient(frame)) && rmwShutdown(frame) != 0; }

bool drawItem(HWND frame, const DRAWITEMSTRUCT* item) { return rtSkipDrawItem(frame, item) != 0; }

bool measureItem(HWND frame, MEASUREITEMSTRUCT* item) { return rtSkipMeasureItem(frame, item) != 0; }

uint16_t toolFlags(HWND frame) { return static_cast<uint16_t>(rmwGetToolFlags(frame)); }
}  // namespace

void rmwInstallHooks()
{
    MwProgramHooks frame = {};
    frame.onCreate = onCreate;
    frame.closeAll = closeAll;
    frame.command = rmwCommand;
    frame.copyData = rmwOnCopyData;
    frame.layout = rmwLayout;
    frame.notify = rmwToolTip;
    frame.initMenu = rmwInitMenu;
    frame.drawItem = drawItem;
    frame.measureItem = measureItem;
    frame.toolFlags = toolFlags;
    mwSetProgramHooks(&frame);
    WsShellHooks views = {};
    views.command = rwsCommand;
    // The rulers of a page window follow its fill-in state, not the form.
    views.rulersShown = fisGetRulers;
    views.setRulersShown = fisSetRulers;
    // Cut and Copy of the runtime tool bar follow the text editor's
    // selection; Paste follows the clipboard.
    views.enableCutCopy = rmwSetEditTools;
    wsSetShellHooks(&views);
    rmwInstallSearch();
}
