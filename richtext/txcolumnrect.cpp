/*
 * Cuts one column's text rectangle out of a frame; the width is divided in whole units, so up to
 * count - 1 units stay unused at the right.
 */
#include "richtext/txcolumnrect.h"

bool txColumnRect(const PageRect* rect, int count, int32_t hBorder, int32_t vBorder, int index, PageRect* out)
{
    if (count < 1) count = 1;
    if (index < 0 || index >= count) return false;
    int32_t w = (rect->right - rect->left) / count;
    out->left = rect->left + index * w + hBorder;
    out->right = out->left + w - 2 * hBorder;
    out->top = rect->top + vBorder;
    out->bottom = rect->bottom - vBorder;
    return out->right > out->left && out->bottom > out->top;
}
