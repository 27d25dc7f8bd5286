// The runtime's fill-in hooks for drawing a page's values and for the form's
// identity block.
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/fmap.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibdraw.h"
#include "formlogic/fdb.h"
#include "model/objtypes.h"
#include "rtdatabase/rcdformid.h"
#include "runtime/rws.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

void rwsDrawPageValues(HWND w, HDC dc, GmHandle page, int index, const PageRect* clip)
{
    if (!w || !dc || !page || !fisGetHandle(w)) return;
    const bool printing = false;
    ibInitFocusMargin(w);
    if (page == wsGetCurPage(w) || index == wsGetCurPageIndex(w)) {
        ibDrawPage(w, dc, clip, false, printing);
        return;
    }
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, static_cast<int16_t>(index), &count);
    if (!boxes) return;
    // Bound to the given page for the time of the call only.
    if (!ibRebindObjects(w, page, boxes, count)) return;
    ibDrawPageN(w, static_cast<int16_t>(index), dc, clip, true, printing);
    ibClearObjects(boxes, count);
}

GmHandle rcdBuildImage(HWND w) { return rcdBuildFormId(w); }
