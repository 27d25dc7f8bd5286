// Report-table rows drawn into the table's frame, its view and the rows
// object of laid-out pages.
#include "rtdatabase/rptbdraw.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"
#include "foundation/drw.h"
#include "foundation/geo.h"
#include "foundation/txt.h"
#include "graphics/fldframe.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/rptbblock.h"
#include "rtdatabase/rptbdata.h"
#include "tables/rptbrows.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"

namespace {
// What one drawing of rows needs of its table.
struct RowsSetup {
    // The areas and the cell pointers in templ refer to the table record itself, so a setup must
    // not outlive the table's lock.
    TbAreas a;
    std::vector<RptbColumnFormat> formats;
    std::vector<const TbCell*> templ;  // row 1's cells, per column
    bool cellFonts;
};

bool setupOf(ObjRec* table, RowsSetup* s)
{
    if (!table || table->type != kObtReport || !tbAreasOf(table, &s->a)) return false;
    const int16_t cols = s->a.head->columns;
    // Two rows are the least a report table needs here: row 0 is the header and row 1 the template
    // that formats every data row.
    if (cols <= 0 || s->a.head->rows < 2) return false;
    GmHandle f = rptbColumnFormats(table);
    if (!f) return false;
    {
        GmLock<RptbColumnFormat> p(f);
        s->formats.assign(p.get(), p.get() + cols);
    }
    gmFree(f);
    // Cells are stored row by row, so row 1 starts at index cols: with 4 columns, column 2 takes
    // its template from cells[6].
    for (int16_t c = 0; c < cols; ++c) s->templ.push_back(&s->a.cells[cols + c]);
    // With bit 2 set no cell font is passed on, and values are drawn in the table font that
    // drawRowsFrom has selected.
    s->cellFonts = !(s->a.head->fontFlags & 2);
    return true;
}

// The rows from `row` on (walked in order inside [row, end)), drawn from
// rect's top. wholeOnly: only rows that fit, guides only between rows.
void drawRowsFrom(HDC dc, const PageRect& R, ObjRec* table, RowsSetup& s, const uint8_t* row, const uint8_t* end,
                  int32_t rows, bool wholeOnly)
{
    const int32_t h = rptbRowHeightOf(s.a.head->font.lfHeight);
    if (h <= 0 || R.right <= R.left || R.bottom <= R.top) return;
    PageRect I = R;
    fldFrameInset(&I, s.a.head->frameStyle);
    HFONT tableFont = CreateFontIndirectA(&s.a.head->font);
    HGDIOBJ oldFont = SelectObject(dc, tableFont);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    const COLORREF oldColour = SetTextColor(dc, static_cast<COLORREF>(table->fillColor));
    const int16_t cols = s.a.head->columns;
    int32_t y = R.top;
    for (int32_t n = 0; row && n < rows && y < R.bottom; ++n) {
        // The next row is found through this row's length, so an unsound row ends the drawing
        // instead of being skipped. The check comes before any value is read.
        if (end - row < kRptbRowHead || !rptbRowIsSound(row, static_cast<uint32_t>(end - row))) break;
        // With a rectangle 1000 high and rows of 300, wholeOnly stops after three rows; otherwise
        // a fourth starts at 900 and crosses the bottom.
        if (wholeOnly && y + h > R.bottom) break;
        int32_t x = R.left;
        const int16_t values = rptbRowCount(row);
        const uint8_t* v = row + kRptbRowHead;
        for (int16_t c = 0; c < cols; ++c) {
            const int32_t w = s.a.widths[c];
            PageRect cell = {x, y, x + w, y + h};
            x += w;
            // A row with fewer values than columns leaves the remaining cells blank, and values
            // beyond the last column are ignored.
            if (c < values) {
                tbTextInset(&cell);
                // A value of kind 0 draws nothing, but v must still step over it or later columns
                // would show the wrong values.
                if (rptbValueKind(v) != 0) rptbDrawValue(dc, &s.formats[c], &cell, s.cellFonts ? &s.templ[c]->font : nullptr, v);
                v += rptbU32At(v);
            }
        }
        y += h;
        row += rptbU32At(row);
        const bool last = n + 1 >= rows || row >= end;
        // With wholeOnly the last row gets no guide line below it; in the scrolling view every
        // drawn row does.
        if (wholeOnly && (last || y >= R.bottom)) break;
        int32_t left = R.left;
        for (int16_t c = 0; c < cols; ++c) {
            const int32_t right = left + s.a.widths[c];
            const TbCell* t = s.templ[c];
            if (t->border & 8) {
                int32_t width;
                int16_t style;
                geoLineStyleToPen(t->border, &width, &style);
                HPEN pen = CreatePen(style, width, static_cast<COLORREF>(table->lineColor));
                HGDIOBJ old = SelectObject(dc, pen);
                // The first column's line starts at the frame's inset edge, and the last one runs
                // to the right edge of the rectangle whatever the widths add up to.
                drwLine(dc, c == 0 ? I.left : left, y, c == cols - 1 ? R.right : right, y);
                // GDI does not delete an object while it is selected, so the old pen goes back
                // first; the table font below is handled the same way.
                SelectObject(dc, old);
                DeleteObject(pen);
            }
            left = right;
        }
    }
    SetTextColor(dc, oldColour);
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    DeleteObject(tableFont);
}

void drawRowsObject(HDC dc, ObjRec* table, ObjRec* rows)
{
    RowsSetup s;
    PageRect R;
    if (!rows || rows->type != kObtReportRows || !setupOf(table, &s) || !rptbDataRectLocked(table, &R)) return;
    // After the header and the name come a 4-byte row count and then the rows. With a name of 5
    // bytes the count is at kObHeaderSize + 5 and the rows start 4 bytes later; rows->length
    // bounds them all.
    const uint32_t at = kObHeaderSize + rows->nameLen;
    if (rows->length < 0 || static_cast<uint32_t>(rows->length) < at + 4) return;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(rows);
    int32_t count;
    memcpy(&count, base + at, 4);
    if (count <= 0) return;
    drawRowsFrom(dc, R, table, s, base + at + 4, base + rows->length, count, true);
}
}  // namespace

