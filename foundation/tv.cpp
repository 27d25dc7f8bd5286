// Tree-view item records.
#include "foundation/tv.h"

// Fills a caller's tree-view item record and answers it, or null without a record. The text
// pointer is stored, not copied, so the text must outlive the record's use.
TVITEMA* tvFillItem(TVITEMA* item, UINT mask, HTREEITEM handle, UINT state, UINT stateMask, char* text,
                    int textCapacity, int image, int selectedImage, int children, LPARAM param)
{
    if (!item) return nullptr;
    item->mask = mask;
    item->hItem = handle;
    item->state = state;
    item->stateMask = stateMask;
    item->pszText = text;
    item->cchTextMax = textCapacity;
    item->iImage = image;
    item->iSelectedImage = selectedImage;
    item->cChildren = children;
    item->lParam = param;
    return item;
}
