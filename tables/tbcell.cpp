// One cell's text read out of a table record.
#include "tables/tbcell.h"
#include "model/obj.h"
#include "richtext/txcode.h"

GmHandle tbGetCellText(GmHandle obj, int16_t column, int16_t row)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return nullptr;
    const TbHead* h = a.head;
    if (column < 0 || row < 0 || column >= h->columns || row >= h->rows) return nullptr;
    const int32_t at = a.cells[row * h->columns + column].textOffset;
    if (at < 0 || at >= h->textBytes) return nullptr;
    // Codes may hold NUL bytes; the text's own end must lie in the pool.
    const int32_t n = txCheckText(a.texts + at, h->textBytes - at);
    if (n <= 0) return nullptr;
    return gmFromBytes(a.texts + at, n + 1);
}
