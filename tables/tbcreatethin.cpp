// Thin version: table creation does nothing.
#include "tables/tbcreatethin.h"

void tbCreate(HWND, int16_t) {}
