// Thin version: the text import's run dialog and extended setting, until the text import lands.
#include "runtime/itxthin.h"
#include "foundation/gm.h"

HWND itxGetRunDialog() { return nullptr; }
void itxGetExtended(char* out)
{
    if (out) out[0] = 0;
}
void itxSetExtended(const char*) {}
