// Whole-table passes through the edit table: laying every cell text out
// again, and repairing a table made from a copied range. Only one table is
// edited at a time, so while another is open the object stays as it is
// (opening would drop that table's working copies).
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"

GmHandle tbReflowObj(HWND view, GmHandle obj)
{
    if (!tbIsTable(obj) || tbGetEditTable()) return obj;
    tbBeginCellEdit(view, -1, -1);
    if (!tbOpenEdit(obj)) return obj;
    tbReflow(view, nullptr, nullptr);
    GmHandle out = tbFinishEdit(view);
    return out ? out : obj;
}

GmHandle tbFixPasted(HWND view, GmHandle obj)
{
    TbCell first;
    if (tbGetEditTable() || !tbGetCell(obj, 0, 0, &first)) return obj;
    if (first.column == 0 && first.row == 0) return obj;
    if (!tbOpenEdit(obj)) return obj;
    tbFixJoins();
    GmHandle out = tbFinishEdit(view);
    return out ? out : obj;
}
