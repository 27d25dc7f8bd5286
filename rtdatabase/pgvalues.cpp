// Field values drawn on page pictures.
#include "rtdatabase/pgvalues.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibdraw.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

bool pgDrawFieldValues(HWND w, HDC dc, GmHandle page, int index, const PageRect* clip)
{
    if (!w || !dc || !page || !fisGetHandle(w)) return true;
    // A picture shows what a print shows: "No Print" boxes are left out.
    const bool printing = true;
    ibInitFocusMargin(w);
    if (page == wsGetCurPage(w) || index == wsGetCurPageIndex(w)) {
        ibDrawPage(w, dc, clip, true, printing);
        return true;
    }
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, static_cast<int16_t>(index), &count);
    if (!boxes) return true;
    if (!ibRebindObjects(w, page, boxes, count)) return true;
    ibDrawPageN(w, static_cast<int16_t>(index), dc, clip, true, printing);
    ibClearObjects(boxes, count);
    return true;
}
