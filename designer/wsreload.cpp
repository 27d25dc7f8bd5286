// Reload: the form read again from its file over the open one.
#include "workspace/docframe.h"
#include "designer/wsproc.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "editing/selcur.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

// Opens the file as a second form before touching the one in the view, so a missing name or a
// failed open returns 0 with the old form still attached.
int wsReload(HWND view)
{
    char path[kFlPathMax] = "";
    if (!wsGetFileName(view, path) || !path[0]) {
        msgMessage(view, "File not saved.  Can not reload.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    GmHandle form = qzfOpenForm(view, path, 0, nullptr);
    if (!form) {
        msgMessage(view, "Reload failed.", MB_OK | MB_ICONSTOP);
        return 0;
    }
    // Mode and selection end while the form they work on is still open.
    wsEndMode(view, 1);
    selSetCurrent(view, nullptr);
    wsCloseForm(view);
    if (!wsAttachForm(view, form, 0)) return 0;
    wsClearModified(view);
    docSetTitle(wsGetDocWnd(view));
    // Posted, so both run after this function has returned.
    PostMessageA(view, WM_COMMAND, 400, 0);
    PostMessageA(view, WM_COMMAND, 216, 0);
    return 1;
}
