// Thin version: no commands run yet; the text is only taken over.
#include "fillin/rcmdthin.h"

int rcmdRunScript(HWND, int16_t, GmHandle text)
{
    gmFree(text);
    return 1;
}
