// Placeholder: picture effects come with the commands that call them; until
// then no effect changes a picture.
#include "graphics/imglayer.h"

int imgApplyEffect(GmHandle, int16_t, int32_t, int32_t, void*) { return 0; }