GmHandle rptbColumnFormats(ObjRec* table)
{
    TbAreas a;
    if (!table || !tbAreasOf(table, &a) || a.head->columns <= 0 || a.head->rows < 2) return nullptr;
    const int16_t cols = a.head->columns;
    GmHandle h = gmReAlloc(nullptr, cols * static_cast<int32_t>(sizeof(RptbColumnFormat)));
    if (!h) return nullptr;
    GmLock<RptbColumnFormat> f(h);
    for (int16_t c = 0; c < cols; ++c) {
        const TbCell& cell = a.cells[cols + c];
        RptbColumnFormat x = {0, 0};
        // The whole TbCellExtra must fit in the extras area, and subtracting its size on the right
        // avoids overflow in the sum. A cell that fails keeps 0 for the alignment as well as for
        // the format.
        if (cell.extraOffset >= 0 && cell.extraOffset <= a.head->extraBytes - static_cast<int32_t>(sizeof(TbCellExtra))) {
            TbCellExtra e;
            memcpy(&e, a.extras + cell.extraOffset, sizeof e);
            x.align = cell.align;
            x.format = e.displayFormat;
        }
        f.get()[c] = x;
    }
    return h;
}

// A LOGFONT height may be negative, so its size alone counts: -240 gives 360, and 15 gives 22.5,
// rounded to 23.
int32_t rptbRowHeightOf(int32_t fontHeight) { return geoRound(std::abs(static_cast<double>(fontHeight)) * 1.5); }

int32_t rptbRowHeight(ObjRec* table)
{
    TbAreas a;
    if (!table || !tbAreasOf(table, &a)) return 0;
    return rptbRowHeightOf(a.head->font.lfHeight);
}

bool rptbDataRectLocked(ObjRec* table, PageRect* out)
{
    TbAreas a;
    if (!table || !out || !tbAreasOf(table, &a) || a.head->rows < 1) return false;
    obGetRectLocked(table, out);
    // An offset of 3 points and a header row 300 high move the top down by 60 + 300 = 360 twips.
    out->top += a.head->firstRowOffset * 20 + a.heights[0];
    // A table too short for its header gets an empty rectangle, not an inverted one, so the
    // visible row count becomes 0 and not negative.
    if (out->top > out->bottom) out->top = out->bottom;
    return true;
}

