// Plain-text measurement and aligned output in whatever units the context
// has (page units on a prepared context). The caller selects font and
// colours. Alignment flags: horizontal by flags & 0x103 (1 centre, 2 right,
// else left), vertical by flags & 0x1C (8 middle, 16 bottom, else top).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Width in the low 16 bits, height in the high 16 bits.
int32_t txtExtent(HDC dc, const char* text, int32_t count);
int32_t txtWidth(HDC dc, const char* text, int32_t count);
// The largest number of leading characters (bytes) whose width fits.
int16_t txtFitCount(HDC dc, const char* text, int16_t count, int32_t width);
void txtMeasureFont(const char* text, int32_t count, const LOGFONTA* lf, PageRect* out);
void txtMeasureFontOn(HDC dc, const char* text, int32_t count, const LOGFONTA* lf, PageRect* out);
int32_t txtAlignX(const PageRect* r, int32_t width, int16_t flags);
int32_t txtAlignY(const PageRect* r, int32_t height, int16_t flags);
void txtOutAligned(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags);
void txtOutAlignedVert(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags);
// Aligned output of a text whose font has an escapement of 2700 (running
// down the page): aligned as a box of the extent's height across and its
// width down, the text starting at that box's left edge plus the height.
void txtOutRotated(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags);
void txtBoundRect(HDC dc, PageRect* r, const char* text, int16_t count, int16_t flags);
// Draws the text aligned, or cut with "..." from the left edge when too wide.
void txtOutEllipsis(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags);
// Length of the first line and the start of the next; none when the text
// ends with this line.
const char* txtNextLine(const char* text, int32_t* length);
int32_t txtMultiLineSize(HDC dc, const char* text, int32_t* width, int32_t* height);
void txtMultiLineSizeFont(HDC dc, const char* text, const LOGFONTA* lf, int32_t* width,
                          int32_t* height);
int32_t txtOutLines(HDC dc, const PageRect* r, const char* text, int16_t flags);
UINT txtAlignToDrawText(int16_t flags);
// Splits the text in place at blanks, commas and tabs; stores at most size
// values; count is every token.
int txtParseNumbers(char* text, int32_t* count, double* values, int32_t size);
