// Thin version: the special drawing tools take their kinds and cancel.
#include "store/usrspecialthin.h"

int usrSpecialTool(HWND, int16_t kind, bool* cancelled)
{
    switch (kind) {
    case 133: case 414: case 78: case 26: case 39:
        if (cancelled) *cancelled = true;
        return 1;
    default:
        if (cancelled) *cancelled = false;
        return 0;
    }
}
