#include "richtext/txcolor.h"

// The rich-text byte format does not exist yet, so no text holds colour
// codes and there is nothing to remove.
void txResetColor(HWND frame, GmHandle textObj, int32_t color, int role)
{
    (void)frame;
    (void)textObj;
    (void)color;
    (void)role;
}
