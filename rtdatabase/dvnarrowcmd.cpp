// The DataView's Display commands and the query view's own commands.
#include "foundation/msg.h"
#include "rtdatabase/dvnarrow.h"
#include "rtdatabase/qview.h"

// Returns 1 for a known command even when it changed nothing, for example after a cancelled
// dialog. dvCommand passes on the ids it does not handle itself.
int dvQueryCommand(HWND view, int id, LPARAM)
{
    switch (id) {
    case 3111: dvShowAll(view); return 1;
    case 3112: dvSelectFields(view); return 1;
    case 3113: dvAdvancedSearch(view); return 1;
    case 3115: dvQuickSearch(view); return 1;
    case 3116: dvDataMatchSearch(view); return 1;
    case kDvSaveHitsCommand: dvSaveHitsAsQuery(view); return 1;
    // In a view that is not a query view this command and the next do nothing but still count as
    // handled.
    case 3150: if (qvIsQueryView(view)) qvSaveAs(view); return 1;
    case 3151: if (qvIsQueryView(view)) qvExit(view); return 1;
    case 3152: hlpShowKeyword(view, "Query View Window"); return 1;
    default: return 0;
    }
}
