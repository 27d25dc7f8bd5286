// The ruler dialog of the frame's Preference menu (606) on a page view.
#include "designer/cmdruler.h"
#include "designer/app.h"
#include "workspace/docframe.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wsview.h"

int cmdRuler(HWND view)
{
    if (!view) return 0;
    if (appIsRuntime()) {
        // The runtime has no ruler dialog: the command switches the rulers.
        wsSetRulersShown(view, !wsGetRulersShown(view));
        docLayoutWsRulers(GetParent(view));
        return 1;
    }
    int16_t divisions = wsGetDivisions(view);
    bool shown = wsGetRulersShown(view);
    int grid = wsGetGridStyle(view);
    const int16_t oldDiv = divisions;
    const bool oldShown = shown;
    const int oldGrid = grid;
    if (!rulShowDialog(mwGetFrame(), &divisions, &shown, &grid)) return 0;
    if (!IsWindow(view)) return 0;
    if (divisions != oldDiv) wsSetSnapGrid(view, wsIsSnapOn(view), divisions);
    if (grid != oldGrid) wsSetGridStyle(view, grid);
    if (shown != oldShown) {
        wsSetRulersShown(view, shown);
        docLayoutWsRulers(GetParent(view));
    }
    if (divisions != oldDiv || grid != oldGrid || shown != oldShown) {
        wsSetModified(view);
        InvalidateRect(view, nullptr, TRUE);
    }
    return 1;
}
