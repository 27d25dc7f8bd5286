// A cell's text as a text object of its own, placed as the cell shows it;
// data entry tests links in cell texts with it.
#include "richtext/txformat.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "tables/tbcell.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"

GmHandle tbCellTextObj(GmHandle obj, int16_t column, int16_t row)
{
    TbCell cell;
    PageRect rc;
    if (!tbGetCell(obj, column, row, &cell) || cell.textOffset < 0) return nullptr;
    if (!tbGetCellRect(obj, column, row, &rc)) return nullptr;
    GmHandle text = tbGetCellText(obj, column, row);
    if (!text) return nullptr;
    tbTextInset(&rc);
    TxFormat fmt;
    tbCellFormat(&fmt, &cell);
    const int32_t colours[3] = {cell.frameColor, cell.textColor, cell.backColor};
    GmHandle out;
    {
        GmLock<char> t(text);
        const int vertical = cell.align & 0x1C;
        if (vertical == 8 || vertical == 16) txFitRectToText(t.get(), &fmt, &rc, false);
        out = txCreateObj(&rc, colours, &fmt, t.get());
    }
    gmFree(text);
    return out;
}
