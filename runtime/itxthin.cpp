// Thin version: the command language's text import and command text, until the command language lands.
#include "runtime/itxthin.h"
#include "foundation/gm.h"

HWND itxGetRunDialog() { return nullptr; }
void itxGetExtended(char* out)
{
    if (out) out[0] = 0;
}
void itxSetExtended(const char*) {}
int rcmdRunText(HWND, GmHandle text)
{
    gmFree(text);
    return 0;
}
