/*
 * Copies a string-table entry into a new block through a 256-byte buffer, which cuts longer texts
 * short.
 */
#include "foundation/res.h"

GmHandle resLoadString(HWND window, int id)
{
    HINSTANCE inst = window ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE))
                            : GetModuleHandleA(nullptr);
    char text[256];
    int n = LoadStringA(inst, static_cast<UINT>(id), text, sizeof text);
    if (n <= 0) return nullptr;
    return gmFromStr(text);
}
