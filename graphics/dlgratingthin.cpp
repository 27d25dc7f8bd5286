// Thin version: the star rating dialog ("selrating") chooses nothing until
// it is written.
#include "graphics/dlgratingthin.h"

bool dlgPickRating(HWND, int16_t, int16_t*, const int32_t*) { return false; }