bool rptbDataRect(GmHandle table, PageRect* out)
{
    GmLock<ObjRec> r(table);
    return r && rptbDataRectLocked(r.get(), out);
}

int32_t rptbVisibleRowsLocked(ObjRec* table)
{
    PageRect r;
    const int32_t h = rptbRowHeight(table);
    if (h <= 0 || !rptbDataRectLocked(table, &r)) return 0;
    return (r.bottom - r.top) / h;
}

int32_t rptbVisibleRows(GmHandle table)
{
    GmLock<ObjRec> r(table);
    return r ? rptbVisibleRowsLocked(r.get()) : 0;
}

void rptbDrawValue(HDC dc, const RptbColumnFormat* format, const PageRect* cell, const LOGFONTA* font,
                   const uint8_t* value)
{
    if (!dc || !cell || !value) return;
    const uint32_t len = rptbU32At(value);
    const int16_t kind = rptbValueKind(value);
    char buf[kFmtTextMax];
    const char* text = buf;
    int32_t count;
    if (kind >= 91 && kind <= 94) {
        valFormatLocked(value, len, format ? format->format : 0, buf);
        count = static_cast<int32_t>(strlen(buf));
    } else if (kind == 300) {
        text = reinterpret_cast<const char*>(value + kRptbValueHead);
        // The text ends at its first zero byte or, if there is none, at the end of the value. The
        // subtraction is unsigned, so the value's length must cover at least its head.
        count = static_cast<int32_t>(strnlen(text, len - kRptbValueHead));
    } else {
        strcpy(buf, "QZ-Obj");
        count = 6;
    }
    // The count is passed on as a 16-bit number; without this limit a longer text would turn
    // negative in the cast.
    if (count > 0x7FFF) count = 0x7FFF;
    // Without a font the one already selected in the device context is used.
    HFONT f = font ? CreateFontIndirectA(font) : nullptr;
    HGDIOBJ old = f ? SelectObject(dc, f) : nullptr;
    txtOutEllipsis(dc, cell, text, static_cast<int16_t>(count), format ? format->align : 0);
    if (f) {
        SelectObject(dc, old);
        DeleteObject(f);
    }
}

void rptbDrawRows(HDC dc, const PageRect* rect, int32_t first, ObjRec* table, GmHandle data)
{
    RowsSetup s;
    if (!dc || !rect || !setupOf(table, &s)) return;
    GmLock<uint8_t> p(data);
    if (!p) return;
    const uint32_t held = gmSize(data);
    // rptbRowAt also checks that the block is sound, so the row count and the length word are read
    // only after it has answered a row.
    const uint8_t* row = rptbRowAt(p.get(), held, first < 0 ? 0 : first);
    if (!row) return;
    int32_t rows;
    memcpy(&rows, p.get() + 10, 4);
    // The number passed is what remains from first on: with 10 rows and first 4, at most 6 are
    // drawn.
    drawRowsFrom(dc, *rect, table, s, row, p.get() + rptbU32At(p.get()), rows - (first < 0 ? 0 : first), false);
}

void rptbDrawData(HDC dc, ObjRec* table, GmHandle data)
{
    PageRect r;
    if (rptbDataRectLocked(table, &r)) rptbDrawRows(dc, &r, 0, table, data);
}

void rptbDrawRowsObject(HDC dc, ObjRec* table)
{
    if (!table || !table->attached) return;
    // The attached rows object is a block of its own and stays locked for the whole drawing, since
    // the rows are read from it in place.
    GmLock<ObjRec> rows(table->attached);
    if (rows) drawRowsObject(dc, table, rows.get());
}

// drawRowsObject is local to this unit, so the table drawing gets it as a pointer. It is called
// with both records already locked.
void rptbInstallRowsDrawer() { rptbSetRowsDrawer(drawRowsObject); }
