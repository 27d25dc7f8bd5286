// Adding the page view's selected object to a library view's library.
#include "designer/wslibsave.h"
#include "editing/edlibobj.h"
#include "foundation/msg.h"
#include "shell/ogw.h"
#include "shell/olbmgr.h"
#include "store/olb.h"
#include "store/olbsave.h"

bool edSaveToLibrary(HWND ws, GmHandle sel, HWND libView)
{
    HWND grid = olbMgrGridOf(libView);
    GmHandle lib = ogwGetLib(grid);
    char path[260] = "";
    // Without a library and a working path there is nowhere to store, so this ends before anything
    // is packed.
    if (!lib || !ogwGetWorkPath(grid, path) || !path[0]) {
        msgBeep();
        return false;
    }
    char name[32] = "";
    GmHandle packed = edPackForLibrary(ws, sel, name);
    if (!packed) return false;
    GmHandle hdr = olbReadLibHdr(libView, lib);
    int stored = 0;
    if (hdr && olbSaveNameDialog(libView, "Save Object To Library As", hdr, name) == 1)
        stored = olbSaveFile(libView, lib, packed, name, true);
    // Both handles are released on success, Cancel and failure alike; stored is still 0 if the
    // dialog was not confirmed.
    gmFree(hdr);
    gmFree(packed);
    if (stored != 1) return false;
    ogwReload(grid);
    // An empty grid gives -1, and nothing is selected.
    const int32_t last = ogwGetCount(grid) - 1;
    if (last >= 0) {
        ogwSelect(grid, last, true);
    }
    ogwSetModified(grid, true);
    return true;
}

LRESULT wsSvcSaveToLibrary(const WsCmdCtx& c)
{
    // The library view comes in lp. A failed store still answers 0.
    edSaveToLibrary(c.view, c.sel, reinterpret_cast<HWND>(c.lp));
    return 0;
}
