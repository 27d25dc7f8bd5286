// The runtime's one message loop: its modeless windows first, then the MDI
// keys and the accelerators of the frame.
#include "runtime/rtstart.h"
#include "runtime/itxthin.h"
#include "runtime/navthin.h"
#include "runtime/rmwframe.h"
#include "runtime/rmwsearchthin.h"

namespace {
bool dialogTakes(HWND dlg, MSG* m) { return dlg && IsDialogMessageA(dlg, m); }
}  // namespace

int rtMessageLoop(HWND frame, HWND client)
{
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    HACCEL keys = LoadAcceleratorsA(inst, "Zolt");
    MSG m = {};
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (dialogTakes(itxGetRunDialog(), &m)) continue;
        if (dialogTakes(navPaneWindow(), &m)) continue;
        if (dialogTakes(rmwCmdWin(), &m)) continue;
        if (dialogTakes(dbsrhGetDialog(), &m)) continue;
        if (rmwCmdWinPreTranslate(&m)) continue;
        if (client && TranslateMDISysAccel(client, &m)) continue;
        if (keys && IsWindow(frame) && TranslateAcceleratorA(frame, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
}
