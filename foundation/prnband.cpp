// Job calls, bands and the arithmetic of a print run.
#include "foundation/prnband.h"
#include <cstdio>
#include <cstring>
#include "foundation/map.h"
#include "foundation/prnbackend.h"
#include "foundation/str.h"

namespace {
// Where the emulated band sequence stands: the DC that got its whole-page
// band last; its next band is the empty one.
HDC g_bandDc = nullptr;

bool hasNextBand(HDC dc)
{
    const PrnBackend& b = prnBackend();
    if (!b.escape) return false;
    int code = NEXTBAND;
    return b.escape(dc, QUERYESCSUPPORT, sizeof code, &code, nullptr) > 0;
}

int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }
}  // namespace

int prnStartDoc(HDC dc, const DOCINFOA* info)
{
    return prnBackend().startDoc ? prnBackend().startDoc(dc, info) : 1;
}
int prnStartPage(HDC dc) { return prnBackend().startPage ? prnBackend().startPage(dc) : 1; }
int prnEndPage(HDC dc) { return prnBackend().endPage ? prnBackend().endPage(dc) : 1; }
int prnEndDoc(HDC dc) { return prnBackend().endDoc ? prnBackend().endDoc(dc) : 1; }
int prnAbortDoc(HDC dc) { return prnBackend().abortDoc ? prnBackend().abortDoc(dc) : 1; }

bool prnBandsEmulated(HDC dc) { return !hasNextBand(dc); }

void prnResetBands() { g_bandDc = nullptr; }

int prnNextBand(HDC dc, RECT* band)
{
    if (!band) return 0;
    SetRectEmpty(band);
    if (!dc) return 0;
    if (hasNextBand(dc)) return prnBackend().escape(dc, NEXTBAND, 0, nullptr, band);
    if (g_bandDc == dc) {
        g_bandDc = nullptr;
        return 1;
    }
    const PrnBackend& b = prnBackend();
    SetRect(band, 0, 0, b.getDeviceCaps(dc, HORZRES), b.getDeviceCaps(dc, VERTRES));
    g_bandDc = dc;
    return 1;
}

void prnDocName(char* out, size_t n, const char* title, const char* docName)
{
    if (!out || !n) return;
    snprintf(out, n, "%s - %s", title ? title : "", docName ? docName : "");
}

void prnCellGridOf(const LabelSheetLayout* layout, int32_t shiftX, int32_t shiftY, int32_t offX,
                   int32_t offY, PrnCellGrid* out)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    out->columns = out->rows = 1;
    if (layout && layout->columns > 0 && layout->rows > 0) {
        out->columns = layout->columns;
        out->rows = layout->rows;
        out->pitchX = dcPageToDevCX(layout->pitchX);
        out->pitchY = dcPageToDevCY(layout->pitchY);
        out->baseX = -dcPageToDevCX(layout->sideMargin);
        out->baseY = -dcPageToDevCY(layout->topMargin);
    }
    out->baseX += shiftX + offX;
    out->baseY += shiftY + offY;
}

void prnCellOrigin(const PrnCellGrid* grid, int row, int column, int32_t* x, int32_t* y)
{
    *x = grid->baseX - column * grid->pitchX;
    *y = grid->baseY - row * grid->pitchY;
}

bool prnPageExceeds(int paper, int32_t width, int32_t height, int32_t physWidth,
                    int32_t physHeight, int32_t offXDots, int32_t offYDots)
{
    if (!(paper == 50 || paper == 51 || paper == 52 || paper >= 59)) return false;
    return width > physWidth + 2 * offXDots || height > physHeight + 2 * offYDots;
}

void prnTileGrid(int32_t areaWidth, int32_t areaHeight, int32_t printWidth, int32_t printHeight,
                 int32_t* columns, int32_t* rows)
{
    *columns = *rows = 0;
    if (areaWidth <= 0 || areaHeight <= 0 || printWidth <= 0 || printHeight <= 0) return;
    *columns = static_cast<int32_t>(ceilDiv(areaWidth, printWidth));
    *rows = static_cast<int32_t>(ceilDiv(areaHeight, printHeight));
}

void prnTileOrigin(int row, int column, int32_t printWidthDots, int32_t printHeightDots,
                   int32_t offXDots, int32_t offYDots, int32_t* x, int32_t* y)
{
    *x = column * printWidthDots + offXDots;
    *y = row * printHeightDots + offYDots;
}
