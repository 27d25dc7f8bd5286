// Thin version: answers no rectangle.
#include "editing/rbthin.h"

bool rbTrackRect(HWND, LPARAM, PageRect* out)
{
    if (out) *out = PageRect{0, 0, 0, 0};
    return false;
}
