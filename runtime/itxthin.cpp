// Thin version: the text import's extended setting, until it lands.
#include "runtime/itxthin.h"
#include "foundation/gm.h"

void itxGetExtended(char* out)
{
    if (out) out[0] = 0;
}
void itxSetExtended(const char*) {}
