// The View Scale command.
#include "workspace/wsscale.h"
#include "foundation/pctdlg.h"
#include "model/envsetup.h"
#include "model/pgdraw.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

// The dialog starts from the view's percent, or from the environment's for another window, and
// Cancel returns 0 before anything is changed.
int wsViewScaleDlg(HWND window)
{
    const bool view = wsIsPageView(window);
    int16_t percent = view ? wsGetZoomPercent(window) : envGetZoom();
    if (!dlgPercent(view ? window : nullptr, &percent, "View Scale")) return 0;
    if (view) {
        PageRect page = {0, 0, 0, 0};
        GmHandle cur = wsGetCurPage(window);
        if (cur) pgGetPageRect(cur, &page);
        wsSetZoom(window, kWsZoomCustom, percent, cur ? &page : nullptr, nullptr, 1);
        rulInvalidateAll(window);
        InvalidateRect(window, nullptr, TRUE);
    } else {
        // Percent and code are set together, as for a view; no window is repainted on this path.
        envSetZoom(percent);
        envSetZoomCode(kWsZoomCustom);
    }
    return 1;
}
