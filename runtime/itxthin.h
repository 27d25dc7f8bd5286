// Thin version: the text import's extended setting, until it lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
// The extended text-import setting (out holds 256 bytes; "" when none).
void itxGetExtended(char* out);
void itxSetExtended(const char* text);
