// Thin version: no effect changes a picture until the effects are written.
#include "graphics/imgeffect.h"

GmHandle imgApplyEffect(GmHandle h, int16_t, int16_t, int16_t, int16_t* changed)
{
    if (changed) *changed = 0;
    return h;
}
