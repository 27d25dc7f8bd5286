// Thin version: the command language's text import and command text, until the command language lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
// The modeless run dialog "itx_exec"; none while closed.
HWND itxGetRunDialog();
// The extended text-import setting (out holds 256 bytes; "" when none).
void itxGetExtended(char* out);
void itxSetExtended(const char* text);
// Runs command text that belongs to no page window (the block is freed); 0.
int rcmdRunText(HWND frame, GmHandle text);
