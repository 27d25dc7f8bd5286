// The mapping target command: bitmaps through bmpCmdMapTarget, image-file
// and image objects refitted to the chosen mode, else the page's setting.
#include "editing/edtarget.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "graphics/imgfile.h"
#include "graphics/imgobj.h"
#include "graphics/imgprops.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
void targetInvalidateArea(HWND ws, const PageRect& area)
{
    PageRect r = area;
    wsSelectMapping(ws);
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
}

// The current page's mapping target of new pictures (attribute 59).
int pageTarget(HWND ws)
{
    uint8_t value = 0;
    wsGetPageProp(ws, kPgaImportOption, &value);
    int16_t mode = value;
    if (!bmpMapTargetDlg(ws, &mode)) return 0;
    const uint8_t chosen = static_cast<uint8_t>(mode);
    if (chosen == value) return 0;
    wsSetPageProp(ws, kPgaImportOption, &chosen);
    wsSetModified(ws);
    return 1;
}

// Image-file and image objects: asked with their own mode, refitted only
// when the answer differs.
int refitPicture(HWND ws, GmHandle obj, int16_t type)
{
    int16_t mode = static_cast<int16_t>(type == kObtImageFile ? imgGetFileSizeMode(ws, obj) : imgObjGetSizeMode(obj));
    const int16_t before = mode;
    if (!bmpMapTargetDlg(ws, &mode) || mode == before) return 0;
    if (!udRecordDelete(ws, obj)) return 0;
    if (type == kObtImageFile) imgRefit(ws, obj, mode);
    else imgObjSetNaturalSize(obj, mode);
    return 1;
}

// A picture grown around its centre past the window's edge is moved back so
// that it keeps its old top-left corner, where the author last saw it.
void keepInWindow(HWND ws, GmHandle obj, const PageRect& before)
{
    PageRect w, now;
    wsSelectMapping(ws);
    wndGetClientPage(ws, &w);
    obGetRect(obj, &now);
    if (now.left >= w.left && now.top >= w.top && now.right <= w.right && now.bottom <= w.bottom) return;
    obOffset(obj, before.left - now.left, before.top - now.top);
}

void showChanged(HWND ws, GmHandle obj, const PageRect& before)
{
    keepInWindow(ws, obj, before);
    targetInvalidateArea(ws, before);
    selSwitchTo(ws, obj);
    obRedraw(ws, obj);
    wsSetModified(ws);
}
}  // namespace

int edCmdTarget(HWND ws, GmHandle sel)
{
    udClear(ws);
    const int16_t type = sel ? obGetType(sel) : 0;
    if (type != kObtBitmap && type != kObtImageFile && type != kObtImage) return pageTarget(ws);
    PageRect before;
    obGetRect(sel, &before);
    if (type == kObtBitmap) {
        if (!udRecordDelete(ws, sel)) return 0;
        if (!bmpCmdMapTarget(ws, sel)) {
            udClear(ws);
            return 0;
        }
    } else if (!refitPicture(ws, sel, type)) {
        return 0;
    }
    showChanged(ws, sel, before);
    return 1;
}
