// A new table object (type 45) for a dragged rectangle: the counts that fit
// it and the page's default font, the block made from the defaults, and the
// Create Table dialog's choices applied to it. The page view's values (its
// default text font and alignment, a page DC to measure on) are handed in
// by the drawing mode above.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "tables/tbblock.h"

// What a new table takes from the page it is drawn on.
struct TbNewPage {
    HWND owner;        // owner of the vertical-text question
    HDC measure;       // a page DC (page units) the font is measured on
    LOGFONTA font;     // the page's default text font
    int16_t align;     // and its alignment word
};

// Values every new table starts from.
enum {
    kTbNewFrame = 257,          // medium frame
    kTbNewThinFrame = 1,
    kTbNewLineStyle = 256,      // header dividers with the medium frame
    kTbNewBorder = 10,          // right and bottom sides
    kTbBorderRight = 2, kTbBorderBottom = 8,
    kTbNewExtA = 14, kTbNewExtB = 6,
    kTbNewFallbackHeight = 220, // 11 points, for a font of height 0
    kTbVerticalAngle = 2700,
    kTbVerticalFlag = 0x80,
};

// The cells of the font that fit the rectangle (its metrics on the DC):
// width over (average character width + 160), height over (line height +
// 160), each 1 to 128.
void tbFitCounts(HDC measure, const LOGFONTA* font, const PageRect* rect, int16_t* cols, int16_t* rows);

// The counts proposed for a new table: a given count when positive, else
// the width over six font heights (|lfHeight|, 220 for 0) for the columns
// and the fitted rows; the columns then no more than the fitted ones; each
// 1 to 128; exchanged for vertical text.
void tbProposeCounts(const PageRect* rect, int32_t lfHeight, int16_t fitCols, int16_t fitRows, int16_t givenCols,
                     int16_t givenRows, bool vertical, int16_t* cols, int16_t* rows);

// A new table object (the caller frees it) on the rectangle, made by the
// object factory and laid out for the counts (0 or less: proposed). A
// vertical default face asks "Use vertical text for the table?". The
// rectangle is trimmed to the counts times the default width and height.
// None for a rectangle without width or height, or when memory ran out.
GmHandle tbNewFromRect(const TbNewPage* page, const PageRect* rect, int16_t columns, int16_t rows);

// The Create Table dialog's frame and divider choices on a new table whose
// block already holds the dialog's counts and header flags; snapshot is the
// head as it was before the dialog. Changed counts lay the table out again
// inside its rectangle. Every cell takes the default border word. Answers
// the table, or none when memory ran out (the table is then the caller's
// to free, as it was).
GmHandle tbSetupNew(GmHandle table, const TbHead* snapshot, bool medium, bool colDividers, bool rowDividers);
