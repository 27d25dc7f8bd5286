// The runtime's one message loop: its modeless windows first, then the MDI
// keys and the accelerators of the frame. While a text is edited, the
// edit's own keys (Find, Find Next) come before the frame's.
#include "runtime/rtstart.h"
#include "editor/txeditstate.h"
#include "editor/txfind.h"
#include "foundation/helpwnd.h"
#include "model/pgs.h"
#include "rtcommands/itxrun.h"
#include "rtcommands/mtxdlg.h"
#include "runtime/navpane.h"
#include "runtime/rmwframe.h"
#include "runtime/rmwsearch.h"

namespace {
bool dialogTakes(HWND dlg, MSG* m) { return dlg && IsDialogMessageA(dlg, m); }

// The next message; the page loads of the action before share no file
// handle with the next one.
bool nextMessage(MSG* m)
{
    pgdEndReads();
    return GetMessageA(m, nullptr, 0, 0) > 0;
}
}  // namespace

int rtMessageLoop(HWND frame, HWND client)
{
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    HACCEL keys = LoadAcceleratorsA(inst, "Zolt");
    HACCEL textKeys = LoadAcceleratorsA(inst, "ZoltTextKeys");
    MSG m = {};
    while (nextMessage(&m)) {
        if (hlpWindowTakes(&m)) continue;
        if (dialogTakes(itxGetRunDlg(), &m)) continue;
        if (dialogTakes(mtxGetDlg(), &m)) continue;
        if (dialogTakes(navPaneWindow(), &m)) continue;
        if (dialogTakes(rmwCmdWin(), &m)) continue;
        if (dialogTakes(dbsrhGetDialog(), &m)) continue;
        if (rmwCmdWinPreTranslate(&m)) continue;
        if (dialogTakes(txFindGetDlg(), &m)) continue;
        if (client && TranslateMDISysAccel(client, &m)) continue;
        if (textKeys && txGetEditObj() && IsWindow(frame) && TranslateAcceleratorA(frame, textKeys, &m)) continue;
        if (keys && IsWindow(frame) && TranslateAcceleratorA(frame, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
}
