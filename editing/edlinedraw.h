// The line-draw preferences under the preference sheet's names: forwarders
// of epGetPrefs / epSetPrefs (editing/epprefs.h).
#pragma once

void edGetLineDrawPrefs(int* minSpacing, int* curveRes, int* closeSpacing, bool* advanced);
void edSetLineDrawPrefs(int minSpacing, int curveRes, int closeSpacing, bool advanced);
