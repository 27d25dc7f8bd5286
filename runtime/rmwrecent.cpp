// The runtime frame's recent files: an entry of the list opened through command 111.
#include "runtime/rmwrecent.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "foundation/mru.h"

int rmwOpenRecent(HWND frame, int16_t commandId)
{
    char path[kFlPathMax] = "";
    if (!mruGetFile(commandId, path) || !path[0]) return 0;
    GmHandle h = gmFromStr(path);
    if (!h) return 0;
    if (!PostMessageA(frame, WM_COMMAND, 111, reinterpret_cast<LPARAM>(h))) {
        gmFree(h);
        return 0;
    }
    return 1;
}
