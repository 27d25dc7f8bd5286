// The runtime's way into a DataView: the view of a database, opened when no
// view shows it yet.
#include <cstdio>
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/wnd.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcddb.h"
#include "store/olb.h"

HWND dvShowDb(HWND parent, HWND page, const char* path)
{
    char db[MAX_PATH] = "";
    if (path && path[0]) snprintf(db, sizeof db, "%s", path);
    else if (page && !fisGetDatabasePath(page, db)) {
        // No database attached: the form's default one.
        GmHandle lib = rcdGetFormDbDesc(page);
        if (lib) olbCopyPath(lib, db);
        olbFreeLib(lib);
    }
    if (HWND shown = dvFindByDbPath(db)) {
        ShowWindow(shown, SW_SHOWNORMAL);
        return shown;
    }
    RECT area;
    wndGetWorkArea(&area);
    const RECT r = {area.right - 500, area.bottom - 260, area.right, area.bottom};
    const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;
    HWND view = dvCreateDataView(page ? page : parent, "DataView", style, &r, kDvXferCommand);
    if (view && db[0] && flExists(db)) dvOpenDbFile(view, db);
    return view;
}
