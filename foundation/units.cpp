// Lengths between twips, points, inches and screen pixels at 100 %, and the
// one place fonts are made.
#include "foundation/map.h"

namespace {
int32_t g_screenResX = 96;
int32_t g_screenResY = 96;
BYTE g_textQuality = 0;
}  // namespace

// Both axes use 1440 here, whatever the window extent in force.
int32_t unInchToPageX(double inches) { return static_cast<int32_t>(inches * 1440); }
int32_t unInchToPageY(double inches) { return static_cast<int32_t>(inches * 1440); }
double unPageToInchX(int32_t n) { return n / 1440.0; }
double unPageToInchY(int32_t n) { return n / 1440.0; }
int32_t unTwipsToPoints(int32_t n) { return geoMulDiv(n, 1, 20); }
int32_t unPointsToTwips(int32_t n) { return n * 20; }
int32_t unPointsToTwipsRound(double points) { return geoRound(points * 20); }

void unSetScreenRes(int32_t x, int32_t y)
{
    g_screenResX = x;
    g_screenResY = y;
}

int32_t unPageToScreenX(int32_t n) { return geoMulDiv(n, g_screenResX, 1440); }
int32_t unPageToScreenY(int32_t n) { return geoMulDiv(n, g_screenResY, 1440); }
int32_t unScreenToPageX(int32_t n) { return geoMulDiv(n, 1440, g_screenResX); }
int32_t unScreenToPageY(int32_t n) { return geoMulDiv(n, 1440, g_screenResY); }

HFONT fntCreate(const LOGFONTA* lf)
{
    if (!lf) return nullptr;
    if (g_textQuality == 0) return CreateFontIndirectA(lf);
    LOGFONTA copy = *lf;
    copy.lfQuality = g_textQuality;
    return CreateFontIndirectA(&copy);
}

void fntSetSmoothText(int on) { g_textQuality = on ? ANTIALIASED_QUALITY : 0; }
