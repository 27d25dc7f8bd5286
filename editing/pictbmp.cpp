// Objects drawn into bitmaps and DIBs, and bitmap objects made from DIBs.
#include "editing/pictconv.h"
#include "editing/pictint.h"
#include <cstring>
#include "foundation/dib.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "graphics/imgfile.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"

namespace {
// Turns document objects into bitmaps and DIBs, and DIBs back into bitmap objects. Drawing goes
// through objToBitmap, which sets a 100 % mapping, measures the object and draws it into a filled
// memory context. objToDib converts that result unless the object already carries an image, and
// objToBitmapObj wraps the DIB as a new object. Clipboard pictures enter through bmpFromClipboard
// and end in the same DIB constructors.
const COLORREF kPictBmpWhite = RGB(255, 255, 255);
}  // namespace

void pictDrawAtOrigin(HDC dc, GmHandle obj, const PageRect& frame)
{
    // Cutting the link makes obj the end of its chain while obDraw runs. The document tree is
    // altered until the last line puts the link back, so nothing in between may return early.
    GmHandle sibling = obGetNextSibling(obj);
    obSetNextSibling(obj, nullptr);
    // The object itself is moved, not the context's origin: a frame starting at 300, 200 shifts it
    // by -300, -200, and the opposite offset afterwards restores its coordinates.
    obOffset(obj, -frame.left, -frame.top);
    obDraw(dc, obj);
    obOffset(obj, frame.left, frame.top);
    obSetNextSibling(obj, sibling);
}

GmHandle bmpObjFromDibBlock(HWND, GmHandle record, PagePoint pt, int16_t mode)
{
    return record ? bmpCompleteDibRecord(record, pt, mode == 2 ? 2 : 1) : nullptr;
}

GmHandle bmpObjFromDib(const void* dib, uint32_t room, PagePoint pt, int16_t mode)
{
    return bmpNewFromDib(dib, room, pt, mode == 2 ? 2 : 1);
}

GmHandle bmpObjFromDibHandle(GmHandle dib, PagePoint pt, int16_t mode)
{
    // The block stays the caller's: both callers here free it afterwards, whether or not an object
    // was made.
    return bmpNewFromDibH(dib, pt, mode == 2 ? 2 : 1);
}

HBITMAP objToBitmap(HWND ws, GmHandle obj, int32_t dx, int32_t dy, COLORREF colour)
{
    if (!obj) return nullptr;
    // Must come before the scroll and zoom changes; its destructor restores the mapping on each
    // return below.
    PictKeepMapping keep;
    dcSetScrollOrg(0, 0);
    dcSetZoom(ws, 100);
    PageRect frame;
    obGetExtents(obj, &frame);
    // The margin counts on both sides: a frame from 100 to 400 with dx 20 becomes 80 to 420, so
    // 340 wide.
    frame.left -= dx;
    frame.top -= dy;
    frame.right += dx;
    frame.bottom += dy;
    const int cx = dcPageToDevCX(frame.right - frame.left) + 1;
    const int cy = dcPageToDevCY(frame.bottom - frame.top) + 1;
    HDC dc = dcMakeFilledBitmap(ws, cx, cy, colour);
    if (!dc) return nullptr;
    dcPreparePage(dc);
    pictDrawAtOrigin(dc, obj, frame);
    return dcTakeFilledBitmap(dc);
}

HBITMAP objToBitmapWhite(HWND ws, GmHandle obj, int32_t dx, int32_t dy)
{
    return objToBitmap(ws, obj, dx, dy, kPictBmpWhite);
}

HBITMAP objToBitmapPlain(HWND ws, GmHandle obj) { return objToBitmap(ws, obj, 0, 0, kPictBmpWhite); }

GmHandle objToDib(HWND ws, GmHandle obj, int32_t dx, int32_t dy, COLORREF colour)
{
    switch (obGetType(obj)) {
    case kObtBitmap: {
        // Only a bitmap block holding a DIB gives one.
        GmLock<ObjRec> r(obj);
        BmpView v;
        // A bitmap object in any other mode answers none; it does not fall back to being drawn.
        if (!r || !bmpCheck(r.get(), &v) || v.mode != kBmpModeDib) return nullptr;
        return bmpGetDibCopy(obj);
    }
    case kObtImageFile: return imgFileToDib(ws, obj);
    // Only this path uses dx, dy and the colour; the two cases above return the stored image
    // without them.
    default: return dibFromBitmapFree(objToBitmap(ws, obj, dx, dy, colour));
    }
}

GmHandle objToDibWhite(HWND ws, GmHandle obj, int32_t dx, int32_t dy) { return objToDib(ws, obj, dx, dy, kPictBmpWhite); }

GmHandle objToDibPlain(HWND ws, GmHandle obj) { return objToDib(ws, obj, 0, 0, kPictBmpWhite); }

GmHandle objToBitmapObj(HWND ws, GmHandle obj, int32_t dx, int32_t dy)
{
    GmHandle dib = objToDibWhite(ws, obj, dx, dy);
    if (!dib) return nullptr;
    PagePoint at = {0, 0};
    obGetTopLeft(obj, &at);
    GmHandle made = bmpObjFromDibHandle(dib, at, 1);
    gmFree(dib);
    return made;
}

GmHandle objToBitmapObjPlain(HWND ws, GmHandle obj) { return objToBitmapObj(ws, obj, 0, 0); }

GmHandle bmpFromClipboard(HWND ws, PagePoint pt, UINT format, int16_t mode)
{
    GmHandle made = nullptr;
    // CF_BITMAP skips this part; CF_DIB and 0 both try the DIB first.
    if (format != CF_BITMAP) {
        // Another process wrote this block: it is copied before its header
        // is read (the size rule completes a zero image size in place), and
        // its header, colour count and image size must fit the block.
        HANDLE data = GetClipboardData(CF_DIB);
        const void* p = data ? GlobalLock(data) : nullptr;
        if (p) {
            const SIZE_T held = GlobalSize(data);
            // The upper bound keeps the size within the int32_t that gmFromBytes is given.
            GmHandle copy = held > 0 && held < 0x7FFFFFFF ? gmFromBytes(p, static_cast<int32_t>(held)) : nullptr;
            GlobalUnlock(data);
            if (copy) {
                // The lock lives in this inner block so that it is released before the copy is
                // freed.
                GmLock<uint8_t> c(copy);
                if (dibTotalSizeIn(c.get(), gmSize(copy)) > 0) made = bmpObjFromDib(c.get(), gmSize(copy), pt, mode);
            }
            gmFree(copy);
        }
    }
    // Reached for CF_BITMAP, and for 0 when the DIB was absent or rejected. The bitmap and palette
    // handles belong to the clipboard, so only the converted DIB is freed.
    if (!made && format != CF_DIB) {
        HBITMAP bmp = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        HPALETTE pal = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
        GmHandle dib = bmp ? dibFromBitmap(bmp, pal) : nullptr;
        if (dib) made = bmpObjFromDibHandle(dib, pt, mode);
        gmFree(dib);
    }
    if (!made) msgBoxCaption(ws, "Can not copy bitmap from clipboard", "Press OK button to continue", MB_OK | MB_ICONSTOP);
    return made;
}
