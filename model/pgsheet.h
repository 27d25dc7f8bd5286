// The page sheet on the workspace and the dotted guides over it: the
// printable area, the label cells of a label page and the margins; and the
// page's design guides.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum : COLORREF { kPgGuideColor = 0xC4C4C4 };

// The page's outline, then its drop shadow in the colour right of and below it.
void pgDrawSheet(HDC dc, GmHandle page, COLORREF shadow);
// The printable area (with the first flag), then the label cells of a label
// page; without label cells and with the second flag, the margins. Answers
// whether anything was drawn.
int pgDrawGuides(HDC dc, GmHandle page, bool printable, bool margins);
// Every cell of the page's label layout (and, with margins, each cell less
// the page's margins); 0 without a layout or when the page is not a whole
// sheet (options bit 0), else the number of cells.
int pgDrawLabelCells(HDC dc, GmHandle page, bool withMargins);
// The page's design guides (pgGetGuidesOf) in the guide colour 0x004040:
// vertical ones from the page's top to its bottom edge, horizontal ones from
// its left to its right edge. Answers whether any was drawn.
bool pgDrawGuides(HDC dc, GmHandle page);
