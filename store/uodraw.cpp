// Drawing and resizing user objects: the frame with its message, or the
// embedded content moved to the object's centre.
#include <cstring>
#include "store/uoobj.h"
#include "foundation/txt.h"
#include "graphics/fldframe.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "model/obxform.h"

namespace {
// The inner rectangle at the same proportional place in the new frame
// (edges measured from the frame's top-left corner, scaled by the frame's
// change of size).
PageRect mapInProportion(const PageRect& from, const PageRect& to, const PageRect& inner)
{
    auto map = [](int32_t v, int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
        if (a1 == a0) return b0 + (v - a0);
        return static_cast<int32_t>(b0 + static_cast<int64_t>(v - a0) * (b1 - b0) / (a1 - a0));
    };
    return PageRect{map(inner.left, from.left, from.right, to.left, to.right),
                    map(inner.top, from.top, from.bottom, to.top, to.bottom),
                    map(inner.right, from.left, from.right, to.left, to.right),
                    map(inner.bottom, from.top, from.bottom, to.top, to.bottom)};
}

// The message centred both ways.
const int16_t kUoMessageAlign = 9;

void drawFrame(HDC dc, const ObjRec* r, const UoData* d, const char* message)
{
    PageRect rc;
    obGetRectLocked(r, &rc);
    ObDrawState saved = {};
    obBeginDraw(dc, r, &saved);
    if (r->flags & kObfShadow) fldFillFrame(dc, &rc, d->borderStyle, d->borderValue);
    if (r->fillKind == kFillSolid)
        fldDrawFrameBk(dc, &rc, d->borderStyle, d->borderValue, static_cast<COLORREF>(r->backColor));
    if (message && *message) {
        PageRect inner = rc;
        fldFrameInset(&inner, d->borderStyle);
        LOGFONTA lf = d->font;
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        ObGdiOwn font(CreateFontIndirectA(&lf));
        ObGdiSelect useFont(dc, font.get());
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColour = SetTextColor(dc, static_cast<COLORREF>(r->fillColor));
        txtOutAligned(dc, &inner, message, static_cast<int16_t>(strlen(message)), kUoMessageAlign);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
    }
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    fldDrawFrame(dc, &rc, d->borderStyle, d->borderValue, colours);
    obEndDraw(dc, &saved);
}
}  // namespace

void uoDraw(HDC dc, ObjRec* r)
{
    int32_t held = 0;
    const UoData* d = uoDataOf(r, &held);
    if (!dc || !d) return;
    GmHandle content = nullptr;
    if (uoKeysSound(d, held) && (d->keyMask & kUoKeyContent)) {
        int32_t n = 0;
        const unsigned char* p = uoFindKey(d, held, kUoKeyContent, &n);
        if (p && n > 0) content = obUnpackTaggedLocked(p, static_cast<uint32_t>(n));
    }
    if (!content) {
        drawFrame(dc, r, d, uoMessage(d, held));
        return;
    }
    if (!(d->options & kUoOptNoBorder) && obGetType(content) != kObtLabel) drawFrame(dc, r, d, nullptr);
    obOffset(content, r->cx, r->cy);
    obDraw(dc, content);
    obFreeTree(content);
}

void uoResize(GmHandle obj, const PageRect* rect)
{
    if (!rect) return;
    PageRect old;
    int32_t cx = 0, cy = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return;
        obGetRectLocked(r.get(), &old);
        cx = r->cx;
        cy = r->cy;
    }
    obSetRect(obj, rect);
    if (!uoHasContent(obj)) return;
    GmHandle content = uoGetContent(obj);
    if (!content) return;
    // The content follows the object in proportion: back to page positions
    // about the old centre, mapped, fitted, and embedded about the new one.
    obOffset(content, cx, cy);
    PageRect inner;
    if (!obListBounds(content, &inner)) obGetRect(content, &inner);
    const PageRect mapped = mapInProportion(old, *rect, inner);
    obFitToRect(content, &mapped);
    uoSetContent(obj, content);
    obFreeTree(content);
}
