// Thin version: the style flag of the colour window (1 colour bar, 0 the
// classic colour palette), until the colour windows land.
#pragma once

void clrSetStyle(int flag);
int clrGetStyle();
