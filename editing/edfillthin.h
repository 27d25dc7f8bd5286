// Thin version: the Pattern command edits the page's default pattern only, until the attribute commands land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// "&Pattern..." (501): the Pattern dialog on the page's default pattern for
// new objects; 1 when OK stored a pattern.
int edFillPattern(HWND ws, GmHandle sel);
