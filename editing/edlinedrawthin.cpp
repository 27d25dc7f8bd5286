// Thin version: the line-draw preferences are kept in memory until node editing lands.
#include "editing/edlinedraw.h"

namespace {
int g_min = 3, g_res = 6, g_close = 5;
bool g_adv = false;
}

void edGetLineDrawPrefs(int* minSpacing, int* curveRes, int* closeSpacing, bool* advanced)
{
    if (minSpacing) *minSpacing = g_min;
    if (curveRes) *curveRes = g_res;
    if (closeSpacing) *closeSpacing = g_close;
    if (advanced) *advanced = g_adv;
}

void edSetLineDrawPrefs(int minSpacing, int curveRes, int closeSpacing, bool advanced)
{
    g_min = minSpacing;
    g_res = curveRes;
    g_close = closeSpacing;
    g_adv = advanced;
}
