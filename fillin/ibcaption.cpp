// Caption geometry of the input boxes.
#include "fillin/ibcaption.h"
#include "foundation/txt.h"

// Measures the caption in the context's current font, aligns that width and height inside the old
// rectangle and stores the result, which is not clipped to it.
void ibCaptionRect(HDC dc, PageRect* r, const char* caption, int16_t flags)
{
    if (!dc || !r || !caption) return;
    int32_t extent = txtExtent(dc, caption, lstrlenA(caption));
    PageRect box = {0, 0, extent & 0xFFFF, (extent >> 16) & 0xFFFF};
    PageRect frame = *r;
    box.left = txtAlignX(&frame, box.right, flags);
    box.top = txtAlignY(&frame, box.bottom, flags);
    box.right += box.left;
    box.bottom += box.top;
    *r = box;
}
