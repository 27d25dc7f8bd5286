// Thin version: the text import's run dialog and extended setting, until the text import lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
// The modeless run dialog "itx_exec"; none while closed.
HWND itxGetRunDialog();
// The extended text-import setting (out holds 256 bytes; "" when none).
void itxGetExtended(char* out);
void itxSetExtended(const char* text);
