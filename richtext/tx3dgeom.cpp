// Turning and scaling 3-D texts: both end in the rectangle the text needs.
#include "richtext/tx3d.h"
#include "foundation/fnt.h"
#include "model/obxform.h"

namespace {
// The font's average character width in its own (page) units, measured on
// the screen.
int32_t averageWidth(const LOGFONTA* lf)
{
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    int32_t w = 0;
    if (HFONT f = CreateFontIndirectA(lf)) {
        HGDIOBJ old = SelectObject(screen, f);
        TEXTMETRICA tm;
        if (GetTextMetricsA(screen, &tm)) w = tm.tmAveCharWidth;
        SelectObject(screen, old);
        DeleteObject(f);
    }
    ReleaseDC(nullptr, screen);
    return w;
}
}  // namespace

void tx3dRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        PagePoint c = {r->cx, r->cy};
        obTurnPoints(&c, 1, pivot, angle);
        r->cx = c.x;
        r->cy = c.y;
        r->rotation = geoNormAngle(static_cast<int16_t>((r->rotation + angle) % 3600));
    }
    PageRect rc;
    tx3dCalcRect(&rc, h);
}

void tx3dScale(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    {
        GmLock<ObjRec> r(h);
        Tx3dData* d = tx3dDataOf(r.get(), nullptr);
        if (!d) return;
        d->font.lfFaceName[LF_FACESIZE - 1] = 0;
        if (d->font.lfWidth == 0) d->font.lfWidth = averageWidth(&d->font);
        const int64_t w = rect->right - rect->left, hgt = rect->bottom - rect->top;
        // Integer arithmetic; a dimension that was 0 leaves its font value.
        if (r->height != 0) d->font.lfHeight = static_cast<LONG>(hgt * d->font.lfHeight / r->height);
        if (r->width != 0) d->font.lfWidth = static_cast<LONG>(w * d->font.lfWidth / r->width);
    }
    obSetRect(h, rect);
    PageRect rc;
    tx3dCalcRect(&rc, h);
}
