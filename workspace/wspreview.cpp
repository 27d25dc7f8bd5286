// Thin version: the preview mode only enters and leaves.
#include "workspace/wspreview.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

LRESULT CALLBACK previewModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kWsMsgEndMode) {
        wsExitMode(view, false);
        return 1;
    }
    return wsCallBaseProc(view, msg, wp, lp);
}

int16_t wsEnterWholePage(HWND view)
{
    wsEndMode(view, 1);
    return wsEnterMode(view, kWsModePreview, previewModeProc, 0, 0);
}
