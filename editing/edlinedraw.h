// The line-draw preferences the node editor and the pen tool use: minimum
// spacing between freehand points, curve resolution, close spacing, and
// the advanced option (bit 0x80 of the option word). Defaults 3, 6, 5, off.
#pragma once

void edGetLineDrawPrefs(int* minSpacing, int* curveRes, int* closeSpacing, bool* advanced);
void edSetLineDrawPrefs(int minSpacing, int curveRes, int closeSpacing, bool advanced);
