// Bounds of 3-D text objects from their text, font and depth offsets.
#include "store/t3text.h"
#include <cstring>
#include "foundation/txt.h"
#include "model/obj.h"

void t3GrowExtent(PageRect* rc, int32_t dx, int32_t dy, int32_t margin, PagePoint centre)
{
    if (dx >= 0) rc->right += dx;
    else rc->left += dx;
    // Unlike the horizontal case, a negative vertical offset is taken off
    // the top edge, which so moves down by its size.
    if (dy >= 0) rc->bottom += dy;
    else rc->top -= dy;
    rc->left -= margin;
    rc->top -= margin;
    rc->right += margin;
    rc->bottom += margin;
    rcCenterOn(rc, centre);
}

int t3TextBounds(GmHandle obj, PageRect* out)
{
    if (!out) return 0;
    GmLock<ObjRec> r(obj);
    int32_t held = 0;
    const Tx3dData* d = r ? tx3dDataOf(r.get(), &held) : nullptr;
    const char* text = t3GetText(d, held);
    if (!text || !tx3dSizesSane(d)) return 0;
    PageRect rc;
    txtMeasureFont(text, static_cast<int32_t>(strlen(text)), &d->font, &rc);
    t3GrowExtent(&rc, d->depthX, d->depthY, t3Margin(d), PagePoint{r->cx, r->cy});
    *out = rc;
    return 1;
}
