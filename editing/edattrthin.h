// Thin version: the Pattern, Gradient Type and Line Ends commands edit the page's defaults only, until the attribute commands land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// "&Pattern..." (501): the Pattern dialog on the page's default pattern;
// 1 when OK stored a pattern.
int edFillPattern(HWND ws, GmHandle sel);
// "&Type..." of the Gradient menu (503): the Color Gradient dialog on the
// page's default gradient.
int edGradientType(HWND ws, GmHandle sel);
// "&Ends..." (505): the Line End Style dialog on the page's default line
// ends, sizes shown in the display unit.
int edLineEnds(HWND ws, GmHandle sel);
