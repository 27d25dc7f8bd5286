// Field frames: the 16-bit frame style word shared by fields, counters,
// entry references, calendars, labels, user objects, table cells and framed
// text, with its packed corner word.
//
// Style word: low byte the kind (0 ... 37), bits 8-11 the line style
// (0 thin, 1 medium, 2 thick, 3 double, 4 dash, 5 dot, 6 dash-dot, 7 and
// above no line). The double line is two thin outlines 2 points apart.
// Packed corner: rounded frames (kind 3) low word corner width, high word
// corner height, 0 automatic; cell frames (kinds 8-11) low word cell width,
// high word cell count.
//
// Everything here draws on a context already in page units and allocates
// no records. Colours are the object's triple: line, foreground, background.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "graphics/fldcorner.h"

enum {
    kFrmNone = 0, kFrmRect = 1, kFrmUnderline = 2, kFrmRound = 3, kFrmEllipse = 4, kFrmRaised = 5,
    kFrmRecessed = 6, kFrmBlank = 7, kFrmCells = 8, kFrmCellsBase = 9, kFrmCellsHalf = 10,
    kFrmCellsQuarter = 11, kFrmSides = 12, kFrmEllipse2 = 13, kFrmArrowRight = 32, kFrmArrowDown3 = 37,
};
const int16_t kFrmDoubleLine = 0x0300;

// Half the pen width of the line style (thin 5, medium 15, thick 20), 40
// for the double line, 0 for kind 0 and for dashed, dotted or no line.
int32_t fldFrameWidth(int16_t style);
// The rectangle shrunk on every side by the frame width.
void fldFrameInset(PageRect* rect, int16_t style);
// 40 for a style word in 768 ... 1023 (the double line), else 0.
int32_t fldDoubleGap(int16_t style);
bool fldIsCellKind(int kind);

// The seven corners of an arrow kind (32 ... 37), tip first; false for any
// other kind.
bool fldArrowPts(const PageRect* rect, int kind, PagePoint out[7]);

// The background shape of the kind in a solid brush of the colour, no pen;
// kinds 7, 8, 12 and 14-31 have none.
void fldDrawFrameBk(HDC dc, const PageRect* rect, int16_t style, int32_t packed, COLORREF colour);
// The frame shape at the current shadow offset in the shadow colour.
void fldFillFrame(HDC dc, const PageRect* rect, int16_t style, int32_t packed);
// The outline of the kind with the style's pen in the line colour; the
// inside is left alone.
void fldDrawFrame(HDC dc, const PageRect* rect, int16_t style, int32_t packed, const int32_t colours[3]);
// The same turned by the angle (tenths of a degree) about the centre; bevels
// and cells are drawn unturned.
void fldDrawFrameRotated(HDC dc, const PageRect* rect, int32_t angle, int16_t style, int32_t packed,
                         const int32_t colours[3]);
// Cell dividers with the caller's pen: kind 8 a rectangle with inner
// dividers, kinds 9-11 a base line with dividers of full, half or quarter
// height. Dividers that would land beyond the drawable range stop there.
void fldDrawCells(HDC dc, const PageRect* rect, int kind, int32_t packed);

// Horizontal rules across the rectangle at top + pitch, top + 2 x pitch, ...
// while above the bottom, pen one unit wide; nothing for a pitch of 0 or
// less or a pen style that draws no line.
void fldDrawRules(HDC dc, const PageRect* rect, int32_t pitch, int16_t penStyle, COLORREF colour);
// Rule pitch of a ruled field: |height| + |height| / 3 + the extra spacing
// (tenths of a point, negative counts as 0) in page units.
int32_t fldLineRule(const LOGFONTA* lf, int32_t extraTenths);
