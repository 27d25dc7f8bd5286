// Drawing primitives on a context prepared for page units. Apart from the
// sheet shadow and the dotted drawing they select nothing and save nothing:
// the caller's pen, brush, mix mode and colours apply. Closed shapes in page
// units are widened by one device pixel at the right and bottom so that the
// platform, which leaves those edges out, draws them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Lines (the end point is not drawn).
void drwLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void drwLineXY(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void drwLinePts(HDC dc, PagePoint p1, PagePoint p2);
void drwMoveToPt(HDC dc, PagePoint p);
void drwLineToPt(HDC dc, PagePoint p);
COLORREF drwSetPixel(HDC dc, int32_t x, int32_t y, COLORREF colour);
void drwCross(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Every point joined with every later one, then first to last once more.
int drwMesh(HDC dc, const PagePoint* pts, int16_t count);

// Closed shapes.
BOOL drwRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL drwRectPlain(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
void drwFrame(HDC dc, const PageRect* r);
void drwFramePts(HDC dc, PagePoint a, PagePoint b);
BOOL drwEllipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL drwRoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int32_t cornerWidth, int32_t cornerHeight);
BOOL drwRoundRectPlain(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       int32_t cornerWidth, int32_t cornerHeight);
BOOL drwArcPlain(HDC dc, const PageRect* box, PagePoint start, PagePoint end);
BOOL drwPiePlain(HDC dc, const PageRect* box, PagePoint start, PagePoint end);
BOOL drwPolyline(HDC dc, const PagePoint* pts, int16_t count);
BOOL drwPolygon(HDC dc, const PagePoint* pts, int16_t count);
// Fills with right and bottom widened by one page unit.
int drwFillRect(HDC dc, const PageRect* r, HBRUSH brush);
// A 2a x 2b box around the centre turned by the angle (radians, clockwise
// on the page as the rotation routines take it).
void drwBulletBox(HDC dc, PagePoint centre, int32_t a, int32_t b, double angle);

// Text: the caller's font, colours, alignment and background mode apply.
BOOL drwTextOut(HDC dc, int32_t x, int32_t y, const char* text, int count);
BOOL drwExtTextOut(HDC dc, int32_t x, int32_t y, UINT options, const RECT* r, const char* text,
                   UINT count, const INT* advances);

// The page sheet's drop shadow (program-wide setting).
void drwSetSheetShadow(int16_t widthPoints, int16_t brushIndex, COLORREF colour);
void drwSetSheetShadowBrush(int16_t brushIndex, COLORREF colour);
void drwSheetShadow(HDC dc, const PageRect* sheet);

// Dotted lines and frames, set pixel by pixel in device units with the
// program-wide spacing and colour. Not re-entrant.
void dotSetGap(int32_t gap);
void dotSetColor(COLORREF colour);
void dotReset();
void CALLBACK dotPixel(int x, int y, LPARAM dc);
void dotLineDev(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void dotFrameDev(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
void dotLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void dotFrame(HDC dc, const PageRect* r);
