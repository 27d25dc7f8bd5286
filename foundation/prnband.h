// The job calls of a print run (document, pages, bands) through the printer
// backend, and the plain arithmetic of a run that needs no window: the grid
// of label cells a page is repeated over, tiles of a page larger than the
// paper, and the document name of a job.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/lbl.h"

// Each answers what the backend answers; a backend without the call answers 1.
int prnStartDoc(HDC dc, const DOCINFOA* info);
int prnStartPage(HDC dc);
int prnEndPage(HDC dc);
int prnEndDoc(HDC dc);
int prnAbortDoc(HDC dc);
// The next band of the page in device pixels: above 0 a band (an empty one
// ends the page), 0 or below a failure. Drivers without NEXTBAND (Wine's,
// every modern one) get one band covering the page, then the empty band.
int prnNextBand(HDC dc, RECT* band);
// True when the DC's driver has no NEXTBAND and prnNextBand stands in.
bool prnBandsEmulated(HDC dc);
// Forgets where the emulated band sequence of the DC stands (a new page).
void prnResetBands();

// "<title> - <document>" cut to fit out (n bytes).
void prnDocName(char* out, size_t n, const char* title, const char* docName);

// Where each copy of a page goes on the sheet, in device pixels of scroll
// origin (subtracted from device coordinates: lower values move the drawing
// right and down).
struct PrnCellGrid {
    int32_t columns, rows;
    int32_t pitchX, pitchY;   // device pixels
    int32_t baseX, baseY;     // scroll origin of the first cell
};
// Without a layout one cell at the shift plus the unprintable offsets; with
// one, its columns and rows from its margins (page units, converted by the
// current mapping) at the pitches. A layout with no columns or rows counts
// as one cell.
void prnCellGridOf(const LabelSheetLayout* layout, int32_t shiftX, int32_t shiftY, int32_t offX,
                   int32_t offY, PrnCellGrid* out);
void prnCellOrigin(const PrnCellGrid* grid, int row, int column, int32_t* x, int32_t* y);

// Pages of these paper codes may be larger than any paper: 50, 51, 52 and
// 59 on. True when such a page is wider than the physical page plus twice
// the x offset in dots, or higher likewise (sizes in page units).
bool prnPageExceeds(int paper, int32_t width, int32_t height, int32_t physWidth,
                    int32_t physHeight, int32_t offXDots, int32_t offYDots);
// Columns and rows of tiles of the printable size covering the area; 0 and
// 0 for an empty area or printable size.
void prnTileGrid(int32_t areaWidth, int32_t areaHeight, int32_t printWidth, int32_t printHeight,
                 int32_t* columns, int32_t* rows);
// The scroll origin of tile (row, column): whole printable areas on, plus
// the unprintable offsets (all in dots).
void prnTileOrigin(int row, int column, int32_t printWidthDots, int32_t printHeightDots,
                   int32_t offXDots, int32_t offYDots, int32_t* x, int32_t* y);
