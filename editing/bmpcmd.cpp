// Display modes, bitmap copies and transparent colours of pictures.
#include "editing/bmpcmd.h"
#include "editing/pictconv.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "graphics/bmpobj.h"
#include "graphics/imgfile.h"
#include "graphics/imgobj.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "workspace/bmppick.h"
#include "workspace/clr.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {

// Carries out the picture commands of the page view: display mode, bitmap copy, conversion in
// place and transparent colour. Each command first clears the old undo step, apart from a display
// mode refused for its object type. The mode and colour commands record the object before they
// change it. Copy and convert share renderSelection, which draws the object into a new bitmap; the
// copy is then appended by bmpPlaceNewCopy, while the conversion replaces the original.
bool isPicture(int16_t t) { return t == kObtBitmap || t == kObtImageFile || t == kObtImage; }

// Three screen pixels at 100 % in page units.
void copyMargins(int32_t* dx, int32_t* dy)
{
    HDC screen = GetDC(nullptr);
    // Without a screen DC 96 dpi is assumed. Three pixels are 3 * 1440 / 96 = 45 page units there,
    // and 30 at 144 dpi.
    const int px = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96, py = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    *dx = MulDiv(3, 1440, px > 0 ? px : 96);
    *dy = MulDiv(3, 1440, py > 0 ? py : 96);
}

COLORREF transparentOf(GmHandle h)
{
    COLORREF c = 0;
    GmLock<ObjRec> r(h);
    if (r && r->type == kObtBitmap) bmpGetTransparent(r.get(), &c);
    return c;
}

bool setTransparent(GmHandle h, int16_t type, COLORREF colour, bool on)
{
    switch (type) {
    case kObtBitmap: return bmpSetTransparent(h, colour, on);
    case kObtImageFile: return imgFileSetTransparent(h, colour, on);
    case kObtImage: return imgObjSetTransparent(h, colour, on);
    default: return false;
    }
}

} // namespace

int bmpSetMode(HWND ws, GmHandle sel, int id)
{
    const int16_t t = sel ? obGetType(sel) : 0;
    if (t != kObtBitmap && t != kObtImageFile) {
        msgBeep();
        return 0;
    }
    udClear(ws);
    // The step has to hold the object with its old mode, so it is recorded before the flags
    // change; without a step nothing is changed.
    if (!udRecordDelete(ws, sel)) return 0;
    const uint32_t mode = id == kBmpCmdAndMode ? kBmpRasterAnd : kBmpRasterCopy;
    {
        GmLock<ObjRec> r(sel);
        // The low 16 bits hold other flags and are kept. With the And mode, 0x00010005 becomes
        // 0x00020005.
        r->flags = (r->flags & 0xFFFFu) | (mode << 16);
    }
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}

// Puts a new bitmap at the top-left of the visible area, adds and selects
// it with undo kind 7.
int bmpPlaceNewCopy(HWND ws, GmHandle made)
{
    PageRect visible;
    // The mapping is selected first so that the client area comes back in page units.
    wsSelectMapping(ws);
    wndGetClientPage(ws, &visible);
    obPlaceCorner(made, PagePoint{visible.left, visible.top}, kObCornerTopLeft);
    wsAppendObj(ws, made);
    selSelectObj(ws, made);
    obInvalidate(ws, made);
    udRecord(ws, made, nullptr, kUdNewObj, 0);
    wsSetModified(ws);
    return 1;
}

namespace {
// The selected object drawn into a new bitmap object with the copy margins;
// none without a selection or when the drawing fails.
GmHandle renderSelection(HWND ws, GmHandle sel)
{
    // Comes before the null test, so the earlier undo step is gone even when no bitmap can be
    // made.
    udClear(ws);
    if (!sel) return nullptr;
    int32_t dx = 0, dy = 0;
    copyMargins(&dx, &dy);
    return objToBitmapObj(ws, sel, dx, dy);
}
}  // namespace

int bmpMakeCopy(HWND ws, GmHandle sel)
{
    GmHandle made = renderSelection(ws, sel);
    if (!made) return 0;
    return bmpPlaceNewCopy(ws, made);
}

int bmpConvert(HWND ws, GmHandle sel)
{
    GmHandle made = renderSelection(ws, sel);
    if (!made) return 0;
    // The step is recorded while the original is still in the page. If that fails, the new bitmap
    // is not linked anywhere and has to be freed here.
    if (!udRecord(ws, sel, nullptr, kUdReplace, 0)) {
        obFreeTree(made);
        return 0;
    }
    obInvalidate(ws, sel);
    wsReplaceObj(ws, sel, made);
    // The bitmap is a new record: it becomes current keeping the step.
    selSetCurrentEx(ws, made, true);
    selSelectObj(ws, made);
    obInvalidate(ws, made);
    wsSetModified(ws);
    return 1;
}

int bmpTransparentCmd(HWND ws, GmHandle sel, int id)
{
    udClear(ws);
    const int16_t t = sel ? obGetType(sel) : 0;
    if (!isPicture(t)) {
        msgError(ws, "You can set transparent color only on bitmap, image, or image frame objects");
        return 0;
    }
    // Gives the colour dialog its starting colour; it is black for the picture types other than a
    // bitmap.
    COLORREF colour = transparentOf(sel);
    bool on = true;
    if (id == kBmpCmdTransDialog) {
        if (!clrChooseColor(ws, "Select the Transparent Color", &colour)) return 0;
    } else if (id == kBmpCmdTransPoint) {
        msgMessage(ws,
                   "Click OK and move the mouse pointer to point at the color for use as the transparent color, "
                   "then double-click to complete.",
                   MB_OK | MB_ICONINFORMATION);
        if (!bmpPickScreenColor(ws, &colour)) return 0;
    } else if (id == kBmpCmdTransRemove) {
        on = false;
        colour = 0;
    } else {
        return 0;
    }
    if (!udRecordDelete(ws, sel)) return 0;
    if (setTransparent(sel, t, colour, on)) {
        obInvalidate(ws, sel);
        wsSetModified(ws);
    } else {
        // The object was not changed, so the step recorded just above is dropped.
        udClear(ws);
    }
    return 0;
}
