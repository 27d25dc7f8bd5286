// The runtime's ruler switch.
#include "runtime/rmwruler.h"
#include "foundation/msg.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

int rmwToggleRuler(HWND frame, HWND view)
{
    if (!view) view = mwGetActiveWs();
    if (!view || !wsGetState(view)) {
        msgMessage(frame, "To set ruler preference, open a form file first.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The runtime's page-view table keeps the setting in the fill-in state.
    wsSetRulersShown(view, !wsGetRulersShown(view));
    docLayoutWsRulers(wsGetDocWnd(view));
    return 1;
}
