// The form log's second block of a page window.
#include "fillin/fislogextra.h"
#include "fillin/fisstate.h"
#include "fillin/flog.h"

// Hands a block to the window's form log, creating the log first if there is a block to carry; a
// block that cannot be attached is freed here.
void fisSetLogExtra(HWND w, GmHandle block)
{
    GmHandle log = fisGetFormLog(w);
    if (!log) {
        if (!block) return;
        if (!fisGetHandle(w) || !(log = flogNew(w))) {
            gmFree(block);
            return;
        }
        flogFree(fisSwapFormLog(w, log));
    }
    if (!flogHeadOk(log)) {
        gmFree(block);
        return;
    }
    flogSetSecond(log, block);
}

GmHandle fisGetLogExtra(HWND w) { return flogGetSecond(fisGetFormLog(w)); }
