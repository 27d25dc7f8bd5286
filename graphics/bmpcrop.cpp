// Crops of bitmap objects: the pixel rectangle under a page rectangle, the
// crops to a rectangle, an ellipse and a pixel range, and the copy of a part.
#include "graphics/bmpcrop.h"
#include "graphics/bmpdibpart.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "graphics/imglayer.h"
#include "foundation/wnd.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/objtree.h"
#include "model/obxform.h"

namespace {
// The object's picture cut to the pixel rectangle, through a descriptor: a
// new DIB the caller frees, or none.
GmHandle partOf(GmHandle h, const BmpPixRect& px)
{
    ImgBitmapDesc desc;
    if (!imgBmpToDesc(&desc, h)) return nullptr;
    GmHandle part = bmpTrimDib(desc.dib, px.left, px.top, px.right - px.left + 1, px.bottom - px.top + 1);
    imgDescFree(&desc);
    return part;
}

void setCentre(GmHandle h, PagePoint c)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    r->cx = c.x;
    r->cy = c.y;
}

// Puts the DIB into the object around the centre (bmpReplaceDib scales the
// object with its pixels). The DIB stays the caller's. On failure the
// object keeps its old centre, so that it is left as it was.
bool putAround(GmHandle h, GmHandle dib, PagePoint centre)
{
    PagePoint old = {0, 0};
    obGetCenter(h, &old);
    setCentre(h, centre);
    if (bmpReplaceDib(h, dib)) return true;
    setCentre(h, old);
    return false;
}

// 1 cropped, 0 nothing under rect, -1 failed (the object unchanged).
int cropRect(GmHandle h, const PageRect* rect)
{
    BmpPixRect px;
    PagePoint centre;
    if (!bmpGetPixelRect(h, rect, &px, &centre)) return 0;
    WndWaitCursor wait;
    GmHandle part = partOf(h, px);
    if (!part) return -1;
    const bool ok = putAround(h, part, centre);
    gmFree(part);
    return ok ? 1 : -1;
}
}  // namespace

int bmpGetPixelRect(GmHandle h, const PageRect* rect, BmpPixRect* out, PagePoint* centre)
{
    if (!h || !rect || obGetType(h) != kObtBitmap) return 0;
    int32_t pw = 0, ph = 0;
    if (!bmpGetSrcSize(h, &pw, &ph) || pw <= 0 || ph <= 0) return 0;
    PageRect obj, cut;
    obGetRect(h, &obj);
    const int64_t w = obj.right - obj.left, hh = obj.bottom - obj.top;
    // An object of no width or height has no pixels under any rectangle,
    // so that the scale below never divides by zero.
    if (w <= 0 || hh <= 0) return 0;
    if (!rcIntersect(&cut, rect, &obj)) return 0;
    if (centre) *centre = PagePoint{cut.left + (cut.right - cut.left) / 2, cut.top + (cut.bottom - cut.top) / 2};
    if (out) {
        int64_t left = pw * (cut.left - obj.left) / w, right = pw * (cut.right - obj.left) / w;
        int64_t top = ph * (cut.top - obj.top) / hh, bottom = ph * (cut.bottom - obj.top) / hh;
        if (right >= pw) right = pw - 1;
        if (bottom >= ph) bottom = ph - 1;
        out->left = static_cast<int32_t>(left);
        out->top = static_cast<int32_t>(top);
        out->right = static_cast<int32_t>(right);
        out->bottom = static_cast<int32_t>(bottom);
    }
    return 1;
}

GmHandle bmpCropToRect(GmHandle h, const PageRect* rect)
{
    cropRect(h, rect);
    return h;
}

GmHandle bmpCropToEllipse(GmHandle h, const PageRect* rect, bool black)
{
    if (cropRect(h, rect) != 1) return h;
    WndWaitCursor wait;
    ImgBitmapDesc desc;
    if (!imgBmpToDesc(&desc, h)) return h;
    if (!bmpFillOutsideEllipse(&desc.dib, black)) {
        imgDescFree(&desc);
        return h;
    }
    // Consumes the descriptor; on failure the rectangular crop stands.
    imgDescToBmp(h, &desc, nullptr);
    return h;
}

int bmpCropByPixels(HWND ws, GmHandle* h)
{
    if (!h || !*h || obGetType(*h) != kObtBitmap) return 0;
    ImgBitmapDesc desc;
    {
        WndWaitCursor wait;
        if (!imgBmpToDesc(&desc, *h)) return 0;
    }
    const int32_t pw = desc.width, ph = desc.height;
    int32_t x = 0, y = 0, w = pw, hh = ph;
    if (pw <= 0 || ph <= 0 || !cropByPixelsDlg(ws, &x, &y, &w, &hh)) {
        imgDescFree(&desc);
        return 0;
    }
    WndWaitCursor wait;
    GmHandle part = bmpTrimDib(desc.dib, x, y, w, hh);
    imgDescFree(&desc);
    if (!part) return 0;
    PageRect obj;
    obGetRect(*h, &obj);
    const int64_t ow = obj.right - obj.left, oh = obj.bottom - obj.top;
    PageRect to;
    to.left = static_cast<int32_t>(obj.left + ow * x / pw);
    to.top = static_cast<int32_t>(obj.top + oh * y / ph);
    to.right = static_cast<int32_t>(to.left + ow * w / pw);
    to.bottom = static_cast<int32_t>(to.top + oh * hh / ph);
    const PagePoint centre = {to.left + (to.right - to.left) / 2, to.top + (to.bottom - to.top) / 2};
    const bool ok = putAround(*h, part, centre);
    gmFree(part);
    return ok ? 1 : 0;
}

GmHandle bmpCopyPart(GmHandle h, const PageRect* rect, bool ellipse)
{
    BmpPixRect px;
    if (!bmpGetPixelRect(h, rect, &px, nullptr)) return h;
    WndWaitCursor wait;
    GmHandle part = partOf(h, px);
    if (!part) return nullptr;
    if (ellipse && !bmpFillOutsideEllipse(&part, false)) {
        gmFree(part);
        return nullptr;
    }
    GmHandle made = bmpNewFromDibH(part, PagePoint{rect->left, rect->top}, static_cast<int16_t>(bmpGetSizeMode(h)));
    gmFree(part);
    if (!made) return nullptr;
    if (!bmpIsScreenSize(made)) obFitToRect(made, rect);
    return made;
}
