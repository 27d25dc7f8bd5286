// The pixel-range crop of a bitmap object (command 747).
#include "editing/edcrop.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "graphics/bmpcrop.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/wsrelink.h"
#include "workspace/wsview.h"

namespace {
const int kCropPixTextLocked = 889;

// Works on a copy because the handle margin widens the rectangle. The view's mapping is selected
// first, as the margin is worked out in page units.
void cropPixInvalidateRect(HWND ws, const PageRect& area)
{
    PageRect r = area;
    wsSelectMapping(ws);
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
}
}  // namespace

int cropByPixelsCommand(HWND ws, GmHandle obj)
{
    if (!obj || obGetType(obj) != kObtBitmap) return 0;
    if (obIsLocked(obj)) {
        msgWarningId(ws, kCropPixTextLocked);
        return 0;
    }
    // Recorded before the crop, which may replace the object; a crop that fails or is given up
    // clears the step again.
    udRecordDelete(ws, obj);
    PageRect before;
    obGetRect(obj, &before);
    GmHandle h = obj;
    if (!bmpCropByPixels(ws, &h)) {
        udClear(ws);
        return 0;
    }
    // The old and the new area are both repainted, since the cropped object may no longer cover
    // all of the old one.
    cropPixInvalidateRect(ws, before);
    PageRect after;
    obGetRect(h, &after);
    cropPixInvalidateRect(ws, after);
    // The crop may hand back another handle, and then the page has to be linked to it in place of
    // the old one.
    if (h != obj) wsRelinkObj(ws, h);
    wsSetModified(ws);
    return 1;
}
